/*
 * Shows a short confirmation pill at the bottom of a host view, which defaults to the key window:
 * a checkmark and one line of white text on ink. One process-wide ToastCycle holds the state. show
 * hands it a new view together with a presenter that adds, constrains, animates in and announces
 * that view. The cycle's two callbacks remove a toast at once or fade it out and then report done.
 * dismiss, currentToast and pendingDismissal only delegate to that cycle.
 */
#include "kit/Toast.h"

#include "kit/AccessibilityAnnouncer.h"
#include "kit/KitStyle.h"
#include "kit/Theme.h"
#include "kit/ToastCycle.h"
#include "platform/graphics/Layer.h"
#include "platform/host/Application.h"
#include "platform/host/Scene.h"
#include "platform/host/Window.h"
#include "platform/ui/Animator.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace velomi {

namespace {

// Layout and motion values in points, except fontSize.
struct ToastStyle {
    double cornerRadius = 14;
    double iconPointSize = 12;
    double iconLeading = 16;
    double labelGap = 8;
    double labelTrailing = 18;
    double labelVertical = 11;
    double fontSize = 13.5;
    double sideMargin = 22;
    double entranceDrop = 16;
    double defaultBottomInset = 100;
};

const ToastStyle kStyle;

struct ToastState {
    // The first callback removes a toast at once. The second fades its alpha to 0 over the given
    // time and calls done when the animation ends, whether or not it finished.
    ToastCycle<View> cycle { {
        [](const std::shared_ptr<View>& toast) { toast->removeFromSuperview(); },
        [](const std::shared_ptr<View>& toast, double fade, std::function<void()> done) {
            // The fade runs whether or not reduce motion is on.
            View::animate(
                fade, [&toast] { toast->setAlpha(0); }, [done = std::move(done)](bool) { done(); });
        },
    } };
};

ToastState& state()
{
    // One state for the whole process, created on first use, so every show and dismiss goes
    // through the same cycle.
    static ToastState s;
    return s;
}

void present(const std::shared_ptr<View>& toast, View& host, double bottomInset)
{
    host.addSubview(toast);
    // Centred horizontally with its bottom bottomInset above the host's, and at least 22 points
    // from each side, so a long message cannot widen it past the host.
    LayoutConstraint::activate({
        toast->centerXAnchor().equalTo(host.centerXAnchor()),
        toast->bottomAnchor().equalTo(host.bottomAnchor(), -bottomInset),
        toast->leadingAnchor().greaterThanOrEqualTo(host.leadingAnchor(), kStyle.sideMargin),
        toast->trailingAnchor().lessThanOrEqualTo(host.trailingAnchor(), -kStyle.sideMargin),
    });
    // Under reduce motion it appears at once, with no slide.
    if (toast->accessibilitySettings().reduceMotion) {
        toast->setAlpha(1);
        return;
    }
    // Otherwise it starts transparent and 16 points low, then rises into place over the cycle's
    // entrance time.
    toast->setAlpha(0);
    toast->setTransform(AffineTransform::translation(0, kStyle.entranceDrop));
    View::animate(state().cycle.timing().entrance, [&toast] {
        toast->setAlpha(1);
        toast->setTransform(AffineTransform::identity());
    });
}

} // namespace

void Toast::show(const QString& message, std::shared_ptr<View> host)
{
    // With no host given, the key window is used; with neither, nothing is shown.
    if (!host)
        host = keyWindow();
    if (!host)
        return;
    // Read once here and captured by the presenter.
    const double inset = bottomInset(*host);
    state().cycle.show(makeView(message), [&](const std::shared_ptr<View>& toast) {
        present(toast, *host, inset);
        // The message is announced because the pill itself is hidden from accessibility.
        AccessibilityAnnouncer::post(message);
    });
}

std::shared_ptr<View> Toast::makeView(const QString& message)
{
    auto pill = View::create();
    pill->setPinnedToFrame(false);
    pill->setBackgroundColor(Theme::ink());
    pill->layer()->setCornerRadius(kStyle.cornerRadius);
    applyShadow(*pill->layer(), KitStyle::cardShadow());
    // Touches pass through the pill to whatever lies beneath it.
    pill->setUserInteractionEnabled(false);
    // While it fades, what lies beneath is copied back instead of painted again (the frosted tab
    // bar under its shadow would be blurred anew on every frame).
    pill->layer()->setKeepsPictureBelow(true);
    pill->setIsAccessibilityElement(false);

    auto icon = ImageView::create(
        Image::systemNamed(QStringLiteral("checkmark"), { kStyle.iconPointSize, FontWeight::Bold }));
    icon->setTintColor(Color::white());
    icon->setPinnedToFrame(false);
    pill->addSubview(icon);

    auto label = Label::create();
    label->setText(message);
    label->setFont(Theme::font(kStyle.fontSize, FontWeight::Semibold));
    label->setTextColor(Color::white());
    label->setNumberOfLines(1);
    // A message too long for the window gives way before the checkmark does.
    label->setCompressionResistancePriority(kLayoutPriorityDefaultHigh - 1, LayoutAxis::Horizontal);
    label->setPinnedToFrame(false);
    pill->addSubview(label);

    // The pill is sized by its content: icon and label sit at fixed margins, and the label's
    // height plus 11 points above and below sets the pill's height.
    LayoutConstraint::activate({
        icon->leadingAnchor().equalTo(pill->leadingAnchor(), kStyle.iconLeading),
        icon->centerYAnchor().equalTo(pill->centerYAnchor()),
        label->leadingAnchor().equalTo(icon->trailingAnchor(), kStyle.labelGap),
        label->trailingAnchor().equalTo(pill->trailingAnchor(), -kStyle.labelTrailing),
        label->topAnchor().equalTo(pill->topAnchor(), kStyle.labelVertical),
        label->bottomAnchor().equalTo(pill->bottomAnchor(), -kStyle.labelVertical),
    });
    return pill;
}

void Toast::dismiss(const std::shared_ptr<View>& toast)
{
    state().cycle.dismiss(toast);
}

std::shared_ptr<View> Toast::currentToast()
{
    return state().cycle.current();
}

std::shared_ptr<WorkItem> Toast::pendingDismissal()
{
    return state().cycle.pendingDismissal();
}

double Toast::bottomInset(const View& host)
{
    // A host with no overlay inset gets 100 points.
    return host.overlayBottomInset().value_or(kStyle.defaultBottomInset);
}

std::shared_ptr<View> keyWindow()
{
    // Scenes and their windows are searched in order, and the first key window wins; nullptr when
    // there is none.
    for (const auto& scene : Application::shared().connectedScenes()) {
        for (const auto& window : scene->windows()) {
            if (window->isKeyWindow())
                return window;
        }
    }
    return nullptr;
}

} // namespace velomi
