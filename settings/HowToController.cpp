/*
 * Builds a fixed, light-styled instruction screen: a header with a round back button and title, a
 * hero card, and one card per entry in a static step table, all stacked in a vertically scrolling
 * column. viewDidLoad sets the appearance and background, then setupLayout places the scroll view
 * and stack, and buildContent fills the stack. Each card comes from a make helper that lays out
 * its own subviews with anchors and returns the card for the stack to arrange. The back button
 * reaches the controller only through a weak pointer and pops it from the navigation stack.
 * viewWillAppear hides that stack's bar.
 */
#include "settings/HowToController.h"

#include "kit/AppIconBadgeView.h"
#include "kit/CardView.h"
#include "kit/IconChipView.h"
#include "kit/KitStyle.h"
#include "kit/PaperBackgroundView.h"
#include "kit/PressableButton.h"
#include "kit/Theme.h"
#include "platform/controllers/NavigationController.h"
#include "platform/controllers/ScreenEdgePanGestureRecognizer.h"
#include "platform/foundation/SystemLog.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Layer.h"
#include "platform/layout/LayoutGuide.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StackView.h"
#include "settings/ScrollingColumn.h"

#include <QCoreApplication>

namespace velomi {

namespace {

// Point sizes and spacings for every part of the screen. Trailing and bottom anchors use these
// values negated, so each one is a positive distance inward from the edge it names.
struct HowToStyle {
    double stackSpacing = 14;
    double stackTop = 10;
    double stackBottom = 24;
    double side = 22;
    double gapAfterHeader = 18;
    double backSize = 40;
    double backSymbolSize = 15;
    double backCornerRadius = 20;
    double backBorder = 1;
    double titleGap = 14;
    double cardCornerRadius = 24;
    double badgeSize = 80;
    double badgeCorner = 20;
    double badgeTop = 30;
    double heroTitleSize = 30;
    double heroTitleTop = 18;
    double heroTitleSide = 24;
    double heroSubtitleSize = 15;
    double heroSubtitleTop = 10;
    double heroSubtitleSide = 40;
    double heroBottom = 30;
    double stepCornerRadius = 20;
    double stepChipSize = 42;
    double stepChipCornerRadius = 13;
    double stepLabelSize = 11;
    double stepLabelKern = 1.54;
    double stepTitleSize = 18;
    double stepBodySize = 14;
    double stepTextSpacing = 5;
    double stepGapAfterTitle = 7;
    double stepInset = 18;
    double stepChipToText = 15;
};
// The one set of metrics that every builder in this file reads.
const HowToStyle kStyle;

// The faint lift of the back button and the step cards.
const ShadowStyle& liftShadow()
{
    // Built on the first call and shared afterwards, so Theme::ink() is read once, and the back
    // button and every step card get the same object.
    static const ShadowStyle shadow { Theme::ink(), 0.05, { 0, 1 }, 1 };
    return shadow;
}

// The bundled bold face that boldFace tries first.
constexpr char kBoldFace[] = "GoogleSans-Bold";

Font boldFace(double size)
{
    // Font::named yields an optional, and value_or supplies the system bold face at the same size
    // when the named face cannot be had, so callers always get a font. The fallback argument is
    // evaluated on every call, even when the named face loads.
    return Font::named(QString::fromLatin1(kBoldFace), size).value_or(Font::system(size, FontWeight::Bold));
}

// One how-to step: the chip colours, a system symbol name, and untranslated title and body source
// strings that point at literals and are translated only when the card is built.
struct StepSpec {
    Color tint;
    Color background;
    const char* symbol;
    const char* title;
    const char* body;
};

const std::vector<StepSpec>& stepSpecs()
{
    // QT_TRANSLATE_NOOP only marks each literal for extraction under the Localizable context and
    // yields it unchanged. buildContent translates it later with the same context. The vector's
    // order is the on-screen order, and each entry's position plus one becomes its STEP number.
    static const std::vector<StepSpec> specs {
        { Theme::accentStrong(), Theme::accentSoft(), "phone",
            //: How-to step title
            QT_TRANSLATE_NOOP("Localizable", "Enter a phone number"),
            //: How-to step body
            QT_TRANSLATE_NOOP("Localizable", "Choose a country code and enter the number.") },
        { Color::fromRgb255(14, 140, 154), Color::fromRgb255(222, 241, 244), "square.and.pencil",
            //: How-to step title
            QT_TRANSLATE_NOOP("Localizable", "Add a message"),
            //: How-to step body
            QT_TRANSLATE_NOOP("Localizable", "Write a message or insert one from My Messages.") },
        { Color::fromRgb255(217, 122, 30), Color::fromRgb255(252, 234, 214), "paperplane",
            //: How-to step title
            QT_TRANSLATE_NOOP("Localizable", "Open the chat"),
            //: How-to step body
            QT_TRANSLATE_NOOP("Localizable", "Choose an app and open the chat.") },
    };
    return specs;
}

// Every view placed by anchors goes through this first. It returns the same pointer, so the call
// can wrap a create() inline.
template <class T> std::shared_ptr<T> constrained(std::shared_ptr<T> view)
{
    view->setPinnedToFrame(false);
    return view;
}

std::shared_ptr<Label> makeWrappingLabel(const QString& text, const Font& font, const Color& color)
{
    // A line count of zero lets the text run over as many lines as the width set by its
    // constraints requires.
    auto label = constrained(Label::create());
    label->setText(text);
    label->setFont(font);
    label->setTextColor(color);
    label->setNumberOfLines(0);
    return label;
}

} // namespace

std::shared_ptr<HowToViewController> HowToViewController::create()
{
    // The constructor is protected, so this is the way to make the controller. Owning it through a
    // shared_ptr from the start is what lets makeHeader call shared_from_this.
    return std::shared_ptr<HowToViewController>(new HowToViewController());
}

// Both views exist from construction, so pageScrollView and pageStack return real views even
// before the view loads. They are put on screen only in setupLayout.
HowToViewController::HowToViewController()
    : scrollView(ScrollView::create())
    , contentStack(StackView::create())
{
}

void HowToViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // Forced light whatever the system setting, in line with the dark status bar content the
    // controller asks for.
    setOverrideUserInterfaceStyle(UserInterfaceStyle::Light);
    view()->setBackgroundColor(Theme::canvas());
    installPaperBackground(*view());
    setupLayout();
    // Runs after setupLayout, so the stack is already inside the scroll view when the rows are
    // added.
    buildContent();
}

void HowToViewController::viewWillAppear(Animated animated)
{
    ViewController::viewWillAppear(animated);
    const auto navigation = navigationController();
    // A controller shown outside a navigation stack skips the bar handling entirely.
    if (!navigation)
        return;
    // Uses the same animation flag as the appearance, so the bar goes away together with the
    // transition.
    navigation->setNavigationBarHidden(true, animated);
    // Without a delegate the edge swipe still pops while the bar is hidden.
    navigation->interactivePopGestureRecognizer()->setDelegate(nullptr);
}

void HowToViewController::didTapBack()
{
    // Does nothing when the controller is not in a navigation stack.
    if (const auto navigation = navigationController())
        navigation->popViewController(Animated::Yes);
}

void HowToViewController::setupLayout()
{
    const auto root = view();
    constrained(scrollView)->setAlwaysBounceVertical(true);
    scrollView->setShowsVerticalScrollIndicator(false);
    root->addSubview(scrollView);
    constrained(contentStack)->setAxis(LayoutAxis::Vertical);
    contentStack->setSpacing(kStyle.stackSpacing);
    scrollView->addSubview(contentStack);
    // With top 10, bottom 24 and 22 on each side, a column on a 390-point-wide screen is 390 − 44
    // = 346 points wide, and it starts 10 points below the top of the scrolled content.
    pinScrollingColumn(*root, *scrollView, *contentStack,
        { .top = kStyle.stackTop,
            .leading = kStyle.side,
            .bottom = kStyle.stackBottom,
            .trailing = kStyle.side });
}

void HowToViewController::buildContent()
{
    const auto header = makeHeader();
    contentStack->addArrangedSubview(header);
    // Gives 18 points below the header instead of the stack's usual 14. It is called after the
    // header has been arranged, because the spacing is tied to that view.
    contentStack->setCustomSpacing(kStyle.gapAfterHeader, header.get());
    contentStack->addArrangedSubview(makeHero());
    // Counts from 1 in table order, so the three entries read STEP 1, STEP 2 and STEP 3.
    int number = 1;
    for (const auto& step : stepSpecs()) {
        // Title and body are translated here under the same Localizable context they were marked
        // with. The symbol is a system image name and stays untranslated.
        contentStack->addArrangedSubview(makeStep(number++, step.tint, step.background,
            QString::fromLatin1(step.symbol), QCoreApplication::translate("Localizable", step.title),
            QCoreApplication::translate("Localizable", step.body)));
    }
}

// Not const, because the back action needs a non-const shared pointer to this controller.
std::shared_ptr<View> HowToViewController::makeHeader()
{
    auto header = View::create();

    auto back = constrained(PressableButton::create());
    back->setImage(Image::systemNamed(
        QStringLiteral("chevron.backward"), { kStyle.backSymbolSize, FontWeight::Semibold }));
    back->setTintColor(Theme::ink());
    back->setBackgroundColor(Theme::surface());
    // A radius of 20 is half of the 40-point size set below, so the button is a circle.
    back->layer()->setCornerRadius(kStyle.backCornerRadius);
    back->layer()->setBorderWidth(kStyle.backBorder);
    back->layer()->setBorderColor(Theme::hairline());
    applyShadow(*back->layer(), liftShadow());
    back->setAccessibilityLabel(QCoreApplication::translate("Localizable", "Back"));
    // The closure keeps only a weak pointer, so the button does not keep the controller alive, and
    // a tap that arrives after the controller is gone does nothing.
    back->addAction(ControlEvent::TouchUpInside,
        [weak = std::weak_ptr<HowToViewController>(
             std::static_pointer_cast<HowToViewController>(shared_from_this()))] {
            if (const auto self = weak.lock())
                self->didTapBack();
        });

    auto title = constrained(Label::create());
    //: How-to screen title
    title->setText(QCoreApplication::translate("Localizable", "How to use"));
    title->setFont(Theme::screenTitleFont());
    title->setTextColor(Theme::ink());
    // Makes the title follow the Title2 text-size setting.
    title->setAdjustsFontForContentSizeCategory(true, TextStyle::Title2);
    title->setAccessibilityTraits(AccessibilityTrait::Header);

    header->addSubview(back);
    header->addSubview(title);
    // The back button alone sets the header's height: 40 points, with its top and bottom pinned.
    // The title is centred on it, 14 points to its right, and may fall short of the header's
    // trailing edge but never run past it.
    LayoutConstraint::activate({
        back->widthAnchor().equalToConstant(kStyle.backSize),
        back->heightAnchor().equalToConstant(kStyle.backSize),
        back->leadingAnchor().equalTo(header->leadingAnchor()),
        back->topAnchor().equalTo(header->topAnchor()),
        back->bottomAnchor().equalTo(header->bottomAnchor()),
        title->leadingAnchor().equalTo(back->trailingAnchor(), kStyle.titleGap),
        title->centerYAnchor().equalTo(back->centerYAnchor()),
        title->trailingAnchor().lessThanOrEqualTo(header->trailingAnchor()),
    });
    return header;
}

std::shared_ptr<View> HowToViewController::makeHero() const
{
    // Unlike the step cards, the hero gets no lift shadow here.
    auto card = CardView::create(kStyle.cardCornerRadius);
    card->setClipsToBounds(false);
    auto badge = constrained(AppIconBadgeView::create(kStyle.badgeSize, kStyle.badgeCorner));

    //: How-to hero title
    auto heroTitle = makeWrappingLabel(
        QCoreApplication::translate("Localizable", "Velomi"), boldFace(kStyle.heroTitleSize), Theme::ink());
    heroTitle->setTextAlignment(TextAlignment::Center);
    //: How-to hero subtitle
    auto subtitle = makeWrappingLabel(
        QCoreApplication::translate("Localizable", "Send messages without saving contacts"),
        Theme::font(kStyle.heroSubtitleSize), Theme::textSecondary());
    subtitle->setTextAlignment(TextAlignment::Center);

    card->addSubview(badge);
    card->addSubview(heroTitle);
    card->addSubview(subtitle);
    // Badge, title and subtitle are chained top to bottom, and the subtitle is tied to the card's
    // bottom. The card's height is therefore 30 + badge + 18 + title + 10 + subtitle + 30. The
    // subtitle is inset 40 per side against 24 for the title, so it wraps on a narrower measure.
    LayoutConstraint::activate({
        badge->topAnchor().equalTo(card->topAnchor(), kStyle.badgeTop),
        badge->centerXAnchor().equalTo(card->centerXAnchor()),
        heroTitle->topAnchor().equalTo(badge->bottomAnchor(), kStyle.heroTitleTop),
        heroTitle->leadingAnchor().equalTo(card->leadingAnchor(), kStyle.heroTitleSide),
        heroTitle->trailingAnchor().equalTo(card->trailingAnchor(), -kStyle.heroTitleSide),
        subtitle->topAnchor().equalTo(heroTitle->bottomAnchor(), kStyle.heroSubtitleTop),
        subtitle->leadingAnchor().equalTo(card->leadingAnchor(), kStyle.heroSubtitleSide),
        subtitle->trailingAnchor().equalTo(card->trailingAnchor(), -kStyle.heroSubtitleSide),
        subtitle->bottomAnchor().equalTo(card->bottomAnchor(), -kStyle.heroBottom),
    });
    return card;
}

std::shared_ptr<View> HowToViewController::makeStep(int number, const Color& tint, const Color& background,
    const QString& symbol, const QString& title, const QString& body) const
{
    auto card = CardView::create(kStyle.stepCornerRadius);
    card->setClipsToBounds(false);
    // Same shadow as the back button. Clipping is turned off on the line above so the shadow is
    // not cut at the card's edge.
    applyShadow(*card->layer(), liftShadow());

    auto chip = constrained(IconChipView::create(kStyle.stepChipSize, kStyle.stepChipCornerRadius));
    // The symbol is drawn in the step's tint on the step's pale background colour.
    chip->configure(symbol, tint, background);

    auto stepLabel = Label::create();
    TextAttributes stepAttributes;
    // 1.54 points of letter spacing at an 11-point size is 0.14 of the font size.
    stepAttributes.kern = kStyle.stepLabelKern;
    stepAttributes.font = Theme::font(kStyle.stepLabelSize, FontWeight::Heavy);
    stepAttributes.foregroundColor = tint;
    //: How-to step label
    const QString stepFormat = QCoreApplication::translate("Localizable", "STEP %d");
    stepLabel->setAttributedText(AttributedText(formatString(stepFormat, { number }), stepAttributes));

    auto titleLabel = makeWrappingLabel(title, boldFace(kStyle.stepTitleSize), Theme::ink());
    titleLabel->setAccessibilityTraits(AccessibilityTrait::Header);
    auto bodyLabel = makeWrappingLabel(body, Theme::font(kStyle.stepBodySize), Theme::textSecondary());

    auto text = constrained(StackView::create({ stepLabel, titleLabel, bodyLabel }));
    text->setAxis(LayoutAxis::Vertical);
    text->setSpacing(kStyle.stepTextSpacing);
    // 7 points after the title instead of 5, which sets the title apart from the body.
    text->setCustomSpacing(kStyle.stepGapAfterTitle, titleLabel.get());

    card->addSubview(chip);
    card->addSubview(text);
    // The chip is tied only at its top and leading edge, so the text column alone sets the card's
    // height: the text plus 18 points above and below it. The column's width is whatever is left
    // after 18 + 42 + 15 on the left and 18 on the right.
    LayoutConstraint::activate({
        chip->leadingAnchor().equalTo(card->leadingAnchor(), kStyle.stepInset),
        chip->topAnchor().equalTo(card->topAnchor(), kStyle.stepInset),
        text->leadingAnchor().equalTo(chip->trailingAnchor(), kStyle.stepChipToText),
        text->topAnchor().equalTo(card->topAnchor(), kStyle.stepInset),
        text->trailingAnchor().equalTo(card->trailingAnchor(), -kStyle.stepInset),
        text->bottomAnchor().equalTo(card->bottomAnchor(), -kStyle.stepInset),
    });
    return card;
}

} // namespace velomi
