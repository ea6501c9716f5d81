/*
 * Builds and drives the start-up notice card: a rounded, shadowed card over a nearly opaque canvas
 * backdrop. The badge, app name, title and message sit in a scroll view, with the buttons in a
 * stack below it. Texts are chosen once in buildCard from the preferred languages and sized at the
 * current text size. The primary button opens primaryURL after checks. The secondary button and
 * Escape dismiss a non-blocking card and store its id, so shouldPresent refuses it later. A
 * blocking card has no dismiss path.
 */
#include "app/StartupAnnouncementViewController.h"

#include "app/StartupAnnouncementPresentation.h"
#include "app/StartupAnnouncementRule.h"
#include "kit/AppIconBadgeView.h"
#include "kit/ButtonStyle.h"
#include "kit/GradientButton.h"
#include "kit/KitStyle.h"
#include "kit/PreferenceKeys.h"
#include "kit/Theme.h"
#include "platform/foundation/Preferences.h"
#include "platform/foundation/UrlOpener.h"
#include "platform/graphics/FontMetrics.h"
#include "platform/graphics/Layer.h"
#include "platform/layout/LayoutConstraint.h"
#include "platform/layout/LayoutGuide.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StackView.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QUrl>

namespace velomi {

namespace {

// The card's fixed metrics in points. The after* values are custom gaps following one arranged
// view and replace spacing there. afterMessageBeforePrimary or afterMessage sets the gap above the
// button stack.
struct CardStyle {
    double backdropAlpha = 0.96;
    double cornerRadius = 24;
    double shadowOpacity = 0.08;
    Size shadowOffset { 0, 8 };
    double shadowRadius = 17;
    double sideMargin = 22;
    double padding = 24;
    double spacing = 16;
    double badgeSize = 60;
    double badgeCorner = 18;
    double nameSize = 18;
    double messageSize = 15.5;
    double afterBadge = 10;
    double afterName = 20;
    double afterTitle = 16;
    double afterMessageBeforePrimary = 20;
    double afterMessage = 16;
    double afterPrimary = 16;
    // The least room left above and below a card that does not fit the window.
    double verticalMargin = 22;
};
const CardStyle kStyle;

constexpr char kDismissSymbol[] = "xmark";

// A missing text reads as empty. That hides the primary button and lets the secondary button fall
// back to its default title.
QString textOf(const std::optional<LocalizedText>& text, const QStringList& languages)
{
    return text ? currentText(*text, languages) : QString();
}

std::shared_ptr<Label> makeCentredLabel(const QString& text, const Font& font, const Color& color, int lines)
{
    auto label = Label::create();
    label->setText(text);
    label->setFont(font);
    label->setTextColor(color);
    label->setNumberOfLines(lines);
    label->setTextAlignment(TextAlignment::Center);
    return label;
}

} // namespace

std::shared_ptr<StartupAnnouncementViewController> StartupAnnouncementViewController::create(
    StartupAnnouncement announcement, const AppContext& context)
{
    return std::shared_ptr<StartupAnnouncementViewController>(
        new StartupAnnouncementViewController(std::move(announcement), context));
}

StartupAnnouncementViewController::StartupAnnouncementViewController(
    StartupAnnouncement announcement, const AppContext& context)
    : m_announcement(std::move(announcement))
    , m_context(context)
{
}

void StartupAnnouncementViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // The screen below shows faintly through.
    view()->setBackgroundColor(Theme::canvas().withAlpha(kStyle.backdropAlpha));
    // buildCard calls shared_from_this for the button actions, so the controller must already be
    // owned by a shared_ptr, as create guarantees.
    buildCard();
}

void StartupAnnouncementViewController::buildCard()
{
    const QStringList& languages = m_context.platform.locale.preferredLanguages();
    const auto root = view();
    m_card = View::create();
    m_card->setBackgroundColor(Theme::surface());
    m_card->layer()->setCornerRadius(kStyle.cornerRadius);
    applyShadow(
        *m_card->layer(), { Theme::ink(), kStyle.shadowOpacity, kStyle.shadowOffset, kStyle.shadowRadius });
    m_card->setPinnedToFrame(false);
    root->addSubview(m_card);

    // The texts scroll inside the card when it does not fit the window; the buttons below them
    // stay in view.
    auto scrollView = ScrollView::create();
    // With this false, the scroll view bounces only when the texts overflow, so a card that fits
    // does not move under a drag.
    scrollView->setAlwaysBounceVertical(false);
    scrollView->setPinnedToFrame(false);
    m_card->addSubview(scrollView);
    m_textScrollView = scrollView;

    auto stack = StackView::create();
    stack->setAxis(LayoutAxis::Vertical);
    stack->setSpacing(kStyle.spacing);
    stack->setAlignment(StackAlignment::Fill);
    stack->setPinnedToFrame(false);
    scrollView->addSubview(stack);

    auto buttons = StackView::create();
    buttons->setAxis(LayoutAxis::Vertical);
    // This spacing is the gap between the primary and the secondary button when both are present.
    buttons->setSpacing(kStyle.afterPrimary);
    buttons->setAlignment(StackAlignment::Fill);
    buttons->setPinnedToFrame(false);
    m_card->addSubview(buttons);

    auto badgeRow = View::create();
    auto badge = AppIconBadgeView::create(kStyle.badgeSize, kStyle.badgeCorner);
    badgeRow->addSubview(badge);
    // The badge keeps its own size and is centred in its row, because the Fill stack stretches the
    // row to the card's width.
    LayoutConstraint::activate({
        badge->topAnchor().equalTo(badgeRow->topAnchor()),
        badge->bottomAnchor().equalTo(badgeRow->bottomAnchor()),
        badge->centerXAnchor().equalTo(badgeRow->centerXAnchor()),
    });
    stack->addArrangedSubview(badgeRow);
    stack->setCustomSpacing(kStyle.afterBadge, badgeRow.get());

    // The app face at a fixed size; the bold system font stands in when it is missing.
    nameLabel = makeCentredLabel(appDisplayName(m_context.platform.bundle),
        Theme::font(kStyle.nameSize, FontWeight::Bold), Theme::ink(), 1);
    stack->addArrangedSubview(nameLabel);
    stack->setCustomSpacing(kStyle.afterName, nameLabel.get());

    // Sized once, at the text size of the moment.
    const ContentSizeCategory textSize = m_context.platform.accessibility->textSize.category();
    titleLabel = makeCentredLabel(
        textOf(m_announcement.title, languages), Theme::screenTitleFont(textSize), Theme::ink(), 0);
    stack->addArrangedSubview(titleLabel);
    stack->setCustomSpacing(kStyle.afterTitle, titleLabel.get());

    messageLabel = makeCentredLabel(textOf(m_announcement.message, languages),
        FontMetrics(TextStyle::Body, textSize).scaledFont(Theme::font(kStyle.messageSize)),
        Theme::textSecondary(), 0);
    stack->addArrangedSubview(messageLabel);

    const QString primaryTitle = textOf(m_announcement.primaryButton, languages);
    // The primary button needs both a non-empty title and a URL string. primaryTapped still
    // refuses a URL string that parses empty or invalid.
    const bool hasPrimary = !primaryTitle.isEmpty() && m_announcement.primaryURL.has_value();

    // The actions capture a weak pointer, so the closures do not hold the controller. A tap after
    // it is gone does nothing.
    const auto weakSelf = std::weak_ptr<StartupAnnouncementViewController>(
        std::static_pointer_cast<StartupAnnouncementViewController>(shared_from_this()));
    if (hasPrimary) {
        primaryButton = GradientButton::create();
        applyButtonStyle(*primaryButton, primaryTitle);
        primaryButton->setTintColor(Color::white());
        primaryButton->setTitleColor(Color::white());
        primaryButton->addAction(ControlEvent::TouchUpInside, [weakSelf] {
            if (const auto self = weakSelf.lock())
                self->primaryTapped();
        });
        buttons->addArrangedSubview(primaryButton);
    }

    // Only a non-blocking card gets the secondary button. Its title falls back to a translated
    // default when the notice gives none for the language.
    if (!m_announcement.blocking) {
        QString title = textOf(m_announcement.secondaryButton, languages);
        if (title.isEmpty())
            //: Dismiss the startup announcement dialog
            title = QCoreApplication::translate("Localizable", "Not now");
        secondaryButton = makeSoftButton(title, QString::fromLatin1(kDismissSymbol));
        secondaryButton->addAction(ControlEvent::TouchUpInside, [weakSelf] {
            if (const auto self = weakSelf.lock())
                self->secondaryTapped();
        });
        buttons->addArrangedSubview(secondaryButton);
    }
    // The gap above the buttons is 20 with a primary button and 16 with only the secondary. It is
    // 0 for a blocking card without a primary button, which leaves the button stack empty.
    const bool hasButtons = hasPrimary || !m_announcement.blocking;
    const double beforeButtons
        = hasButtons ? (hasPrimary ? kStyle.afterMessageBeforePrimary : kStyle.afterMessage) : 0;

    // Centred on the view's edges, not the safe area; as tall as its content while that fits.
    const auto& content = scrollView->contentLayoutGuide();
    const auto& frame = scrollView->frameLayoutGuide();
    const auto& safeArea = root->safeAreaLayoutGuide();
    // Below the buttons' resistance to compression: when room runs out, the texts give way.
    auto fitContent = scrollView->heightAnchor().equalTo(stack->heightAnchor());
    fitContent.setPriority(kLayoutPriorityDefaultLow);
    // Centring is high priority but not required. When the card is taller than the window, the
    // 22-point safe-area margins win and the card fills the room between them.
    auto centre = m_card->centerYAnchor().equalTo(root->centerYAnchor());
    centre.setPriority(kLayoutPriorityDefaultHigh);
    LayoutConstraint::activate({
        centre,
        m_card->topAnchor().greaterThanOrEqualTo(safeArea->topAnchor(), kStyle.verticalMargin),
        m_card->bottomAnchor().lessThanOrEqualTo(safeArea->bottomAnchor(), -kStyle.verticalMargin),
        m_card->leadingAnchor().equalTo(root->leadingAnchor(), kStyle.sideMargin),
        m_card->trailingAnchor().equalTo(root->trailingAnchor(), -kStyle.sideMargin),
        scrollView->topAnchor().equalTo(m_card->topAnchor(), kStyle.padding),
        scrollView->leadingAnchor().equalTo(m_card->leadingAnchor(), kStyle.padding),
        scrollView->trailingAnchor().equalTo(m_card->trailingAnchor(), -kStyle.padding),
        fitContent,
        stack->topAnchor().equalTo(content->topAnchor()),
        stack->bottomAnchor().equalTo(content->bottomAnchor()),
        stack->leadingAnchor().equalTo(content->leadingAnchor()),
        stack->trailingAnchor().equalTo(content->trailingAnchor()),
        stack->widthAnchor().equalTo(frame->widthAnchor()),
        buttons->topAnchor().equalTo(scrollView->bottomAnchor(), beforeButtons),
        buttons->leadingAnchor().equalTo(m_card->leadingAnchor(), kStyle.padding),
        buttons->trailingAnchor().equalTo(m_card->trailingAnchor(), -kStyle.padding),
        buttons->bottomAnchor().equalTo(m_card->bottomAnchor(), -kStyle.padding),
    });
}

void StartupAnnouncementViewController::primaryTapped()
{
    if (!m_announcement.primaryURL)
        return;
    // StrictMode makes malformed text invalid rather than tolerantly repaired. An invalid, empty
    // or unsafe link leaves the card unchanged and records nothing.
    const QUrl url(*m_announcement.primaryURL, QUrl::StrictMode);
    if (!url.isValid() || url.isEmpty() || !UrlOpener::isSafeExternalLink(url))
        return;
    // Whether the system could open it is not looked at.
    m_context.platform.urlOpener->open(url);
    // The card is not dismissed here. A non-blocking one is only marked seen, and a blocking one
    // records nothing, so it shows again at the next check.
    if (!m_announcement.blocking)
        storeSeenID();
}

bool StartupAnnouncementViewController::performKeyCommand(const QKeyEvent& event)
{
    // Any key other than a bare Escape goes to the base class.
    if (event.key() != Qt::Key_Escape || event.modifiers() != Qt::NoModifier)
        return ViewController::performKeyCommand(event);
    // Escape is consumed even when it does nothing. A blocking card swallows it, and auto-repeats
    // do not dismiss again.
    if (!m_announcement.blocking && !event.isAutoRepeat())
        secondaryTapped();
    return true;
}

void StartupAnnouncementViewController::secondaryTapped()
{
    // Marks the notice seen before the animated dismissal, so later checks by shouldPresent skip
    // it.
    storeSeenID();
    dismiss(Animated::Yes);
}

void StartupAnnouncementViewController::storeSeenID() const
{
    // Without an id nothing is stored, so a non-blocking notice without an id is due at every
    // check.
    if (m_announcement.id)
        m_context.platform.preferences->setString(
            QString::fromLatin1(PreferenceKeys::lastSeenStartupAnnouncementID), *m_announcement.id);
}

} // namespace velomi
