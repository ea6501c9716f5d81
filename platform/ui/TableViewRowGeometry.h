#pragma once

#include "platform/ui/TableViewIndexPath.h"

#include <optional>
#include <utility>
#include <vector>

namespace velomi {

// Where the rows of a table lie, top to bottom. Every row has a height, either measured or an
// estimate until it is measured; offsets are kept as prefix sums rebuilt lazily after a change.
// Rows are addressed by index path or by their flat index (rows of all sections in order).
class TableViewRowGeometry {
public:
    // Forgets all heights: every row gets `height`, measured when `measured` (a fixed row height).
    void reset(const std::vector<int>& rowsPerSection, double height, bool measured);

    [[nodiscard]] int sectionCount() const { return int(m_sectionStarts.size()); }
    [[nodiscard]] int rowCount(int section) const;
    [[nodiscard]] int totalRowCount() const { return int(m_heights.size()); }
    [[nodiscard]] bool contains(const IndexPath& path) const;

    [[nodiscard]] int flatIndex(const IndexPath& path) const;
    [[nodiscard]] IndexPath indexPath(int flatIndex) const;

    [[nodiscard]] double height(int flatIndex) const { return m_heights[flatIndex]; }
    [[nodiscard]] bool isMeasured(int flatIndex) const { return m_measured[flatIndex]; }
    // Returns whether the height changed.
    bool setMeasuredHeight(int flatIndex, double height);
    // Keeps the heights as estimates to be measured again (the width changed).
    void markAllUnmeasured();
    // Top of a row, counted from the top of the first row.
    [[nodiscard]] double offset(int flatIndex) const;
    [[nodiscard]] double totalHeight() const;

    // The row whose span holds `y`; nothing outside all rows.
    [[nodiscard]] std::optional<int> rowAt(double y) const;
    // Flat indexes [first, last] of the rows meeting [top, bottom); nothing when none does.
    [[nodiscard]] std::optional<std::pair<int, int>> rowsBetween(double top, double bottom) const;

    // Removes rows (any order, duplicates ignored); later rows move up.
    void removeRows(std::vector<IndexPath> paths);

private:
    void rebuildOffsets() const;

    std::vector<int> m_sectionStarts;
    std::vector<double> m_heights;
    std::vector<bool> m_measured;
    mutable std::vector<double> m_offsets; // size = rows + 1
    mutable bool m_offsetsValid = false;
};

} // namespace velomi
