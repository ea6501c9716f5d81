#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/ui/View.h"
#include "services/AdSize.h"

#include <memory>

namespace velomi {

class BannerAd;
class Label;
class StandInAdNetwork;

struct BannerViewStyle {
    Color background = Color::fromRgb255(242, 242, 247);
    Color border = Color::fromRgb255(199, 199, 204);
    Color text = Color::fromRgb255(99, 99, 102);
    Font font = Font::system(13, FontWeight::Medium);
    double borderWidth = 1;
};

// The view of a banner advertisement: a plain placeholder marked as a test ad, the size of its
// ad. It owns its BannerAd; the app sets the ad's unit, screen and delegates through banner().
class BannerView : public View {
public:
    static constexpr char kIdentifier[] = "bannerView";
    static constexpr char kPlaceholderIdentifier[] = "bannerView.testAd";

    // The banner's loads ask `network`.
    static std::shared_ptr<BannerView> create(
        AdSize size, std::shared_ptr<StandInAdNetwork> network, const BannerViewStyle& style = {});

    [[nodiscard]] const std::shared_ptr<BannerAd>& banner() const { return m_banner; }
    [[nodiscard]] AdSize adSize() const;
    // Changes the ad's size (its size delegate hears it first) and this view's intrinsic size.
    void setAdSize(AdSize size);

    [[nodiscard]] LayoutSize intrinsicContentSize() const override;

protected:
    BannerView(AdSize size, std::shared_ptr<StandInAdNetwork> network, const BannerViewStyle& style);
    void layoutSubviews() override;

private:
    void refreshPlaceholder();

    BannerViewStyle m_style;
    std::shared_ptr<BannerAd> m_banner;
    std::shared_ptr<Label> m_placeholder;
};

} // namespace velomi
