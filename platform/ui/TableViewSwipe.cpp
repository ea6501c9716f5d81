/*
 * Drives the swipe-to-reveal actions of one table row. begin attaches a clipping container of
 * action buttons to the cell and a SwipeActionTracker sized to their summed width. track turns
 * drag travel and time into a reveal through the tracker, and end asks the tracker whether to
 * settle open, closed or as a full swipe. setReveal shifts the cell content and lays the container
 * and buttons into the uncovered strip. Deferred work (button taps, animation completions, action
 * completions) holds a weak reference to the table plus a generation number, and runs only while
 * m_generation, bumped by begin, close and reset, still matches.
 */
#include "platform/ui/TableViewSwipe.h"

#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace velomi {

TableViewSwipe::TableViewSwipe(TableView& table)
    : m_table(table)
{
}

TableViewSwipe::~TableViewSwipe() = default;

void TableViewSwipe::begin(
    int flatRow, const std::shared_ptr<TableViewCell>& cell, SwipeActionsConfiguration configuration)
{
    // A swipe on another row first drops the old one, so only one row shows buttons at a time.
    if (m_row && *m_row != flatRow)
        reset();
    // Invalidates closures of the previous phase: a close animation still running on this row will
    // not reset the swipe that begins now.
    ++m_generation;
    // Grabbing again the row that is already open, with the same cell object, continues from its
    // current reveal instead of rebuilding; after reset() m_row is empty, so this is false.
    const bool sameRow = m_row == flatRow && m_cell.lock() == cell;
    m_row = flatRow;
    m_cell = cell;
    m_tracking = true;
    // For example, a row left open at 120 points starts the new drag at 120, so the buttons do not
    // jump.
    m_startReveal = sameRow ? m_reveal : 0;
    m_lastTravel = 0;
    m_lastTime = 0;
    m_velocity = 0;
    // The passed configuration is used only when rebuilding; on the same row the one already shown
    // is kept.
    if (!sameRow || !m_container) {
        m_configuration = std::move(configuration);
        m_container = View::create();
        m_container->setClipsToBounds(true);
        m_buttons.clear();
        double width = 0;
        for (std::size_t i = 0; i < m_configuration.actions.size(); ++i) {
            auto button = SwipeActionButton::create(m_configuration.actions[i]);
            width += button->preferredWidth();
            m_container->addSubview(button);
            m_buttons.push_back(button);
        }
        cell->addSubview(m_container);
        // The tracker gets the buttons' total preferred width, the cell width, the full-swipe flag
        // and the table's swipe metrics.
        m_tracker.emplace(width, cell->bounds().width(), m_configuration.performsFirstActionWithFullSwipe,
            m_table.m_metrics.swipe);
    }
    // Taps are bound to this generation, so a tap on a button of a swipe that has ended does nothing.
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        // Actions are cleared before rebinding, so a button never carries a handler of an earlier
        // generation as well.
        m_buttons[i]->removeAllActions();
        m_buttons[i]->addAction(
            ControlEvent::TouchUpInside, [table = m_table.weakAs<TableView>(), i, generation = m_generation] {
                auto self = table.lock();
                if (!self || self->m_swipe->m_generation != generation)
                    return;
                self->m_swipe->perform(i);
            });
    }
}

void TableViewSwipe::track(double travel, double time)
{
    if (!m_tracking || !m_tracker)
        return;
    // Velocity comes from the last two samples only; the first sample (m_lastTime 0) just records.
    // For example, travel 40 at time 0.10, then 70 at 0.15, gives (70 - 40) / 0.05 = 600 per time
    // unit.
    if (time > m_lastTime && m_lastTime > 0)
        m_velocity = (travel - m_lastTravel) / (time - m_lastTime);
    m_lastTravel = travel;
    m_lastTime = time;
    setReveal(m_tracker->reveal(m_startReveal, travel));
    // Lays the cell out now, so the content follows the finger during the drag.
    if (auto cell = m_cell.lock())
        cell->layoutIfNeeded();
}

void TableViewSwipe::end()
{
    if (!m_tracking || !m_tracker)
        return;
    m_tracking = false;
    const auto outcome = m_tracker->outcome(m_reveal, m_velocity);
    const double target = m_tracker->restingReveal(outcome);
    // Close goes through close(), which bumps the generation and resets once the row has slid
    // shut.
    if (outcome == SwipeActionTracker::Outcome::Close) {
        close(Animated::Yes);
        return;
    }
    // If a new begin() or close() happens during the settle animation, the generation differs and
    // a full swipe no longer performs the first action.
    const int generation = m_generation;
    animateReveal(target, [table = m_table.weakAs<TableView>(), generation, outcome] {
        auto self = table.lock();
        if (!self || self->m_swipe->m_generation != generation)
            return;
        if (outcome == SwipeActionTracker::Outcome::FullSwipe)
            self->m_swipe->perform(0);
    });
}

// Unlike close(), this keeps the generation, so taps bound by begin() stay live.
void TableViewSwipe::open()
{
    if (!m_tracker)
        return;
    m_tracking = false;
    animateReveal(m_tracker->restingReveal(SwipeActionTracker::Outcome::Open), [] {});
}

void TableViewSwipe::close(Animated animated)
{
    if (!m_row)
        return;
    m_tracking = false;
    // Taps and completions of the swipe being closed become stale; the new value is captured so
    // that only this close's animation may reset afterwards.
    const int generation = ++m_generation;
    if (animated == Animated::No) {
        reset();
        return;
    }
    // Slides the row shut, then resets unless another begin or close came in meanwhile.
    animateReveal(0, [table = m_table.weakAs<TableView>(), generation] {
        auto self = table.lock();
        if (self && self->m_swipe->m_generation == generation)
            self->m_swipe->reset();
    });
}

void TableViewSwipe::reset()
{
    // Bumped here too, so an immediate reset (reload, deleted row) also disarms pending closures.
    ++m_generation;
    if (m_container)
        m_container->removeFromSuperview();
    if (auto cell = m_cell.lock())
        cell->setSwipeOffset(0);
    m_container.reset();
    m_buttons.clear();
    m_configuration = {};
    m_tracker.reset();
    m_row.reset();
    m_cell.reset();
    m_tracking = false;
    m_reveal = 0;
}

// Only the index changes; cell, container and buttons stay as they are.
void TableViewSwipe::rowMoved(std::optional<int> newRow)
{
    if (!m_row)
        return;
    if (!newRow) {
        reset();
        return;
    }
    m_row = newRow;
}

void TableViewSwipe::layout()
{
    // Reapplies the current reveal, as the cell's bounds may have changed.
    if (m_row)
        setReveal(m_reveal);
}

void TableViewSwipe::setReveal(double reveal)
{
    auto cell = m_cell.lock();
    // Without a cell or a container nothing moves and m_reveal keeps its old value.
    if (!cell || !m_container)
        return;
    m_reveal = reveal;
    cell->setSwipeOffset(reveal);
    const Rect b = cell->bounds();
    const bool rtl = cell->effectiveUserInterfaceLayoutDirection() == LayoutDirection::RightToLeft;
    // Left to right, the strip sits at the trailing edge: with a cell 320 wide at x 0 and reveal
    // 80 its frame is x 240, width 80; right to left it starts at minX.
    m_container->setFrame({ rtl ? b.minX() : b.maxX() - reveal, b.minY(), reveal, b.height() });
    // The buttons share the revealed space in proportion to their widths, the first outermost.
    const double total = m_tracker ? m_tracker->buttonsWidth() : 0;
    // For example, buttons 60 and 90 wide (total 150) at reveal 75 give scale 0.5; left to right
    // the first takes x 45 to 75 and the second 0 to 45. Past the buttons' width the scale exceeds
    // 1 and they widen.
    const double scale = total > 0 ? reveal / total : 0;
    double edge = rtl ? 0 : reveal;
    for (const auto& button : m_buttons) {
        const double width = button->preferredWidth() * scale;
        if (rtl) {
            button->setFrame({ edge, 0, width, b.height() });
            edge += width;
        } else {
            edge -= width;
            button->setFrame({ edge, 0, width, b.height() });
        }
    }
}

void TableViewSwipe::animateReveal(double reveal, std::function<void()> completion)
{
    auto cell = m_cell.lock();
    // Without a cell the completion runs at once, so a close still ends in reset().
    if (!cell) {
        if (completion)
            completion();
        return;
    }
    View::animate(
        m_table.m_metrics.swipeAnimationDuration,
        [this, reveal, cell] {
            setReveal(reveal);
            cell->layoutIfNeeded();
        },
        [completion = std::move(completion)](bool) {
            if (completion)
                completion();
        });
}

void TableViewSwipe::perform(std::size_t index)
{
    // The index must be valid for both lists, which begin() fills in step.
    if (index >= m_configuration.actions.size() || index >= m_buttons.size())
        return;
    auto table = m_table.sharedAs<TableView>();
    // A copy, so the handler keeps a valid action even if reset() clears m_configuration while it
    // runs.
    const SwipeAction action = m_configuration.actions[index];
    const auto button = m_buttons[index];
    const int generation = m_generation;
    // The success flag is ignored: whatever the handler reports, the row closes, unless the swipe
    // moved on in the meantime.
    SwipeAction::Completion completion = [weak = std::weak_ptr<TableView>(table), generation](bool) {
        auto self = weak.lock();
        // Performed or not, the row closes; a row the action deleted has closed already.
        if (self && self->m_swipe->m_generation == generation)
            self->m_swipe->close(Animated::Yes);
    };
    // With no handler the row closes at once.
    if (const auto handler = action.handler())
        handler(action, *button, std::move(completion));
    else
        completion(false);
}

} // namespace velomi
