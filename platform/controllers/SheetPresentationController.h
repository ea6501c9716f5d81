#pragma once

#include "platform/controllers/PresentationController.h"
#include "platform/controllers/SheetDetent.h"
#include "platform/graphics/Color.h"

#include <optional>
#include <vector>

namespace velomi {

class GestureRecognizer;
class PanGestureRecognizer;
class TapGestureRecognizer;

struct SheetStyle {
    double defaultCornerRadius = 10;
    // Room left between the top of the safe area and a sheet at its largest.
    double topGap = 10;
    Color dimmingColor = Color(0, 0, 0, 0.3);
    double grabberWidth = 36;
    double grabberHeight = 5;
    double grabberTop = 5;
    Color grabberColor = Color(0.5, 0.5, 0.55, 0.5);
    // A release that would rest below this share of the smallest detent dismisses the sheet.
    double dismissFraction = 0.5;
    // Seconds of release velocity counted into where a dragged sheet comes to rest, so a flick
    // goes further than a slow drag that stops at the same place.
    double projectionTime = 0.15;
    // Above the largest detent a drag moves the sheet this fraction of the finger's way.
    double rubberBand = 0.2;
};

// A page sheet: the presented view rises from the bottom to rest at one of its detents, over a
// dimmed window. The user drags it between detents and down to dismiss it (unless the presented
// controller is modal in presentation); a tap on the dimmed area dismisses it too. The presenter
// stays on screen and gets no appearance callbacks.
class SheetPresentationController : public PresentationController {
public:
    static std::shared_ptr<SheetPresentationController> create(
        const std::shared_ptr<ViewController>& presented, const SheetStyle& style = {});

    // Unset: the toolkit's default radius.
    [[nodiscard]] std::optional<double> preferredCornerRadius() const { return m_cornerRadius; }
    void setPreferredCornerRadius(std::optional<double> radius);
    [[nodiscard]] bool prefersGrabberVisible() const { return m_grabberVisible; }
    void setPrefersGrabberVisible(bool visible);

    // The default is the large detent alone.
    [[nodiscard]] const std::vector<SheetDetent>& detents() const { return m_detents; }
    void setDetents(std::vector<SheetDetent> detents);
    // nullopt rests the sheet at its smallest detent.
    [[nodiscard]] const std::optional<QString>& selectedDetentIdentifier() const { return m_selected; }
    void setSelectedDetentIdentifier(std::optional<QString> identifier);
    // Changes to the detents, the selection or the invalidation made inside `changes` animate.
    void animateChanges(const std::function<void()>& changes);
    // Runs the resolvers again (at once; animated inside animateChanges).
    void invalidateDetents();

    // The tallest detent the container allows now.
    [[nodiscard]] double maximumDetentValue() const;
    // The height at which the sheet rests now (its detent's resolved value), 0 when no detent resolves.
    [[nodiscard]] double restingHeight() const;
    // The identifier of the detent the sheet rests at.
    [[nodiscard]] std::optional<QString> restingDetentIdentifier() const;
    // How many times the detents have been resolved; each resolution asks every resolver once.
    [[nodiscard]] int resolutionCount() const { return m_resolutions; }

protected:
    SheetPresentationController(const std::shared_ptr<ViewController>& presented, const SheetStyle& style);

    void presentationTransitionWillBegin() override;
    void applyPresentedState() override;
    void dismissalTransitionWillBegin() override;
    void applyDismissedState() override;
    void layoutPresentedState() override;
    void dismissalTransitionDidEnd() override;

private:
    struct Resolved {
        QString identifier;
        double height = 0;
    };

    [[nodiscard]] std::vector<Resolved> resolveDetents() const;
    [[nodiscard]] const Resolved* restingDetent(const std::vector<Resolved>& resolved) const;
    void placeSheet(double height);
    void relayout();
    void handlePan(PanGestureRecognizer& pan);
    void endDrag(PanGestureRecognizer& pan);

    SheetStyle m_style;
    std::optional<double> m_cornerRadius;
    bool m_grabberVisible = false;
    std::vector<SheetDetent> m_detents;
    std::optional<QString> m_selected;
    bool m_animatingChanges = false;
    bool m_changedInsideAnimation = false;
    mutable int m_resolutions = 0;
    std::shared_ptr<View> m_dimmingView;
    std::shared_ptr<View> m_grabberView;
    std::shared_ptr<PanGestureRecognizer> m_pan;
    std::shared_ptr<TapGestureRecognizer> m_tap;
    double m_dragStartHeight = 0;
    double m_dragHeight = 0;
    bool m_dragging = false;
};

} // namespace velomi
