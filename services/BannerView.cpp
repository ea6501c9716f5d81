/*
 * Builds a banner view sized to its BannerAd and shows the ad's placeholder text in a centred
 * label. create() makes the view and adds the label as a subview, and the constructor applies the
 * style and sizes the frame. The ad is the one source of size: adSize() and intrinsicContentSize()
 * read it, and setAdSize() changes it, refreshes the label's text and requests a new layout.
 * layoutSubviews() then stretches the label over the bounds.
 */
#include "services/BannerView.h"

#include "platform/graphics/Layer.h"
#include "platform/ui/Label.h"
#include "services/BannerAd.h"

namespace velomi {

std::shared_ptr<BannerView> BannerView::create(
    AdSize size, std::shared_ptr<StandInAdNetwork> network, const BannerViewStyle& style)
{
    // The constructor is protected, so std::make_shared cannot call it and the view is wrapped by
    // hand.
    auto view = std::shared_ptr<BannerView>(new BannerView(size, std::move(network), style));
    view->addSubview(view->m_placeholder);
    return view;
}

BannerView::BannerView(AdSize size, std::shared_ptr<StandInAdNetwork> network, const BannerViewStyle& style)
    : m_style(style)
    , m_banner(BannerAd::create(size, std::move(network)))
    , m_placeholder(Label::create())
{
    setFrame(Rect(0, 0, size.width, size.height));
    setBackgroundColor(m_style.background);
    setClipsToBounds(true);
    setAccessibilityIdentifier(QString::fromLatin1(kIdentifier));
    layer()->setBorderWidth(m_style.borderWidth);
    layer()->setBorderColor(m_style.border);
    m_placeholder->setFont(m_style.font);
    m_placeholder->setTextColor(m_style.text);
    m_placeholder->setTextAlignment(TextAlignment::Center);
    m_placeholder->setAccessibilityIdentifier(QString::fromLatin1(kPlaceholderIdentifier));
    refreshPlaceholder();
}

AdSize BannerView::adSize() const
{
    return m_banner->adSize();
}

void BannerView::setAdSize(AdSize size)
{
    if (size == m_banner->adSize())
        return;
    m_banner->setAdSize(size);
    refreshPlaceholder();
    // The intrinsic size is read from the ad, so it must be invalidated after the ad changes or
    // layout keeps the old size.
    invalidateIntrinsicContentSize();
    setNeedsLayout();
}

LayoutSize BannerView::intrinsicContentSize() const
{
    const AdSize size = m_banner->adSize();
    return { size.width, size.height };
}

void BannerView::layoutSubviews()
{
    View::layoutSubviews();
    // The label covers the whole banner, so its centre alignment places the text in the middle of
    // the ad's area.
    m_placeholder->setFrame(bounds());
}

void BannerView::refreshPlaceholder()
{
    m_placeholder->setText(m_banner->placeholderText());
}

} // namespace velomi
