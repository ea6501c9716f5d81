#pragma once

#include "platform/controllers/PanGestureRecognizer.h"

namespace velomi {

struct ScreenEdgePanStyle {
    // How far from the leading edge a touch may begin and still count as an edge swipe.
    double edgeWidth = 24;
};

// A pan that starts at the leading edge of its view (the left edge in left-to-right layouts) and
// moves mostly across, towards the trailing side.
class ScreenEdgePanGestureRecognizer : public PanGestureRecognizer {
public:
    static std::shared_ptr<ScreenEdgePanGestureRecognizer> create(const ScreenEdgePanStyle& style = {});

protected:
    explicit ScreenEdgePanGestureRecognizer(const ScreenEdgePanStyle& style);
    bool acceptsStart(Point rootPoint) const override;
    bool acceptsTranslation(Point translation) const override;
    [[nodiscard]] bool isRightToLeft() const;

private:
    ScreenEdgePanStyle m_style;
};

} // namespace velomi
