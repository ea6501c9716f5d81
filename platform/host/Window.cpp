/*
 * Holds the root of one scene's view tree and the objects that paint it. create() wires the frame,
 * focus and text-size callbacks through weak pointers, so each one does nothing once the window is
 * gone, and adds a hidden focus-ring layer above the tree. When the window is visible, changing
 * the root controller runs appearance transitions; otherwise makeKeyAndVisible() runs them later.
 * Frame requests set a flag that the host clears after painting and that also ask the host window,
 * if there is one, for a frame.
 */
#include "platform/host/Window.h"

#include "platform/controllers/PresentationContainerView.h"
#include "platform/controllers/PresentationController.h"
#include "platform/controllers/ViewController.h"
#include "platform/graphics/DamageTracker.h"
#include "platform/graphics/FontMetrics.h"
#include "platform/graphics/Layer.h"
#include "platform/graphics/Renderer.h"
#include "platform/host/Application.h"
#include "platform/host/HostWindow.h"
#include "platform/host/Scene.h"
#include "platform/ui/KeyboardFocus.h"

#include <QPainter>
#include <cmath>

namespace velomi {

std::shared_ptr<Window> Window::create(const std::shared_ptr<Scene>& scene, const WindowStyle& style)
{
    // The constructor is protected, so windows come only from create(), which needs the shared_ptr
    // in place before it can hand out weak pointers.
    auto window = std::shared_ptr<Window>(new Window(scene, style));
    window->setOnNeedsFrame([weak = std::weak_ptr<Window>(window)] {
        if (auto self = weak.lock())
            self->requestHostFrame();
    });
    // The ring is a layer of the tree, above everything, so it is painted (and repainted) as any
    // other layer is.
    window->m_focusRing = Layer::create();
    window->m_focusRing->setName(QStringLiteral("focusRing"));
    window->m_focusRing->setBorderWidth(style.focusRingWidth);
    window->m_focusRing->setBorderColor(style.focusRingColor);
    window->m_focusRing->setHidden(true);
    window->addOverlayLayer(window->m_focusRing);
    // Editing that began or ended moves the window's focus with it.
    window->m_focusObservation = KeyboardFocus::observeChanges([weak = std::weak_ptr<Window>(window)] {
        if (auto self = weak.lock())
            self->refreshFocus();
    });
    window->m_textSizeObservation
        = window->accessibilitySettings().textSize.observe([weak = std::weak_ptr<Window>(window)] {
              if (auto self = weak.lock())
                  self->notifyContentSizeCategoryChanged();
          });
    // The scene learns of the window only after the ring and the observers are in place.
    if (scene)
        scene->addWindow(window);
    return window;
}

// m_renderer is declared before m_damage, so the damage tracker is built from an existing
// renderer. The safe-area insets and accessibility settings come from the application's context at
// creation time.
Window::Window(const std::shared_ptr<Scene>& scene, const WindowStyle& style)
    : m_style(style)
    , m_scene(scene)
    , m_renderer(std::make_unique<Renderer>(RendererStyle {}, Application::shared().context().pictures))
    , m_damage(std::make_unique<DamageTracker>(*m_renderer))
{
    setFrame(Rect(Point {}, style.defaultSize));
    setBackgroundColor(style.background);
    setRootSafeAreaInsets(Application::shared().defaultSafeAreaInsets());
    setAccessibilitySettings(Application::shared().context().accessibility);
}

Window::~Window()
{
    // The host window may still be on screen; take it down before the tree it paints.
    m_host.reset();
}

void Window::setRootViewController(const std::shared_ptr<ViewController>& controller)
{
    if (m_root == controller)
        return;
    auto old = m_root;
    // Appearance calls are made only when the window is visible and an old root exists. The old
    // root begins disappearing before its view leaves, and ends only after the new view is in.
    const bool appeared = m_visible && old;
    if (appeared)
        old->beginAppearanceTransition(false, Animated::No);
    if (old)
        if (auto v = old->viewIfLoaded())
            v->removeFromSuperview();
    m_root = controller;
    if (m_root) {
        auto v = m_root->view();
        // Index 0 keeps the root's view below the presentation containers and overlay views.
        insertSubview(v, 0);
        v->setFrame(bounds());
    }
    if (appeared)
        old->endAppearanceTransition();
    if (m_visible && m_root) {
        layoutIfNeeded();
        m_root->beginAppearanceTransition(true, Animated::No);
        m_root->endAppearanceTransition();
    }
}

void Window::makeKeyAndVisible()
{
    // Every call makes this the key window, but the showing and the root's appearance happen only
    // on the first call.
    auto self = std::static_pointer_cast<Window>(shared_from_this());
    Application::shared().setKeyWindow(self);
    if (m_visible)
        return;
    m_visible = true;
    // A host window is created only when the application enables host windows, as UITestDriver
    // does.
    if (Application::shared().hostWindowsEnabled() && !m_host) {
        m_host = std::make_unique<HostWindow>(self);
        m_host->show();
    }
    layoutIfNeeded();
    if (m_root) {
        m_root->beginAppearanceTransition(true, Animated::No);
        layoutIfNeeded();
        m_root->endAppearanceTransition();
    }
    requestHostFrame();
}

bool Window::isKeyWindow() const
{
    return Application::shared().keyWindow().get() == this;
}

void Window::resize(Size size)
{
    // The same size does nothing; a new size keeps the origin and waits for the next layout.
    if (bounds().size == size)
        return;
    setFrame(Rect(frame().origin, size));
    setNeedsLayout();
}

void Window::layoutSubviews()
{
    View::layoutSubviews();
    // Only the root's view and the presentation containers cover the window; anything else added
    // to it (a toast, an overlay) keeps the frame its owner gives it.
    auto rootView = m_root ? m_root->viewIfLoaded() : nullptr;
    for (const auto& sub : subviews())
        if (sub == rootView || std::dynamic_pointer_cast<PresentationContainerView>(sub))
            sub->setFrame(bounds());
}

// Follows the presented chain to its end; nullptr when there is no root.
std::shared_ptr<ViewController> Window::topViewController() const
{
    auto top = m_root;
    while (top) {
        auto presented = top->presentedViewController();
        if (!presented)
            break;
        top = presented;
    }
    return top;
}

StatusBarStyle Window::statusBarStyle() const
{
    auto controller = topViewController();
    if (!controller)
        return StatusBarStyle::Default;
    while (auto child = controller->childForStatusBarStyle())
        controller = child;
    return controller->preferredStatusBarStyle();
}

bool Window::handleEscape()
{
    auto top = topViewController();
    // With nothing presented, Escape is not used here; otherwise the presentation controller
    // decides whether it dismisses.
    if (!top || top == m_root)
        return false;
    auto presentation = top->presentationController();
    return presentation && presentation->dismissByEscape();
}

QImage Window::renderImage(double devicePixelRatio)
{
    layoutIfNeeded();
    refreshFocus();
    return m_renderer->renderToImage(*layer(), bounds().size, devicePixelRatio, m_style.background);
}

void Window::render(QPainter& painter)
{
    // The window's own layer fills the background.
    m_renderer->render(*layer(), painter,
        m_damage->isCurrent(*layer()) ? Renderer::Damage::Tracked : Renderer::Damage::Untracked);
}

QRegion Window::takeDamage(double devicePixelRatio)
{
    layoutIfNeeded();
    const Size size = bounds().size;
    // The pixel size rounds up: 391 × 844 points at a ratio of 1.5 gives 587 × 1266 device pixels.
    const QRect pixels(
        0, 0, int(std::ceil(size.width * devicePixelRatio)), int(std::ceil(size.height * devicePixelRatio)));
    return m_damage->collect(*layer(), devicePixelRatio, pixels);
}

void Window::invalidateDamage()
{
    m_damage->invalidate();
}

void Window::requestHostFrame()
{
    // The flag is set even without a host window, so needsFrame() still reports it;
    // frameDidRender() clears it.
    m_needsFrame = true;
    if (m_host)
        m_host->scheduleFrame();
}

void Window::close()
{
    if (m_host)
        m_host->close();
}

} // namespace velomi
