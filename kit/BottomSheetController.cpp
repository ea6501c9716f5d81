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

struct BottomSheetStyle {
    double cornerRadius = 28;
    double grabberWidth = 42;
    double grabberCornerRadius = 2.5;
    double subtitleFontSize = 13.5;
    double bodySpacing = 10;
};

const BottomSheetStyle kStyle;

bool s_fitsContentHeight = true;

} // namespace

std::shared_ptr<BottomSheetController> BottomSheetController::create(
    const QString& title, const std::optional<QString>& subtitle)
{
    std::shared_ptr<BottomSheetController> controller(new BottomSheetController(title, subtitle));
    controller->configureSheet();
    return controller;
}

BottomSheetController::BottomSheetController(const QString& title, const std::optional<QString>& subtitle)
    : m_sheetTitle(title)
    , m_sheetSubtitle(subtitle)
    , m_grabView(View::create())
    , m_titleLabel(Label::create())
    , m_subtitleLabel(Label::create())
    , m_scrollView(ScrollView::create())
    , m_bodyStackView(StackView::create())
{
    setModalPresentationStyle(ModalPresentationStyle::PageSheet);
}

bool BottomSheetController::fitsContentHeight()
{
    return s_fitsContentHeight;
}

void BottomSheetController::setFitsContentHeight(bool fits)
{
    s_fitsContentHeight = fits;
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
    sheet->setDetents({ SheetDetent::custom(std::nullopt,
        [weak = std::weak_ptr<BottomSheetController>(std::static_pointer_cast<BottomSheetController>(
             shared_from_this()))](const SheetDetentResolutionContext& context) -> std::optional<double> {
            const auto self = weak.lock();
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
    sheet->animateChanges([&sheet] { sheet->invalidateDetents(); });
}

double BottomSheetController::preferredSheetHeight(std::optional<double> sheetWidth)
{
    loadViewIfNeeded();
    const double width = sheetWidth.value_or(0) > 0 ? *sheetWidth : view()->bounds().width();
    const double contentWidth = BottomSheetHeight::contentWidth(width, Screen::mainBounds().width());
    const Size unbounded { contentWidth, std::numeric_limits<double>::max() };
    const std::optional<double> title = m_titleLabel->isHidden()
        ? std::nullopt
        : std::optional(m_titleLabel->sizeThatFits(unbounded).height);
    const std::optional<double> subtitle = m_subtitleLabel->isHidden()
        ? std::nullopt
        : std::optional(m_subtitleLabel->sizeThatFits(unbounded).height);
    const double body = m_bodyStackView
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

    m_grabView->setBackgroundColor(Theme::hairline());
    m_grabView->layer()->setCornerRadius(kStyle.grabberCornerRadius);
    m_grabView->setPinnedToFrame(false);
    root->addSubview(m_grabView);

    m_titleLabel->setText(m_sheetTitle);
    m_titleLabel->setFont(Theme::sheetTitleFont());
    m_titleLabel->setTextColor(Theme::ink());
    m_titleLabel->setAdjustsFontForContentSizeCategory(true, TextStyle::Title3);
    m_titleLabel->setNumberOfLines(0);
    m_titleLabel->setAccessibilityTraits(AccessibilityTrait::Header);
    m_titleLabel->setPinnedToFrame(false);
    root->addSubview(m_titleLabel);

    m_subtitleLabel->setText(m_sheetSubtitle.value_or(QString()));
    m_subtitleLabel->setFont(
        FontMetrics(TextStyle::Footnote).scaledFont(Theme::font(kStyle.subtitleFontSize)));
    m_subtitleLabel->setTextColor(Theme::textSecondary());
    m_subtitleLabel->setAdjustsFontForContentSizeCategory(true, TextStyle::Footnote);
    m_subtitleLabel->setNumberOfLines(0);
    m_subtitleLabel->setHidden(!m_sheetSubtitle.has_value());
    m_subtitleLabel->setPinnedToFrame(false);
    root->addSubview(m_subtitleLabel);

    m_scrollView->setAlwaysBounceVertical(false);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setKeyboardDismissMode(KeyboardDismissMode::Interactive);
    m_scrollView->setPinnedToFrame(false);
    root->addSubview(m_scrollView);

    m_bodyStackView->setAxis(LayoutAxis::Vertical);
    m_bodyStackView->setSpacing(kStyle.bodySpacing);
    m_bodyStackView->setPinnedToFrame(false);
    m_scrollView->addSubview(m_bodyStackView);

    const auto& content = m_scrollView->contentLayoutGuide();
    const auto& frame = m_scrollView->frameLayoutGuide();
    constexpr double side = BottomSheetHeight::kSideInset;
    LayoutConstraint::activate({
        m_grabView->topAnchor().equalTo(root->topAnchor(), BottomSheetHeight::kGrabberTop),
        m_grabView->centerXAnchor().equalTo(root->centerXAnchor()),
        m_grabView->widthAnchor().equalToConstant(kStyle.grabberWidth),
        m_grabView->heightAnchor().equalToConstant(BottomSheetHeight::kGrabberHeight),
        m_titleLabel->topAnchor().equalTo(m_grabView->bottomAnchor(), BottomSheetHeight::kTitleGap),
        m_titleLabel->leadingAnchor().equalTo(root->leadingAnchor(), side),
        m_titleLabel->trailingAnchor().equalTo(root->trailingAnchor(), -side),
        m_subtitleLabel->topAnchor().equalTo(m_titleLabel->bottomAnchor(), BottomSheetHeight::kSubtitleGap),
        m_subtitleLabel->leadingAnchor().equalTo(m_titleLabel->leadingAnchor()),
        m_subtitleLabel->trailingAnchor().equalTo(m_titleLabel->trailingAnchor()),
        m_scrollView->topAnchor().equalTo(m_subtitleLabel->bottomAnchor(), BottomSheetHeight::kBodyGap),
        m_scrollView->leadingAnchor().equalTo(root->leadingAnchor()),
        m_scrollView->trailingAnchor().equalTo(root->trailingAnchor()),
        m_scrollView->bottomAnchor().equalTo(root->bottomAnchor()),
        m_bodyStackView->topAnchor().equalTo(content->topAnchor()),
        m_bodyStackView->bottomAnchor().equalTo(content->bottomAnchor(), -BottomSheetHeight::kBodyBottom),
        m_bodyStackView->leadingAnchor().equalTo(content->leadingAnchor(), side),
        m_bodyStackView->trailingAnchor().equalTo(content->trailingAnchor(), -side),
        m_bodyStackView->widthAnchor().equalTo(frame->widthAnchor(), -2 * side),
    });
}

} // namespace velomi
