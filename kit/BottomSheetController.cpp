/*
 * Builds the base bottom sheet controller. create constructs it and then configures the sheet
 * presentation, which uses shared_from_this and so runs only after the shared pointer exists.
 * viewDidLoad lays out the grabber, title, subtitle and a scroll view holding the body stack, with
 * gaps taken from BottomSheetHeight. preferredSheetHeight measures the same parts and sums them
 * with those constants, so it matches the layout. In fit-content mode the sheet's custom detent
 * calls back into preferredSheetHeight through a weak reference, and refreshDetents makes the
 * sheet ask again when the content changes.
 */
#include "kit/BottomSheetController.h"

#include "kit/BottomSheetHeight.h"
#include "kit/Theme.h"
#include "platform/controllers/SheetPresentationController.h"
#include "platform/graphics/FontMetrics.h"
#include "platform/graphics/Layer.h"
#include "platform/host/Screen.h"
#include "platform/layout/LayoutGuide.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StackView.h"

#include <limits>

namespace velomi {

namespace {

// Values used only here; the gaps and insets that the height arithmetic also needs live in
// BottomSheetHeight.
struct BottomSheetStyle {
    double cornerRadius = 28;
    double grabberWidth = 42;
    double grabberCornerRadius = 2.5;
    double subtitleFontSize = 13.5;
    double bodySpacing = 10;
};

const BottomSheetStyle kStyle;

} // namespace

std::shared_ptr<BottomSheetController> BottomSheetController::create(
    const QString& title, const std::optional<QString>& subtitle)
{
    std::shared_ptr<BottomSheetController> controller(new BottomSheetController(title, subtitle));
    // configureSheet calls shared_from_this, so it runs here, once the shared pointer owns the
    // controller, not in the constructor.
    controller->configureSheet();
    return controller;
}

BottomSheetController::BottomSheetController(const QString& title, const std::optional<QString>& subtitle)
    : grabView(View::create())
    , titleLabel(Label::create())
    , subtitleLabel(Label::create())
    , scrollView(ScrollView::create())
    , bodyStackView(StackView::create())
    , m_sheetTitle(title)
    , m_sheetSubtitle(subtitle)
{
    setModalPresentationStyle(ModalPresentationStyle::PageSheet);
}

void BottomSheetController::setFitsContentHeight(bool fits)
{
    m_fitsContentHeight = fits;
    // Reapplies the detents at once, switching between the custom detent and medium with large.
    configureSheet();
}

void BottomSheetController::configureSheet()
{
    const auto sheet = sheetPresentationController();
    if (!sheet)
        return;
    sheet->setPreferredCornerRadius(kStyle.cornerRadius);
    sheet->setPrefersGrabberVisible(false); // the sheet draws its own
    if (!fitsContentHeight()) {
        sheet->setDetents({ SheetDetent::medium(), SheetDetent::large() });
        return;
    }
    // A single custom detent without an identifier; the sheet calls the resolver with its maximum
    // height and its width.
    sheet->setDetents({ SheetDetent::custom(std::nullopt,
        [weak = std::weak_ptr<BottomSheetController>(std::static_pointer_cast<BottomSheetController>(
             shared_from_this()))](const SheetDetentResolutionContext& context) -> std::optional<double> {
            const auto self = weak.lock();
            // With a maximum of 800 and a preferred height of 500, the sheet is 500 tall; a
            // preferred height of 750 is capped at 0.86 × 800 = 688.
            return BottomSheetHeight::detent(context.maximumDetentValue,
                self ? std::optional(self->preferredSheetHeight(context.sheetWidth)) : std::nullopt);
        }) });
}

void BottomSheetController::refreshDetents()
{
    if (!fitsContentHeight())
        return;
    const auto sheet = sheetPresentationController();
    if (!sheet)
        return;
    // Invalidating inside animateChanges makes the sheet run the resolver again and animate to the
    // new height.
    sheet->animateChanges([&sheet] { sheet->invalidateDetents(); });
}

double BottomSheetController::preferredSheetHeight(std::optional<double> sheetWidth)
{
    // Forces the view and its labels to be built, so they can be measured even before
    // presentation.
    loadViewIfNeeded();
    // A missing or non-positive width falls back to the view's width; contentWidth falls back
    // further to the screen's width while that is still zero.
    const double width = sheetWidth.value_or(0) > 0 ? *sheetWidth : view()->bounds().width();
    const double contentWidth = BottomSheetHeight::contentWidth(width, Screen::mainBounds().width());
    // Labels are measured at the content width with unlimited height, so multi-line text wraps
    // fully.
    const Size unbounded { contentWidth, std::numeric_limits<double>::max() };
    // A hidden label adds no height, matching preferred, which skips missing heights.
    const std::optional<double> title
        = titleLabel->isHidden() ? std::nullopt : std::optional(titleLabel->sizeThatFits(unbounded).height);
    const std::optional<double> subtitle = subtitleLabel->isHidden()
        ? std::nullopt
        : std::optional(subtitleLabel->sizeThatFits(unbounded).height);
    // The body is sized by its own constraints: the content width is required, and the height is
    // as small as fitting allows.
    const double body = bodyStackView
                            ->systemLayoutSizeFitting(
                                { contentWidth, 0 }, kLayoutPriorityRequired, kLayoutPriorityFittingSizeLevel)
                            .height;
    return BottomSheetHeight::preferred(title, subtitle, body);
}

void BottomSheetController::viewDidLoad()
{
    ViewController::viewDidLoad();
    const auto root = view();
    root->setBackgroundColor(Theme::sheetBackground());

    grabView->setBackgroundColor(Theme::hairline());
    grabView->layer()->setCornerRadius(kStyle.grabberCornerRadius);
    grabView->setPinnedToFrame(false);
    root->addSubview(grabView);

    titleLabel->setText(m_sheetTitle);
    titleLabel->setFont(Theme::sheetTitleFont());
    titleLabel->setTextColor(Theme::ink());
    titleLabel->setAdjustsFontForContentSizeCategory(true, TextStyle::Title3);
    titleLabel->setNumberOfLines(0);
    titleLabel->setAccessibilityTraits(AccessibilityTrait::Header);
    titleLabel->setPinnedToFrame(false);
    root->addSubview(titleLabel);

    // The label is always added; without a subtitle it is hidden but still anchors the scroll
    // view's top, so its gap stays in the layout.
    subtitleLabel->setText(m_sheetSubtitle.value_or(QString()));
    subtitleLabel->setFont(FontMetrics(TextStyle::Footnote).scaledFont(Theme::font(kStyle.subtitleFontSize)));
    subtitleLabel->setTextColor(Theme::textSecondary());
    subtitleLabel->setAdjustsFontForContentSizeCategory(true, TextStyle::Footnote);
    subtitleLabel->setNumberOfLines(0);
    subtitleLabel->setHidden(!m_sheetSubtitle.has_value());
    subtitleLabel->setPinnedToFrame(false);
    root->addSubview(subtitleLabel);

    scrollView->setAlwaysBounceVertical(false);
    scrollView->setShowsVerticalScrollIndicator(false);
    scrollView->setKeyboardDismissMode(KeyboardDismissMode::Interactive);
    scrollView->setPinnedToFrame(false);
    root->addSubview(scrollView);

    bodyStackView->setAxis(LayoutAxis::Vertical);
    bodyStackView->setSpacing(kStyle.bodySpacing);
    bodyStackView->setPinnedToFrame(false);
    scrollView->addSubview(bodyStackView);

    // The body is pinned to the content guide for its scrollable extent and to the frame guide's
    // width, so it can only scroll vertically.
    const auto& content = scrollView->contentLayoutGuide();
    const auto& frame = scrollView->frameLayoutGuide();
    constexpr double side = BottomSheetHeight::kSideInset;
    // Each gap here is the constant that BottomSheetHeight::preferred adds, so the measured height
    // equals the laid-out one; changing a gap in one place requires changing it in the other.
    LayoutConstraint::activate({
        grabView->topAnchor().equalTo(root->topAnchor(), BottomSheetHeight::kGrabberTop),
        grabView->centerXAnchor().equalTo(root->centerXAnchor()),
        grabView->widthAnchor().equalToConstant(kStyle.grabberWidth),
        grabView->heightAnchor().equalToConstant(BottomSheetHeight::kGrabberHeight),
        titleLabel->topAnchor().equalTo(grabView->bottomAnchor(), BottomSheetHeight::kTitleGap),
        titleLabel->leadingAnchor().equalTo(root->leadingAnchor(), side),
        titleLabel->trailingAnchor().equalTo(root->trailingAnchor(), -side),
        subtitleLabel->topAnchor().equalTo(titleLabel->bottomAnchor(), BottomSheetHeight::kSubtitleGap),
        subtitleLabel->leadingAnchor().equalTo(titleLabel->leadingAnchor()),
        subtitleLabel->trailingAnchor().equalTo(titleLabel->trailingAnchor()),
        scrollView->topAnchor().equalTo(subtitleLabel->bottomAnchor(), BottomSheetHeight::kBodyGap),
        scrollView->leadingAnchor().equalTo(root->leadingAnchor()),
        scrollView->trailingAnchor().equalTo(root->trailingAnchor()),
        scrollView->bottomAnchor().equalTo(root->bottomAnchor()),
        bodyStackView->topAnchor().equalTo(content->topAnchor()),
        bodyStackView->bottomAnchor().equalTo(content->bottomAnchor(), -BottomSheetHeight::kBodyBottom),
        bodyStackView->leadingAnchor().equalTo(content->leadingAnchor(), side),
        bodyStackView->trailingAnchor().equalTo(content->trailingAnchor(), -side),
        bodyStackView->widthAnchor().equalTo(frame->widthAnchor(), -2 * side),
    });
}

} // namespace velomi
