/*
 * Builds the settings screen from a static table of row specs and keeps two of its rows live.
 * create gives the screen a shared owner and then wires weakly held adapters for the country
 * picker and mail composer. viewDidLoad sets up a scrolling vertical stack and calls buildContent
 * once. buildContent groups rows into cards through addSection, which rounds the outer corners and
 * draws separators between rows. Each viewWillAppear then calls refreshRows, which rewrites the
 * calling-code value and the tracking pill. Row taps reach the screen's action methods through
 * member-function pointers captured with a weak reference.
 */
#include "settings/SettingsViewController.h"

#include "kit/AppIconBadgeView.h"
#include "kit/CardView.h"
#include "kit/PaperBackgroundView.h"
#include "kit/PreferenceKeys.h"
#include "kit/SectionHeader.h"
#include "kit/Theme.h"
#include "platform/controllers/NavigationController.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Localizable.h"
#include "platform/foundation/Preferences.h"
#include "platform/graphics/Layer.h"
#include "platform/layout/LayoutGuide.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Switch.h"
#include "send/CountryPickerSheetViewControllerDelegate.h"
#include "services/MailComposer.h"
#include "services/RemoteConfig.h"
#include "settings/ScrollingColumn.h"
#include "settings/SettingsRowView.h"

#include <QCoreApplication>

namespace velomi {

namespace {

// Layout metrics in points. The gap values are applied as custom spacing after the view that
// precedes a section or header in the content stack.
struct ScreenStyle {
    double contentTop = 24;
    double contentBottom = 24;
    double contentSide = 22;
    double gapBeforeTitledSection = 26;
    double gapBeforeUntitledSection = 18;
    double gapAfterHeader = 11;
    double headerKern = 1.44;
    double headerInset = 4;
    double cardCornerRadius = 24;
    double rowCornerRadius = 24;
    double separatorHeight = 1;
    double valueFontSize = 15;
    double aboutBadgeSize = 56;
    double aboutBadgeCorner = 14;
    double aboutNameSize = 19;
    double aboutTaglineSize = 13.5;
    double aboutTextSpacing = 3;
    double aboutSpacing = 14;
    double aboutInset = 18;
};
// The single style instance; every layout value on the screen reads its defaults.
const ScreenStyle kStyle;

// A remote config key read once in buildContent. When it is true, the business row is left out of
// the messaging card.
constexpr char kHideBusinessRowFlag[] = "should_hide_experimental_v_2_3_3";
// Preferred face for the about card's name; boldFace falls back to the system bold font when it is
// unavailable.
constexpr char kBoldFace[] = "GoogleSans-Bold";

// What makeRow places at a row's trailing edge. BusinessSwitch and None get nothing there:
// buildContent attaches the switch, and refreshRows fills the calling-code and tracking rows.
enum class Trailing { None, Chevron, BusinessSwitch, Version };

// buildContent groups rows into cards itself and reads a section title from one spec per card. A
// section on any other row only documents the grouping.
struct RowSpec {
    const char* section; // nullptr: no title
    const char* title;
    const char* subtitle; // nullptr: none
    const char* symbol; // nullptr: the business bubble
    Color chipBackground;
    Color chipTint;
    const char* identifier;
    Trailing trailing;
    // Null for rows with no tap action, so makeRow wires nothing and the row keeps a clear
    // background while pressed.
    void (SettingsViewController::*action)();
};

// The rows in screen order; consecutive rows with the same section share a card.
const std::vector<RowSpec>& rowSpecs()
{
    // Built on the first call and shared afterwards. The calling-code row's empty subtitle key
    // yields an empty subtitle that refreshRows fills in.
    static const std::vector<RowSpec> specs {
        { nullptr,
            //: Settings row title
            QT_TRANSLATE_NOOP("Localizable", "Share Velomi"),
            //: Settings row subtitle
            QT_TRANSLATE_NOOP("Localizable", "Help others send messages faster."), "square.and.arrow.up",
            Theme::accentSoft(), Theme::accentStrong(), "settings.shareAppCell", Trailing::Chevron,
            &SettingsViewController::didTapShare },
        { //: Settings section title
            QT_TRANSLATE_NOOP("Localizable", "Messaging"),
            //: Settings row title
            QT_TRANSLATE_NOOP("Localizable", "WhatsApp Business"),
            //: Settings row subtitle
            QT_TRANSLATE_NOOP("Localizable", "Show as a sending option when installed."), nullptr,
            Theme::businessChip(), Theme::businessTint(), "settings.whatsappBusinessCell",
            Trailing::BusinessSwitch, nullptr },
        { "Messaging",
            //: Settings row title
            QT_TRANSLATE_NOOP("Localizable", "Default country code"), "", "globe",
            Color::fromRgb255(0xDE, 0xF1, 0xF4), Color::fromRgb255(0x0E, 0x8C, 0x9A),
            "settings.defaultCountryCodeCell", Trailing::None, &SettingsViewController::didTapCountryCode },
        { //: Settings section title
            QT_TRANSLATE_NOOP("Localizable", "Privacy"),
            //: Settings row title
            QT_TRANSLATE_NOOP("Localizable", "Personalized ads"),
            //: Settings row subtitle
            QT_TRANSLATE_NOOP("Localizable", "Control whether ads are personalized."), "shield",
            Color::fromRgb255(0xF2, 0xE6, 0xFB), Color::fromRgb255(0x8B, 0x43, 0xC9), "settings.trackingCell",
            Trailing::None, &SettingsViewController::didTapTracking },
        { //: Settings section title
            QT_TRANSLATE_NOOP("Localizable", "Support"),
            //: Settings row title
            QT_TRANSLATE_NOOP("Localizable", "How it works"),
            //: Settings row subtitle
            QT_TRANSLATE_NOOP("Localizable", "See how Velomi works."), "questionmark.circle",
            Color::fromRgb255(0xFC, 0xEA, 0xD6), Color::fromRgb255(0xD9, 0x7A, 0x1E), "settings.howToCell",
            Trailing::Chevron, &SettingsViewController::didTapHowTo },
        { "Support",
            //: Settings row title
            QT_TRANSLATE_NOOP("Localizable", "Send feedback"),
            //: Settings row subtitle
            QT_TRANSLATE_NOOP("Localizable", "Report an issue or suggest a feature."), "envelope",
            Color::fromRgb255(0xE4, 0xEC, 0xFB), Color::fromRgb255(0x3A, 0x6F, 0xD6),
            "settings.contactDeveloperCell", Trailing::Chevron, &SettingsViewController::didTapContact },
        { //: Settings section title
            QT_TRANSLATE_NOOP("Localizable", "About"),
            //: Settings row title
            QT_TRANSLATE_NOOP("Localizable", "App version"), nullptr, "info.circle",
            Color::fromRgb255(0xEC, 0xED, 0xEF), Color::fromRgb255(0x7C, 0x77, 0x68),
            "settings.appVersionCell", Trailing::Version, nullptr },
    };
    return specs;
}

// Indices into rowSpecs; they must follow its order. makeRow uses at(), so an index past the end
// throws instead of reading out of range.
enum RowIndex { kShareRow, kBusinessRow, kCountryCodeRow, kTrackingRow, kHowToRow, kContactRow, kVersionRow };

// Absent for no subtitle; an empty key is an empty subtitle that refreshRows fills in later.
std::optional<QString> subtitleOf(const char* text)
{
    // nullptr means the row has no subtitle label text at all, which is different from an empty
    // one.
    if (!text)
        return std::nullopt;
    return *text ? Localizable::tr(text) : QString();
}

// Shared by the version row and the calling-code row, so both values use the same bold secondary
// style.
std::shared_ptr<Label> makeValueLabel(const QString& text)
{
    auto label = Label::create();
    label->setText(text);
    label->setFont(Theme::font(kStyle.valueFontSize, FontWeight::Bold));
    label->setTextColor(Theme::textSecondary());
    return label;
}

Font boldFace(double size)
{
    // Uses the named face when the platform can load it, and the system bold font of the same size
    // otherwise.
    return Font::named(QString::fromLatin1(kBoldFace), size).value_or(Font::system(size, FontWeight::Bold));
}

// count is checked first, so a lone row gets all corners instead of only the bottom ones. For
// three rows, index 0 gives the top corners, 1 gives none and 2 gives the bottom corners.
RectCorners roundedCorners(std::size_t index, std::size_t count)
{
    if (count == 1)
        return RectCorners::all();
    if (index == count - 1)
        return RectCorners::bottom();
    if (index == 0)
        return RectCorners::top();
    return RectCorners::none();
}

// Turns off frame pinning so layout constraints position the view. The same pointer is returned so
// the call can wrap a creation expression.
template <class T> std::shared_ptr<T> constrained(std::shared_ptr<T> view)
{
    view->setPinnedToFrame(false);
    return view;
}

// Hands the mail composer's end to the screen.
class MailComposerCallback final : public MailComposerDelegate {
public:
    // Holds the screen weakly, so a composer outliving the screen does not keep it alive. A finish
    // report after the screen is gone is dropped.
    explicit MailComposerCallback(std::weak_ptr<SettingsViewController> screen)
        : m_screen(std::move(screen))
    {
    }

    void mailComposerDidFinish(
        MailComposer& composer, MailComposeResult result, const std::optional<ServiceError>& error) override
    {
        if (const auto screen = m_screen.lock())
            screen->mailComposerDidFinish(composer, result, error);
    }

private:
    std::weak_ptr<SettingsViewController> m_screen;
};

} // namespace

// The constructor is protected, so the screen is made with new and owned by a shared_ptr before
// any callback is built. The adapters capture only a weak reference to it.
std::shared_ptr<SettingsViewController> SettingsViewController::create(const AppContext& context)
{
    auto screen = std::shared_ptr<SettingsViewController>(new SettingsViewController(context));
    const std::weak_ptr<SettingsViewController> weak = screen;
    screen->m_countryPickerDelegate = std::make_shared<CountryPickerCallback>(
        [weak](CountryPickerSheetViewController& picker, const Country& country) {
            if (const auto self = weak.lock())
                self->countryPickerDidSelect(picker, country);
        });
    screen->m_mailComposerDelegate = std::make_shared<MailComposerCallback>(weak);
    return screen;
}

SettingsViewController::SettingsViewController(const AppContext& context)
    : m_context(context)
    , contentStack(StackView::create())
    , businessSwitch(Switch::create())
{
}

SettingsViewController::~SettingsViewController() = default;

// Relies on the screen already having a shared owner, which create guarantees. Closures capture
// this weak form so that rows and the switch never keep the screen alive.
std::weak_ptr<SettingsViewController> SettingsViewController::weakSelf()
{
    return std::static_pointer_cast<SettingsViewController>(shared_from_this());
}

// contentStack is placed in the scroll view and pinned before buildContent fills it. This gives
// the stack its insets: 24 points at the top and bottom and 22 points at each side.
void SettingsViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    setOverrideUserInterfaceStyle(UserInterfaceStyle::Light);
    const auto root = view();
    root->setBackgroundColor(Theme::canvas());
    installPaperBackground(*root);

    auto scrollView = constrained(ScrollView::create());
    scrollView->setAlwaysBounceVertical(true);
    scrollView->setShowsVerticalScrollIndicator(false);
    root->addSubview(scrollView);

    constrained(contentStack)->setAxis(LayoutAxis::Vertical);
    scrollView->addSubview(contentStack);
    pinScrollingColumn(*root, *scrollView, *contentStack,
        { .top = kStyle.contentTop,
            .leading = kStyle.contentSide,
            .bottom = kStyle.contentBottom,
            .trailing = kStyle.contentSide });
    buildContent();
}

// The navigation bar is hidden on every appearance, not only the first. refreshRows picks up a
// calling-code choice or tracking status that changed while the screen was away.
void SettingsViewController::viewWillAppear(Animated animated)
{
    ViewController::viewWillAppear(animated);
    if (const auto navigation = navigationController())
        navigation->setNavigationBarHidden(true, animated);
    setNeedsStatusBarAppearanceUpdate();
    refreshRows();
}

std::shared_ptr<SettingsRowView> SettingsViewController::makeRow(int index)
{
    const RowSpec& spec = rowSpecs().at(std::size_t(index));
    auto row = SettingsRowView::create(
        spec.symbol ? std::optional<QString>(QString::fromLatin1(spec.symbol)) : std::nullopt,
        spec.chipBackground, spec.chipTint, Localizable::tr(spec.title), subtitleOf(spec.subtitle));
    // The identifier comes from the spec, so tests find each row by a fixed name whatever its
    // translated title.
    row->setAccessibilityIdentifier(QString::fromLatin1(spec.identifier));
    if (spec.action)
        wireRow(*row, spec.action);
    // Rows whose trailing content is filled elsewhere fall through with an empty trailing
    // container.
    switch (spec.trailing) {
    case Trailing::Chevron:
        row->setTrailing(makeChevron());
        break;
    case Trailing::Version:
        row->setTrailing(makeValueLabel(versionText()));
        break;
    case Trailing::BusinessSwitch:
    case Trailing::None:
        break;
    }
    return row;
}

// The closure holds the screen weakly and calls the member pointer on the locked instance. A tap
// arriving after the screen is destroyed does nothing.
void SettingsViewController::wireRow(SettingsRowView& row, void (SettingsViewController::*action)())
{
    row.addAction(ControlEvent::TouchUpInside, [weak = weakSelf(), action] {
        if (const auto self = weak.lock())
            ((*self).*action)();
    });
}

// Screen order is the title, the untitled share card, messaging, privacy and support. The about
// header and its card come next, then an untitled version card.
void SettingsViewController::buildContent()
{
    auto title = Label::create();
    title->setText(QCoreApplication::translate("Localizable", "Settings"));
    title->setFont(Theme::screenTitleFont());
    title->setTextColor(Theme::ink());
    title->setNumberOfLines(0);
    title->setAdjustsFontForContentSizeCategory(true, TextStyle::Title2);
    title->setAccessibilityTraits(AccessibilityTrait::Header);
    contentStack->addArrangedSubview(title);

    const auto& specs = rowSpecs();
    addSection(std::nullopt, { makeRow(kShareRow) });

    std::vector<std::shared_ptr<SettingsRowView>> messaging;
    const auto& remoteConfig = m_context.remoteConfig;
    // Read once: a later activation does not rebuild an existing screen.
    const bool hideBusinessRow
        = remoteConfig && remoteConfig->boolValue(QString::fromLatin1(kHideBusinessRowFlag));
    if (!hideBusinessRow) {
        auto businessRow = makeRow(kBusinessRow);
        businessSwitch->setOnTintColor(Theme::accent());
        // The switch starts from the stored preference; a missing key reads as whatever the
        // preferences layer returns for booleans.
        businessSwitch->setOn(m_context.platform.preferences->boolean(
            QString::fromLatin1(PreferenceKeys::addWhatsappBusiness)));
        businessSwitch->setAccessibilityIdentifier(QStringLiteral("settings.openRegularWASwitch"));
        // The switch borrows the row's translated title so assistive technology announces what it
        // toggles.
        businessSwitch->setAccessibilityLabel(businessRow->titleLabel->text());
        businessSwitch->addAction(ControlEvent::ValueChanged, [weak = weakSelf()] {
            if (const auto self = weak.lock())
                self->businessSwitchChanged();
        });
        businessRow->setTrailing(businessSwitch);
        messaging.push_back(businessRow);
    }
    // Kept so refreshRows can update it. Its value and chevron first appear on the initial
    // viewWillAppear.
    countryCodeRow = makeRow(kCountryCodeRow);
    messaging.push_back(countryCodeRow);
    // The section title comes from the business row's spec, so the card keeps its "Messaging"
    // header even when that row is hidden.
    addSection(Localizable::tr(specs[kBusinessRow].section), messaging);

    trackingRow = makeRow(kTrackingRow);
    addSection(Localizable::tr(specs[kTrackingRow].section), { trackingRow });
    addSection(Localizable::tr(specs[kHowToRow].section), { makeRow(kHowToRow), makeRow(kContactRow) });

    // The about card sits between its header and the version card, so the header is placed here.
    if (const auto last = contentStack->arrangedSubviews().back())
        contentStack->setCustomSpacing(kStyle.gapBeforeTitledSection, last.get());
    auto aboutHeader = wrapWithLeadingInset(makeSectionHeader(Localizable::tr(specs[kVersionRow].section),
                                                Theme::textTertiary(), kStyle.headerKern),
        kStyle.headerInset);
    contentStack->addArrangedSubview(aboutHeader);
    contentStack->setCustomSpacing(kStyle.gapAfterHeader, aboutHeader.get());
    contentStack->addArrangedSubview(makeAboutCard());
    addSection(std::nullopt, { makeRow(kVersionRow) });
}

// Spacing is set on the stack's current last view before anything is added, so the gap lands above
// this section. The first section in an empty stack gets none.
void SettingsViewController::addSection(
    const std::optional<QString>& title, const std::vector<std::shared_ptr<SettingsRowView>>& rows)
{
    if (const auto& arranged = contentStack->arrangedSubviews(); !arranged.empty())
        contentStack->setCustomSpacing(
            title ? kStyle.gapBeforeTitledSection : kStyle.gapBeforeUntitledSection, arranged.back().get());
    if (title) {
        auto header = wrapWithLeadingInset(
            makeSectionHeader(*title, Theme::textTertiary(), kStyle.headerKern), kStyle.headerInset);
        contentStack->addArrangedSubview(header);
        contentStack->setCustomSpacing(kStyle.gapAfterHeader, header.get());
    }

    auto card = CardView::create(kStyle.cardCornerRadius);
    // The card's shadow stays visible.
    card->setClipsToBounds(false);
    auto stack = constrained(StackView::create());
    stack->setAxis(LayoutAxis::Vertical);
    card->addSubview(stack);
    LayoutConstraint::activate({
        stack->topAnchor().equalTo(card->topAnchor()),
        stack->bottomAnchor().equalTo(card->bottomAnchor()),
        stack->leadingAnchor().equalTo(card->leadingAnchor()),
        stack->trailingAnchor().equalTo(card->trailingAnchor()),
    });

    // Each row is rounded at 24 points, but only the corners chosen by roundedCorners are masked.
    // With rows clipped, the card's outer shape comes from its first and last rows.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        row->layer()->setCornerRadius(kStyle.rowCornerRadius);
        row->layer()->setMaskedCorners(roundedCorners(i, rows.size()));
        row->setClipsToBounds(true);
        // The last row gets no hairline. A row that already has a separator does not get a second
        // one.
        if (i + 1 < rows.size() && !row->separator) {
            auto separator = constrained(View::create());
            separator->setBackgroundColor(Theme::hairline());
            separator->setUserInteractionEnabled(false);
            row->addSubview(separator);
            LayoutConstraint::activate({
                separator->leadingAnchor().equalTo(row->leadingAnchor()),
                separator->trailingAnchor().equalTo(row->trailingAnchor()),
                separator->bottomAnchor().equalTo(row->bottomAnchor()),
                separator->heightAnchor().equalToConstant(kStyle.separatorHeight),
            });
            row->separator = separator;
        }
        stack->addArrangedSubview(row);
    }
    contentStack->addArrangedSubview(card);
}

// countryCodeDisplay is computed even when the row is absent, for example before the view loads.
void SettingsViewController::refreshRows()
{
    const CountryCodeDisplay display = countryCodeDisplay();
    if (countryCodeRow) {
        countryCodeRow->subtitleLabel->setText(display.subtitle);
        countryCodeRow->subtitleLabel->setHidden(display.subtitle.isEmpty());
        // setTrailing replaces the trailing content, so each refresh starts from the value label
        // alone before the chevron is appended after it. Repeated appearances therefore never pile
        // up views.
        countryCodeRow->setTrailing(makeValueLabel(display.value));
        countryCodeRow->trailingContainer->addArrangedSubview(makeChevron());
    }
    if (trackingRow)
        trackingRow->makeStatusPill(trackingStatusText());
}

// The trailing edge is only bounded, so a short header stays at its natural width, shifted right
// by the inset.
std::shared_ptr<View> SettingsViewController::wrapWithLeadingInset(
    const std::shared_ptr<View>& view, double inset) const
{
    auto container = View::create();
    view->setPinnedToFrame(false);
    container->addSubview(view);
    LayoutConstraint::activate({
        view->topAnchor().equalTo(container->topAnchor()),
        view->bottomAnchor().equalTo(container->bottomAnchor()),
        view->leadingAnchor().equalTo(container->leadingAnchor(), inset),
        view->trailingAnchor().lessThanOrEqualTo(container->trailingAnchor()),
    });
    return container;
}

// A static card holding the app badge beside the name and tagline, with no tap action.
std::shared_ptr<View> SettingsViewController::makeAboutCard()
{
    auto card = CardView::create(kStyle.cardCornerRadius);
    auto badge = AppIconBadgeView::create(kStyle.aboutBadgeSize, kStyle.aboutBadgeCorner);

    auto name = Label::create();
    //: App name
    name->setText(QCoreApplication::translate("Localizable", "Velomi"));
    name->setFont(boldFace(kStyle.aboutNameSize));
    name->setTextColor(Theme::ink());

    auto tagline = Label::create();
    //: How-to hero subtitle
    tagline->setText(QCoreApplication::translate("Localizable", "Send messages without saving contacts"));
    tagline->setFont(Theme::font(kStyle.aboutTaglineSize));
    tagline->setTextColor(Theme::textSecondary());
    tagline->setNumberOfLines(0);

    auto column = StackView::create({ name, tagline });
    column->setAxis(LayoutAxis::Vertical);
    column->setSpacing(kStyle.aboutTextSpacing);
    auto line = constrained(StackView::create({ badge, column }));
    line->setAxis(LayoutAxis::Horizontal);
    line->setSpacing(kStyle.aboutSpacing);
    line->setAlignment(StackAlignment::Center);
    card->addSubview(line);
    // The bottom and trailing constants are negative because they are measured from the card's
    // edges inward, giving an 18-point inset on every side.
    LayoutConstraint::activate({
        line->topAnchor().equalTo(card->topAnchor(), kStyle.aboutInset),
        line->bottomAnchor().equalTo(card->bottomAnchor(), -kStyle.aboutInset),
        line->leadingAnchor().equalTo(card->leadingAnchor(), kStyle.aboutInset),
        line->trailingAnchor().equalTo(card->trailingAnchor(), -kStyle.aboutInset),
    });
    return card;
}

// Reads the app bundle from the context, so the version shows as, say, "v3.1 (42)".
QString SettingsViewController::versionText() const
{
    return velomi::versionText(m_context.platform.bundle);
}

} // namespace velomi
