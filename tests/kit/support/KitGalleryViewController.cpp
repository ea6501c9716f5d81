/*
 * Builds a scrolling gallery of the kit's components: a screen title, sectioned headers, a card, a
 * gradient and a soft button, icon chips and the app badge, and the channel tiles in enabled and
 * disabled rows. Small helpers build horizontal rows, wrapping labels in theme fonts, a padded
 * card and fresh tile sets. viewDidLoad stacks these vertically inside a scroll view laid out by
 * constraints. The two buttons call back through a weak reference to show a toast or to present a
 * bottom sheet whose body reuses the same helpers.
 */
#include "tests/kit/support/KitGalleryViewController.h"

#include "kit/AppIconBadgeView.h"
#include "kit/BottomSheetController.h"
#include "kit/ButtonStyle.h"
#include "kit/CardView.h"
#include "kit/ChannelTileView.h"
#include "kit/GradientButton.h"
#include "kit/IconChipView.h"
#include "kit/PaperBackgroundView.h"
#include "kit/SectionHeader.h"
#include "kit/Theme.h"
#include "kit/Toast.h"
#include "platform/layout/LayoutGuide.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StackView.h"

namespace velomi {

namespace {

// Content inset from the scroll view's edges, vertical gap between gallery items, and letter
// spacing for section headers.
constexpr double kMargin = 20;
constexpr double kSpacing = 14;
constexpr double kHeaderKern = 0.8;

// Lays views side by side, centred on the cross axis; distribution defaults to Fill unless a row
// asks for equal widths.
std::shared_ptr<StackView> row(const std::vector<std::shared_ptr<View>>& views, double spacing,
    StackDistribution distribution = StackDistribution::Fill)
{
    auto stack = StackView::create(views);
    stack->setAxis(LayoutAxis::Horizontal);
    stack->setSpacing(spacing);
    stack->setDistribution(distribution);
    stack->setAlignment(StackAlignment::Center);
    return stack;
}

// Zero lines lets a label wrap over as many lines as its text needs.
std::shared_ptr<Label> text(const QString& string, double size, FontWeight weight, const Color& color)
{
    auto label = Label::create();
    label->setText(string);
    label->setFont(Theme::font(size, weight));
    label->setTextColor(color);
    label->setNumberOfLines(0);
    return label;
}

std::shared_ptr<View> card()
{
    auto card = CardView::create(24);
    auto title = text(QStringLiteral("A card"), 17, FontWeight::Bold, Theme::ink());
    auto body = text(QStringLiteral("White, rounded, with a hairline border and a soft shadow."), 14,
        FontWeight::Regular, Theme::textSecondary());
    auto content = StackView::create({ title, body });
    content->setAxis(LayoutAxis::Vertical);
    content->setSpacing(4);
    content->setPinnedToFrame(false);
    card->addSubview(content);
    // Insets the title and body 18 points inside the card on every side, so the stack's size
    // drives the card's height.
    LayoutConstraint::activate({
        content->topAnchor().equalTo(card->topAnchor(), 18),
        content->bottomAnchor().equalTo(card->bottomAnchor(), -18),
        content->leadingAnchor().equalTo(card->leadingAnchor(), 18),
        content->trailingAnchor().equalTo(card->trailingAnchor(), -18),
    });
    return card;
}

// Builds three new tiles on each call, so the enabled and disabled rows never share views. The
// static cast relies on each element having been made by ChannelTileView::create.
std::vector<std::shared_ptr<View>> tiles(bool enabled)
{
    std::vector<std::shared_ptr<View>> views {
        ChannelTileView::create(
            QStringLiteral("WhatsApp"), ChannelGlyph::whatsapp, Theme::whatsappChip(), Theme::whatsappTint()),
        ChannelTileView::create(QStringLiteral("Business"), ChannelGlyph::whatsappBusiness,
            Theme::businessChip(), Theme::businessTint()),
        ChannelTileView::create(QStringLiteral("SMS"), ChannelGlyph::sms, Theme::smsChip(), Theme::smsTint()),
    };
    for (const auto& tile : views)
        std::static_pointer_cast<ChannelTileView>(tile)->setEnabled(enabled);
    return views;
}

} // namespace

std::shared_ptr<KitGalleryViewController> KitGalleryViewController::create()
{
    // Returns the controller in a shared_ptr, which weak_from_this in viewDidLoad needs to produce
    // a usable weak reference.
    return std::shared_ptr<KitGalleryViewController>(new KitGalleryViewController());
}

void KitGalleryViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    const auto root = view();
    root->setBackgroundColor(Theme::canvas());
    installPaperBackground(*root);

    auto gradientButton = GradientButton::create();
    applyButtonStyle(*gradientButton, QStringLiteral("Show a toast"), QStringLiteral("paperplane.fill"));
    gradientButton->setTitleColor(Color::white());
    gradientButton->setTintColor(Color::white());
    gradientButton->setAccessibilityIdentifier(QStringLiteral("kitGallery.toast"));
    // The action holds the controller only weakly, so the button does not keep it alive; once the
    // controller is gone, a tap does nothing.
    gradientButton->addAction(ControlEvent::TouchUpInside, [weak = weak_from_this()] {
        if (auto self = std::static_pointer_cast<KitGalleryViewController>(weak.lock()))
            self->showToast();
    });
    auto softButton = makeSoftButton(QStringLiteral("Open a sheet"), QStringLiteral("doc.on.doc"));
    softButton->setAccessibilityIdentifier(QStringLiteral("kitGallery.sheet"));
    softButton->addAction(ControlEvent::TouchUpInside, [weak = weak_from_this()] {
        if (auto self = std::static_pointer_cast<KitGalleryViewController>(weak.lock()))
            self->openSheet();
    });

    auto symbolChip = IconChipView::create(44, 13);
    symbolChip->configure(QStringLiteral("gearshape.fill"), Theme::accentStrong(), Theme::accentSoft());
    auto emojiChip = IconChipView::create(44, 13);
    emojiChip->configure(QStringLiteral("🚚"), Theme::businessChip());
    auto smallChip = IconChipView::create(42, 13);
    smallChip->configure(QStringLiteral("heart.fill"), Theme::danger(), Theme::smsChip());
    auto badge = AppIconBadgeView::create(60, 18);

    // Every section header uses the tertiary text colour with the shared kerning.
    const auto header = [](const char* title) {
        return makeSectionHeader(QString::fromUtf8(title), Theme::textTertiary(), kHeaderKern);
    };
    auto content = StackView::create({
        text(QStringLiteral("Kit"), Theme::screenTitleFont().pointSize(), FontWeight::Bold, Theme::ink()),
        header("Cards"),
        card(),
        header("Buttons"),
        row({ gradientButton, softButton }, 12, StackDistribution::FillEqually),
        header("Chips and badge"),
        row({ symbolChip, emojiChip, smallChip, badge, View::create() }, 12),
        header("Channels"),
        row(tiles(true), 12, StackDistribution::FillEqually),
        row(tiles(false), 12, StackDistribution::FillEqually),
    });
    content->setAxis(LayoutAxis::Vertical);
    content->setSpacing(kSpacing);
    content->setPinnedToFrame(false);

    auto scroll = ScrollView::create();
    scroll->setPinnedToFrame(false);
    scroll->addSubview(content);
    root->addSubview(scroll);
    const auto& guide = scroll->contentLayoutGuide();
    // The scroll view spans from the safe area top to the root's other edges. The content is
    // pinned 20 points inside the scroll content guide. Its width is the frame width minus 40,
    // which with both margins exactly fills the frame, so the gallery scrolls only vertically: on
    // a 390-point screen the content is 350 wide.
    LayoutConstraint::activate({
        scroll->topAnchor().equalTo(root->safeAreaLayoutGuide()->topAnchor()),
        scroll->bottomAnchor().equalTo(root->bottomAnchor()),
        scroll->leadingAnchor().equalTo(root->leadingAnchor()),
        scroll->trailingAnchor().equalTo(root->trailingAnchor()),
        content->topAnchor().equalTo(guide->topAnchor(), kMargin),
        content->bottomAnchor().equalTo(guide->bottomAnchor(), -kMargin),
        content->leadingAnchor().equalTo(guide->leadingAnchor(), kMargin),
        content->trailingAnchor().equalTo(guide->trailingAnchor(), -kMargin),
        content->widthAnchor().equalTo(scroll->frameLayoutGuide()->widthAnchor(), -2 * kMargin),
    });
}

void KitGalleryViewController::showToast()
{
    // Passes no host, so Toast has to find one itself.
    Toast::show(QStringLiteral("Copied to clipboard"));
}

void KitGalleryViewController::openSheet()
{
    auto sheet = BottomSheetController::create(
        QStringLiteral("A bottom sheet"), QStringLiteral("Its height fits what it holds."));
    // The sheet's view is loaded first, because its body stack is filled right after, before
    // presentation.
    sheet->loadViewIfNeeded();
    for (const char* line :
        { "The title, the subtitle and this body scroll together.", "Drag the sheet down to close it." }) {
        sheet->bodyStackView->addArrangedSubview(
            text(QString::fromUtf8(line), 15, FontWeight::Regular, Theme::inkSecondary()));
    }
    sheet->bodyStackView->addArrangedSubview(card());
    present(sheet, Animated::Yes);
}

} // namespace velomi
