/*
 * Stores row heights in one flat vector across all sections, with m_sectionStarts holding each
 * section's first flat index. Row tops are derived as prefix sums in m_offsets. Calls that change
 * heights or remove rows only clear m_offsetsValid; offset, totalHeight, rowAt and rowsBetween
 * rebuild the sums when they need them, so several changes cost a single rebuild. Lookups by
 * position use binary search over the offsets.
 */
#include "platform/ui/TableViewRowGeometry.h"

#include <algorithm>

namespace velomi {

void TableViewRowGeometry::reset(const std::vector<int>& rowsPerSection, double height, bool measured)
{
    m_sectionStarts.clear();
    int total = 0;
    for (int rows : rowsPerSection) {
        m_sectionStarts.push_back(total);
        // Negative counts become empty sections. Example: counts {2, 0, 3} give starts {0, 2, 2}
        // and 5 rows.
        total += std::max(0, rows);
    }
    m_heights.assign(total, std::max(0.0, height));
    m_measured.assign(total, measured);
    m_offsetsValid = false;
}

int TableViewRowGeometry::rowCount(int section) const
{
    if (section < 0 || section >= sectionCount())
        return 0;
    // The last section ends at the total row count.
    const int end = section + 1 < sectionCount() ? m_sectionStarts[section + 1] : totalRowCount();
    return end - m_sectionStarts[section];
}

bool TableViewRowGeometry::contains(const IndexPath& path) const
{
    return path.row >= 0 && path.row < rowCount(path.section);
}

int TableViewRowGeometry::flatIndex(const IndexPath& path) const
{
    // No range check is made; the path must be one that contains() accepts.
    return m_sectionStarts[path.section] + path.row;
}

IndexPath TableViewRowGeometry::indexPath(int flatIndex) const
{
    const auto after = std::upper_bound(m_sectionStarts.begin(), m_sectionStarts.end(), flatIndex);
    // Empty sections share their start with the next one; the last section with that start wins.
    const int section = int(after - m_sectionStarts.begin()) - 1;
    return { section, flatIndex - m_sectionStarts[section] };
}

bool TableViewRowGeometry::setMeasuredHeight(int flatIndex, double height)
{
    height = std::max(0.0, height);
    // The row is marked measured even when its height is unchanged, so it is not measured again.
    m_measured[flatIndex] = true;
    if (m_heights[flatIndex] == height)
        return false;
    m_heights[flatIndex] = height;
    m_offsetsValid = false;
    return true;
}

void TableViewRowGeometry::markAllUnmeasured()
{
    m_measured.assign(m_measured.size(), false);
}

void TableViewRowGeometry::rebuildOffsets() const
{
    if (m_offsetsValid)
        return;
    // One extra slot holds the total height. Example: heights {10, 20} give offsets {0, 10, 30}.
    m_offsets.resize(m_heights.size() + 1);
    double y = 0;
    for (std::size_t i = 0; i < m_heights.size(); ++i) {
        m_offsets[i] = y;
        y += m_heights[i];
    }
    m_offsets[m_heights.size()] = y;
    m_offsetsValid = true;
}

double TableViewRowGeometry::offset(int flatIndex) const
{
    rebuildOffsets();
    return m_offsets[flatIndex];
}

double TableViewRowGeometry::totalHeight() const
{
    rebuildOffsets();
    return m_offsets.back();
}

std::optional<int> TableViewRowGeometry::rowAt(double y) const
{
    rebuildOffsets();
    if (m_heights.empty() || y < 0 || y >= m_offsets.back())
        return std::nullopt;
    // Searches every offset but the last; the first offset above y, minus one, is the row
    // containing y. Example: offsets {0, 10, 30} and y 10 give row 1.
    const auto after = std::upper_bound(m_offsets.begin(), m_offsets.end() - 1, y);
    return int(after - m_offsets.begin()) - 1;
}

std::optional<std::pair<int, int>> TableViewRowGeometry::rowsBetween(double top, double bottom) const
{
    rebuildOffsets();
    if (m_heights.empty() || bottom <= top)
        return std::nullopt;
    top = std::max(top, 0.0);
    if (top >= m_offsets.back() || bottom <= 0)
        return std::nullopt;
    const int first
        = int(std::upper_bound(m_offsets.begin(), m_offsets.end() - 1, top) - m_offsets.begin()) - 1;
    // lower_bound leaves out a row that starts exactly at bottom, keeping the range half-open.
    // Example: offsets {0, 10, 30}, top 5 and bottom 10 give rows 0 to 0.
    const int last
        = int(std::lower_bound(m_offsets.begin(), m_offsets.end() - 1, bottom) - m_offsets.begin()) - 1;
    return std::pair { first, std::max(first, last) };
}

void TableViewRowGeometry::removeRows(std::vector<IndexPath> paths)
{
    std::vector<int> flat;
    for (const auto& path : paths) {
        if (contains(path))
            flat.push_back(flatIndex(path));
    }
    // Sorted and deduplicated so each row is removed once. Rows are erased from the back, so the
    // flat indexes still waiting stay valid.
    std::sort(flat.begin(), flat.end());
    flat.erase(std::unique(flat.begin(), flat.end()), flat.end());
    for (auto it = flat.rbegin(); it != flat.rend(); ++it) {
        // Taken before the erase, while the section starts still describe this row.
        const IndexPath path = indexPath(*it);
        m_heights.erase(m_heights.begin() + *it);
        m_measured.erase(m_measured.begin() + *it);
        // Every later section now starts one row earlier, including empty ones.
        for (int s = path.section + 1; s < sectionCount(); ++s)
            --m_sectionStarts[s];
    }
    m_offsetsValid = false;
}

} // namespace velomi
