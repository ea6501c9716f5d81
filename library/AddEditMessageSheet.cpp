#include "library/AddEditMessageSheet.h"

#include "kit/ButtonStyle.h"
#include "kit/GradientButton.h"
#include "kit/Theme.h"
#include "platform/foundation/MainQueue.h"
#include "platform/graphics/Layer.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TextView.h"

#include <QCoreApplication>

namespace velomi {

namespace {

struct SheetStyle {
    double textSize = 15;
    double textCornerRadius = 14;
    double borderWidth = 1;
    double textInset = 14;
    double minimumTextHeight = 120;
    double buttonCornerRadius = 16;
    double buttonHeight = 52;
    double hintSize = 13;
    double bodySpacing = 16;
    // Long enough for the sheet's entrance to settle before the keyboard comes up.
    double focusDelay = 0.2;
};

const SheetStyle kStyle;

QString titleFor(bool editing)
{
    return editing ? QCoreApplication::translate("Localizable", "Edit message")
                   : QCoreApplication::translate("Localizable", "New Message");
}

QString saveTitle(bool editing)
{
    return editing ? QCoreApplication::translate("Localizable", "Save changes")
                   : QCoreApplication::translate("Localizable", "Save Message");
}

} // namespace

std::shared_ptr<AddEditMessageSheet> AddEditMessageSheet::create(const std::optional<QString>& existingText)
{
    std::shared_ptr<AddEditMessageSheet> sheet(new AddEditMessageSheet(existingText));
    sheet->configureSheet();
    return sheet;
}

AddEditMessageSheet::AddEditMessageSheet(const std::optional<QString>& existingText)
    : BottomSheetController(titleFor(existingText.has_value()), std::nullopt)
    , m_textView(TextView::create())
    , m_hintLabel(Label::create())
    , m_isEditingExisting(existingText.has_value())
{
    if (existingText)
        m_textView->setText(*existingText);
}

void AddEditMessageSheet::viewDidLoad()
{
    BottomSheetController::viewDidLoad();

    m_textView->setDelegate(std::static_pointer_cast<AddEditMessageSheet>(shared_from_this()));
    m_textView->setAccessibilityIdentifier(QStringLiteral("messages.editorTextView"));
    m_textView->setFont(Theme::font(kStyle.textSize));
    m_textView->setTextColor(Theme::ink());
    m_textView->setBackgroundColor(Theme::surface());
    m_textView->layer()->setCornerRadius(kStyle.textCornerRadius);
    m_textView->layer()->setBorderWidth(kStyle.borderWidth);
    m_textView->layer()->setBorderColor(Theme::hairline());
    m_textView->setTextContainerInset(
        EdgeInsets { kStyle.textInset, kStyle.textInset, kStyle.textInset, kStyle.textInset });
    m_textView->setLineFragmentPadding(0);
    m_textView->heightAnchor().greaterThanOrEqualToConstant(kStyle.minimumTextHeight).setActive(true);

    m_saveButton = GradientButton::create();
    applyButtonStyle(*m_saveButton, saveTitle(m_isEditingExisting));
    m_saveButton->setTintColor(Color::white());
    m_saveButton->setTitleColor(Color::white());
    m_saveButton->setAccessibilityIdentifier(QStringLiteral("messages.saveButton"));
    m_saveButton->layer()->setCornerRadius(kStyle.buttonCornerRadius);
    m_saveButton->heightAnchor().equalToConstant(kStyle.buttonHeight).setActive(true);
    const std::weak_ptr<AddEditMessageSheet> weakSelf
        = std::static_pointer_cast<AddEditMessageSheet>(shared_from_this());
    m_saveButton->addAction(ControlEvent::TouchUpInside, [weakSelf] {
        if (const auto self = weakSelf.lock())
            self->didTapSave();
    });

    m_hintLabel->setText(QCoreApplication::translate("Localizable", "Add some text first"));
    m_hintLabel->setFont(Theme::font(kStyle.hintSize, FontWeight::Medium));
    m_hintLabel->setTextColor(Theme::danger());
    m_hintLabel->setNumberOfLines(0);
    m_hintLabel->setHidden(true);

    const auto& body = bodyStackView();
    body->setSpacing(kStyle.bodySpacing);
    body->addArrangedSubview(m_textView);
    body->addArrangedSubview(m_hintLabel);
    body->addArrangedSubview(m_saveButton);

    MainQueue::main().asyncAfter(kStyle.focusDelay, [weakSelf] {
        if (const auto self = weakSelf.lock())
            self->m_textView->becomeFirstResponder();
    });
}

void AddEditMessageSheet::textViewDidChange(TextView&)
{
    if (m_hintLabel->isHidden())
        return;
    m_hintLabel->setHidden(true);
    refreshDetents();
}

void AddEditMessageSheet::didTapSave()
{
    // Only what is handed over is trimmed; the text view keeps what the user typed.
    const QString text = m_textView->text().trimmed();
    if (text.isEmpty()) {
        showHint();
        return;
    }
    if (const SaveHandler handler = onSave)
        handler(text);
}

void AddEditMessageSheet::showHint()
{
    m_hintLabel->setHidden(false);
    refreshDetents();
}

} // namespace velomi
