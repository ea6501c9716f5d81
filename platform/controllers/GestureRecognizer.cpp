/*
 * Ties recognizers to views through one process-wide table and runs a small state machine fed by
 * touches. Each entry holds the view weakly, its address as a lookup key, and the recognizer
 * strongly. Entries whose view has expired are pruned on attach and on lookup, which releases the
 * table's hold on their recognizers. handleTouch stores the root location and passes each phase to
 * the subclass hooks, which move the state through setState. setState checks the delegate before
 * Began and runs the action on the reported transitions, and reset returns to Possible for the
 * next touch.
 */
#include "platform/controllers/GestureRecognizer.h"

#include "platform/ui/Touch.h"
#include "platform/ui/View.h"

#include <algorithm>

namespace velomi {

namespace {

struct Attachment {
    std::weak_ptr<View> view;
    // Compared by address only and never dereferenced here, so a plain View reference can be
    // looked up. The weak pointer beside it tells whether that address still belongs to a live
    // view.
    const View* key = nullptr;
    std::shared_ptr<GestureRecognizer> recognizer;
};

std::vector<Attachment>& attachments()
{
    // A function-local static, built on first use.
    static std::vector<Attachment> table;
    return table;
}

void pruneDeadViews()
{
    auto& table = attachments();
    table.erase(
        std::remove_if(table.begin(), table.end(), [](const Attachment& a) { return a.view.expired(); }),
        table.end());
}

} // namespace

void GestureRecognizer::attach(
    const std::shared_ptr<View>& view, const std::shared_ptr<GestureRecognizer>& recognizer)
{
    if (!view || !recognizer)
        return;
    // Detaching first removes any earlier entry for this recognizer, so it is listed under one
    // view at most. Attaching it again to the same view moves it to the end of that view's order.
    recognizer->detach();
    pruneDeadViews();
    recognizer->m_view = view;
    attachments().push_back({ view, view.get(), recognizer });
}

void GestureRecognizer::detach()
{
    auto& table = attachments();
    table.erase(std::remove_if(table.begin(), table.end(),
                    [this](const Attachment& a) { return a.recognizer.get() == this; }),
        table.end());
    m_view.reset();
}

std::vector<std::shared_ptr<GestureRecognizer>> GestureRecognizer::recognizers(const View& view)
{
    // Pruning first stops a freed view's address, if a new view reuses it, from matching stale
    // entries.
    pruneDeadViews();
    std::vector<std::shared_ptr<GestureRecognizer>> out;
    for (const auto& a : attachments())
        if (a.key == &view)
            out.push_back(a.recognizer);
    return out;
}

void GestureRecognizer::setEnabled(bool enabled)
{
    // Setting the same value does nothing, so repeated calls do not cancel again.
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    // Disabling during an active gesture cancels it, which runs the action. A recognizer still in
    // Possible keeps its state.
    if (!enabled && (m_state == GestureState::Began || m_state == GestureState::Changed))
        setState(GestureState::Cancelled);
}

void GestureRecognizer::handleTouch(const Touch& touch)
{
    // A disabled recognizer ignores touches completely, including the location update.
    if (!m_enabled)
        return;
    // Kept in root coordinates so location() can convert it to any view later.
    m_rootLocation = touch.rootLocation;
    switch (touch.phase) {
    case TouchPhase::Began:
        touchBegan(touch);
        break;
    case TouchPhase::Moved:
        touchMoved(touch);
        break;
    case TouchPhase::Ended:
        touchEnded(touch);
        break;
    case TouchPhase::Cancelled:
        touchCancelled(touch);
        break;
    }
}

void GestureRecognizer::touchCancelled(const Touch&)
{
    // An active gesture becomes Cancelled and one not yet started becomes Failed. Ended, Cancelled
    // and Failed stay as they are.
    if (m_state == GestureState::Began || m_state == GestureState::Changed)
        setState(GestureState::Cancelled);
    else if (m_state == GestureState::Possible)
        setState(GestureState::Failed);
}

void GestureRecognizer::reset()
{
    // Set directly, not through setState, so a reset neither asks the delegate nor runs the
    // action.
    m_state = GestureState::Possible;
    didReset();
}

Point GestureRecognizer::location(const View* in) const
{
    // Without a view given and without a live attached view, the raw root location is returned
    // unconverted.
    if (!in) {
        auto attached = view();
        if (!attached)
            return m_rootLocation;
        return attached->convertFrom(m_rootLocation, nullptr);
    }
    return in->convertFrom(m_rootLocation, nullptr);
}

void GestureRecognizer::setState(GestureState state)
{
    if (state == GestureState::Began) {
        // A refusing delegate turns Began into Failed with no action call. Without a live
        // delegate, the move is allowed.
        if (auto delegate = m_delegate.lock(); delegate && !delegate->gestureRecognizerShouldBegin(*this)) {
            m_state = GestureState::Failed;
            return;
        }
    }
    m_state = state;
    // Failed and Possible never run the action.
    if (state == GestureState::Failed || state == GestureState::Possible || !m_onAction)
        return;
    // self keeps the recognizer alive while the action runs, even if the action drops the last
    // outside reference. The copy keeps the running function intact if the action calls
    // setOnAction.
    auto self = shared_from_this();
    const auto action = m_onAction;
    action(*this);
}

} // namespace velomi
