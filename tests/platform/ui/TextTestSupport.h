/*
 * Test helpers for text controls: Screen sets up a white phone-sized root view, feeds synthetic
 * touches through a TouchDispatcher on a clock that it moves forward itself, sends key presses to
 * the focused responder through KeyboardFocus, and renders the root offscreen. recordEvents logs a
 * control's editing events under short names. tap, drag and render lay out the root first, so hit
 * testing and drawing see current frames.
 */
#pragma once

#include "platform/graphics/Renderer.h"
#include "platform/ui/Control.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/View.h"

#include <QImage>
#include <QKeyEvent>
#include <memory>
#include <vector>

namespace velomi::testing_text {

// A window-sized root with a touch dispatcher, keys through the focus and offscreen rendering.
struct Screen {
    // The default size is 390×844 points.
    static std::unique_ptr<Screen> create(Size size = { 390, 844 })
    {
        auto screen = std::make_unique<Screen>();
        screen->size = size;
        screen->root = View::create();
        screen->root->setFrame({ 0, 0, size.width, size.height });
        screen->root->setBackgroundColor(Color::white());
        screen->dispatcher = std::make_unique<TouchDispatcher>(screen->root);
        return screen;
    }

    // The tap count is passed as given rather than worked out from timing, so a double tap is two
    // calls with counts 1 and 2. Each tap lasts 0.05 s and is followed by 0.5 s, so times keep
    // increasing.
    void tap(Point location, int tapCount = 1)
    {
        root->layoutIfNeeded();
        dispatcher->touchBegan(location, time, 0, tapCount);
        time += 0.05;
        dispatcher->touchEnded(location, time);
        time += 0.5;
    }

    // With the defaults there are 8 moves, 0.0375 s apart; at i == steps, k is 1, so the last move
    // lands exactly on `to` before the touch ends there.
    void drag(Point from, Point to, int steps = 8, double duration = 0.3)
    {
        root->layoutIfNeeded();
        dispatcher->touchBegan(from, time);
        for (int i = 1; i <= steps; ++i) {
            time += duration / steps;
            const double k = double(i) / steps;
            dispatcher->touchMoved({ from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k }, time);
        }
        dispatcher->touchEnded(to, time);
        time += 0.5;
    }

    // Returns whatever deliverKeyPress reports for the press.
    bool press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
    {
        const QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        return KeyboardFocus::deliverKeyPress(event);
    }

    // One press per UTF-16 code unit, each with Key_unknown and the character as its text.
    void type(const QString& text)
    {
        for (QChar c : text)
            press(Qt::Key_unknown, Qt::NoModifier, QString(c));
    }

    // Renders at scale 2 by default, onto white.
    QImage render(double scale = 2)
    {
        root->layoutIfNeeded();
        return renderer.renderToImage(*root->layer(), size, scale, Color::white());
    }

    Size size;
    std::shared_ptr<View> root;
    std::unique_ptr<TouchDispatcher> dispatcher;
    Renderer renderer;
    // Starts at 1 and only moves forward.
    double time = 1;
};

// Records the editing events of a control by short names.
inline std::shared_ptr<std::vector<QString>> recordEvents(Control& control)
{
    // The caller owns the list; the actions hold only weak pointers, so once the list is dropped
    // later events are ignored.
    auto events = std::make_shared<std::vector<QString>>();
    const std::pair<ControlEvent, const char*> names[] = {
        { ControlEvent::EditingDidBegin, "didBegin" },
        { ControlEvent::EditingChanged, "changed" },
        { ControlEvent::EditingDidEnd, "didEnd" },
        { ControlEvent::ValueChanged, "valueChanged" },
    };
    for (const auto& [event, name] : names) {
        // `name` is copied by an init-capture because structured bindings cannot be captured
        // directly before C++20.
        control.addAction(event, [weak = std::weak_ptr(events), name = name] {
            if (auto list = weak.lock())
                list->push_back(QString::fromLatin1(name));
        });
    }
    return events;
}

} // namespace velomi::testing_text
