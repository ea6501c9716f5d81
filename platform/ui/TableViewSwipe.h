#pragma once

#include "platform/ui/Animated.h"
#include "platform/ui/SwipeActionButton.h"
#include "platform/ui/SwipeActionTracker.h"
#include "platform/ui/SwipeActionsConfiguration.h"

#include <memory>
#include <optional>
#include <vector>

namespace velomi {

class TableView;
class TableViewCell;
class View;

// The swipe of one table row: follows the drag, shows the row's action buttons in the space the
// content leaves, settles open or closed, runs an action when its button is tapped (or on a full
// swipe) and closes the row when the action's completion says so. Owned by its table.
class TableViewSwipe {
public:
    explicit TableViewSwipe(TableView& table);
    ~TableViewSwipe();

    [[nodiscard]] bool isTracking() const { return m_tracking; }
    // True from the start of a swipe until the row is closed again.
    [[nodiscard]] bool isActive() const { return m_row.has_value(); }
    [[nodiscard]] std::optional<int> row() const { return m_row; }
    [[nodiscard]] const std::shared_ptr<View>& container() const { return m_container; }

    void begin(
        int flatRow, const std::shared_ptr<TableViewCell>& cell, SwipeActionsConfiguration configuration);
    // `travel`: points the finger moved towards the leading edge since the drag began.
    void track(double travel, double time);
    void end();
    void close(Animated animated);
    // Settles a begun swipe open at once, as a drag released past the middle does.
    void open();
    // Drops the swipe at once (reload, or its row deleted).
    void reset();
    // Row indexes moved (deletions above it); nothing: the row is gone.
    void rowMoved(std::optional<int> newRow);
    // Keeps the buttons in place after the table laid the row out again.
    void layout();

private:
    void setReveal(double reveal);
    void animateReveal(double reveal, std::function<void()> completion);
    void perform(std::size_t index);

    TableView& m_table;
    std::optional<int> m_row;
    std::weak_ptr<TableViewCell> m_cell;
    std::shared_ptr<View> m_container;
    std::vector<std::shared_ptr<SwipeActionButton>> m_buttons;
    SwipeActionsConfiguration m_configuration;
    std::optional<SwipeActionTracker> m_tracker;
    bool m_tracking = false;
    double m_reveal = 0;
    double m_startReveal = 0;
    double m_lastTravel = 0;
    double m_lastTime = 0;
    double m_velocity = 0;
    // Stale completions and animations check it against the swipe they belong to.
    int m_generation = 0;
};

} // namespace velomi
