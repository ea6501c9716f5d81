#include "app/StartupAnnouncementViewController.h"

#include "app/PreferenceKeys.h"
#include "app/StartupAnnouncementPresentation.h"
#include "app/StartupAnnouncementRule.h"
#include "kit/AppIconBadgeView.h"
#include "kit/ButtonStyle.h"
#include "kit/GradientButton.h"
#include "kit/KitStyle.h"
#include "kit/Theme.h"
#include "platform/foundation/Preferences.h"
#include "platform/foundation/UrlOpener.h"
#include "platform/graphics/FontMetrics.h"
#include "platform/graphics/Layer.h"
#include "platform/layout/LayoutConstraint.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"

#include <QCoreApplication>
#include <QUrl>

namespace velomi {

namespace {

struct CardMetrics {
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
};
const CardMetrics kMetrics;

constexpr char kDismissSymbol[] = "xmark";

QString textOf(const std::optional<LocalizedText>& text)
{
    return text ? currentText(*text) : QString();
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
    StartupAnnouncement announcement)
{
    return std::shared_ptr<StartupAnnouncementViewController>(
        new StartupAnnouncementViewController(std::move(announcement)));
}

StartupAnnouncementViewController::StartupAnnouncementViewController(StartupAnnouncement announcement)
    : m_announcement(std::move(announcement))
{
}

void StartupAnnouncementViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // The screen below shows faintly through.
    view()->setBackgroundColor(Theme::canvas().withAlpha(kMetrics.backdropAlpha));
    buildCard();
}

void StartupAnnouncementViewController::buildCard()
{
    const auto root = view();
    m_card = View::create();
    m_card->setBackgroundColor(Theme::surface());
    m_card->layer()->setCornerRadius(kMetrics.cornerRadius);
    applyShadow(*m_card->layer(),
        { Theme::ink(), kMetrics.shadowOpacity, kMetrics.shadowOffset, kMetrics.shadowRadius });
    m_card->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(m_card);

    auto stack = StackView::create();
    stack->setAxis(LayoutAxis::Vertical);
    stack->setSpacing(kMetrics.spacing);
    stack->setAlignment(StackAlignment::Fill);
    stack->setTranslatesAutoresizingMaskIntoConstraints(false);
    m_card->addSubview(stack);

    auto badgeRow = View::create();
    auto badge = AppIconBadgeView::create(kMetrics.badgeSize, kMetrics.badgeCorner);
    badgeRow->addSubview(badge);
    LayoutConstraint::activate({
        badge->topAnchor().equalTo(badgeRow->topAnchor()),
        badge->bottomAnchor().equalTo(badgeRow->bottomAnchor()),
        badge->centerXAnchor().equalTo(badgeRow->centerXAnchor()),
    });
    stack->addArrangedSubview(badgeRow);
    stack->setCustomSpacing(kMetrics.afterBadge, badgeRow.get());

    // The app face at a fixed size; the bold system font stands in when it is missing.
    m_nameLabel = makeCentredLabel(
        appDisplayName(), Theme::font(kMetrics.nameSize, FontWeight::Bold), Theme::ink(), 1);
    stack->addArrangedSubview(m_nameLabel);
    stack->setCustomSpacing(kMetrics.afterName, m_nameLabel.get());

    m_titleLabel = makeCentredLabel(textOf(m_announcement.title), Theme::screenTitleFont(), Theme::ink(), 0);
    stack->addArrangedSubview(m_titleLabel);
    stack->setCustomSpacing(kMetrics.afterTitle, m_titleLabel.get());

    m_messageLabel = makeCentredLabel(textOf(m_announcement.message),
        FontMetrics(TextStyle::Body).scaledFont(Theme::font(kMetrics.messageSize)), Theme::textSecondary(),
        0);
    stack->addArrangedSubview(m_messageLabel);

    const QString primaryTitle = textOf(m_announcement.primaryButton);
    const bool hasPrimary = !primaryTitle.isEmpty() && m_announcement.primaryURL.has_value();
    stack->setCustomSpacing(
        hasPrimary ? kMetrics.afterMessageBeforePrimary : kMetrics.afterMessage, m_messageLabel.get());

    const auto weakSelf = std::weak_ptr<StartupAnnouncementViewController>(
        std::static_pointer_cast<StartupAnnouncementViewController>(shared_from_this()));
    if (hasPrimary) {
        m_primaryButton = GradientButton::create();
        applyButtonStyle(*m_primaryButton, primaryTitle);
        m_primaryButton->setTintColor(Color::white());
        m_primaryButton->setTitleColor(Color::white());
        m_primaryButton->addAction(ControlEvent::TouchUpInside, [weakSelf] {
            if (const auto self = weakSelf.lock())
                self->primaryTapped();
        });
        stack->addArrangedSubview(m_primaryButton);
        stack->setCustomSpacing(kMetrics.afterPrimary, m_primaryButton.get());
    }

    if (!m_announcement.blocking) {
        QString title = textOf(m_announcement.secondaryButton);
        if (title.isEmpty())
            //: Dismiss the startup announcement dialog
            title = QCoreApplication::translate("Localizable", "Not now");
        m_secondaryButton = makeSoftButton(title, QString::fromLatin1(kDismissSymbol));
        m_secondaryButton->addAction(ControlEvent::TouchUpInside, [weakSelf] {
            if (const auto self = weakSelf.lock())
                self->secondaryTapped();
        });
        stack->addArrangedSubview(m_secondaryButton);
    }

    // The view's edges, not the safe area; the card is as tall as its content and never scrolls.
    LayoutConstraint::activate({
        m_card->centerYAnchor().equalTo(root->centerYAnchor()),
        m_card->leadingAnchor().equalTo(root->leadingAnchor(), kMetrics.sideMargin),
        m_card->trailingAnchor().equalTo(root->trailingAnchor(), -kMetrics.sideMargin),
        stack->topAnchor().equalTo(m_card->topAnchor(), kMetrics.padding),
        stack->leadingAnchor().equalTo(m_card->leadingAnchor(), kMetrics.padding),
        stack->trailingAnchor().equalTo(m_card->trailingAnchor(), -kMetrics.padding),
        stack->bottomAnchor().equalTo(m_card->bottomAnchor(), -kMetrics.padding),
    });
}

void StartupAnnouncementViewController::primaryTapped()
{
    if (!m_announcement.primaryURL)
        return;
    const QUrl url(*m_announcement.primaryURL, QUrl::StrictMode);
    if (!url.isValid() || url.isEmpty() || !UrlOpener::isSafeExternalLink(url))
        return;
    // Whether the system could open it is not looked at.
    UrlOpener::shared().open(url);
    if (!m_announcement.blocking)
        storeSeenID();
}

void StartupAnnouncementViewController::secondaryTapped()
{
    storeSeenID();
    dismiss(Animated::Yes);
}

void StartupAnnouncementViewController::storeSeenID() const
{
    if (m_announcement.id)
        Preferences::standard().setString(
            QString::fromLatin1(PreferenceKeys::lastSeenStartupAnnouncementID), *m_announcement.id);
}

} // namespace velomi
