/*
 * Builds the add/edit sheet's body (text view, hidden hint, save button) and checks the text on
 * save. The constructor only records whether text was given and prefills it. Styling, the save
 * action and the delayed focus wait for viewDidLoad, which calls shared_from_this and so needs the
 * sheet already owned by the shared_ptr that create() makes. The hint appears on a blank save and
 * goes away on the next edit, and each change asks the sheet to refresh its detents because its
 * content height changed.
 */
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
    // Built with new because the constructor is protected, where make_shared cannot reach it.
    std::shared_ptr<AddEditMessageSheet> sheet(new AddEditMessageSheet(existingText));
    sheet->configureSheet();
    return sheet;
}

AddEditMessageSheet::AddEditMessageSheet(const std::optional<QString>& existingText)
    : BottomSheetController(titleFor(existingText.has_value()), std::nullopt)
    , textView(TextView::create())
    , hintLabel(Label::create())
    , m_isEditingExisting(existingText.has_value())
{
    if (existingText)
        textView->setText(*existingText);
}

void AddEditMessageSheet::viewDidLoad()
{
    BottomSheetController::viewDidLoad();

    // The sheet is its own delegate, so textViewDidChange below runs on each edit.
    textView->setDelegate(std::static_pointer_cast<AddEditMessageSheet>(shared_from_this()));
    textView->setAccessibilityIdentifier(QStringLiteral("messages.editorTextView"));
    textView->setFont(Theme::font(kStyle.textSize));
    textView->setTextColor(Theme::ink());
    textView->setBackgroundColor(Theme::surface());
    textView->layer()->setCornerRadius(kStyle.textCornerRadius);
    textView->layer()->setBorderWidth(kStyle.borderWidth);
    textView->layer()->setBorderColor(Theme::hairline());
    textView->setTextContainerInset(
        EdgeInsets { kStyle.textInset, kStyle.textInset, kStyle.textInset, kStyle.textInset });
    // With no fragment padding, the text starts exactly at the 14-point inset, the same on all
    // four sides.
    textView->setLineFragmentPadding(0);
    textView->heightAnchor().greaterThanOrEqualToConstant(kStyle.minimumTextHeight).setActive(true);

    m_saveButton = GradientButton::create();
    applyButtonStyle(*m_saveButton, saveTitle(m_isEditingExisting));
    m_saveButton->setTintColor(Color::white());
    m_saveButton->setTitleColor(Color::white());
    m_saveButton->setAccessibilityIdentifier(QStringLiteral("messages.saveButton"));
    m_saveButton->layer()->setCornerRadius(kStyle.buttonCornerRadius);
    m_saveButton->heightAnchor().equalToConstant(kStyle.buttonHeight).setActive(true);
    // The save action and the delayed focus hold the sheet only weakly, so they do not keep a
    // dismissed sheet alive, and their closures then do nothing.
    const std::weak_ptr<AddEditMessageSheet> weakSelf
        = std::static_pointer_cast<AddEditMessageSheet>(shared_from_this());
    m_saveButton->addAction(ControlEvent::TouchUpInside, [weakSelf] {
        if (const auto self = weakSelf.lock())
            self->didTapSave();
    });

    hintLabel->setText(QCoreApplication::translate("Localizable", "Add some text first"));
    hintLabel->setFont(Theme::font(kStyle.hintSize, FontWeight::Medium));
    hintLabel->setTextColor(Theme::danger());
    hintLabel->setNumberOfLines(0);
    hintLabel->setHidden(true);

    // Arranged top to bottom as text, hint and button, so the hint sits right under the field it
    // refers to.
    const auto& body = bodyStackView;
    body->setSpacing(kStyle.bodySpacing);
    body->addArrangedSubview(textView);
    body->addArrangedSubview(hintLabel);
    body->addArrangedSubview(m_saveButton);

    MainQueue::main().asyncAfter(kStyle.focusDelay, [weakSelf] {
        if (const auto self = weakSelf.lock())
            self->textView->becomeFirstResponder();
    });
}

void AddEditMessageSheet::textViewDidChange(TextView&)
{
    // Most edits return here; only the first edit after a refused save hides the hint and
    // refreshes the detents.
    if (hintLabel->isHidden())
        return;
    hintLabel->setHidden(true);
    refreshDetents();
}

void AddEditMessageSheet::didTapSave()
{
    // Only what is handed over is trimmed; the text view keeps what the user typed.
    const QString text = textView->text().trimmed();
    if (text.isEmpty()) {
        showHint();
        return;
    }
    // Copied first, so the handler stays alive even if it reassigns onSave while it runs.
    if (const SaveHandler handler = onSave)
        handler(text);
}

void AddEditMessageSheet::showHint()
{
    hintLabel->setHidden(false);
    refreshDetents();
}

} // namespace velomi
