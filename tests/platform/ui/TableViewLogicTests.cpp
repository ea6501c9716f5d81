/*
 * Tests two helpers without any views. TableViewRowGeometry turns per-section row counts and an
 * estimated height into flat row indexes and vertical offsets, and updates them as rows are
 * measured or removed. SwipeActionTracker turns a row's resting reveal plus the finger's travel
 * into how far the buttons show, and turns a released reveal and velocity into an outcome and its
 * resting reveal.
 */
#include "platform/ui/SwipeActionTracker.h"
#include "platform/ui/TableViewRowGeometry.h"

#include <gtest/gtest.h>

using namespace velomi;

TEST(TableViewRowGeometry, OffsetsFollowMeasuredHeightsAcrossSections)
{
    TableViewRowGeometry rows;
    // Sections of 2, 0 and 3 rows at 50 points give 5 rows and 250 points. Flat index 2 is section
    // 2, row 0, because section 1 is empty and adds no rows.
    rows.reset({ 2, 0, 3 }, 50, false);
    EXPECT_EQ(rows.totalRowCount(), 5);
    EXPECT_DOUBLE_EQ(rows.totalHeight(), 250);
    EXPECT_EQ(rows.indexPath(2), (IndexPath { 2, 0 }));
    EXPECT_EQ(rows.flatIndex({ 2, 1 }), 3);
    EXPECT_FALSE(rows.contains({ 1, 0 }));
    EXPECT_FALSE(rows.isMeasured(0));

    // Setting a height reports whether it changed, so the same 120 again returns false. Row 1 at
    // 120 moves row 2 to 50 + 120 = 170, and the total becomes 250 − 50 + 120 = 320.
    EXPECT_TRUE(rows.setMeasuredHeight(1, 120));
    EXPECT_FALSE(rows.setMeasuredHeight(1, 120));
    EXPECT_TRUE(rows.isMeasured(1));
    EXPECT_DOUBLE_EQ(rows.offset(2), 170);
    EXPECT_DOUBLE_EQ(rows.totalHeight(), 320);
}

TEST(TableViewRowGeometry, FindsRowsByPosition)
{
    TableViewRowGeometry rows;
    rows.reset({ 4 }, 52, true);
    // Each row owns [top, top + 52). So 51.9 is still row 0, 52 is row 1, and 208 = 4 × 52 is past
    // the last row.
    EXPECT_EQ(rows.rowAt(0), 0);
    EXPECT_EQ(rows.rowAt(51.9), 0);
    EXPECT_EQ(rows.rowAt(52), 1);
    EXPECT_FALSE(rows.rowAt(208).has_value());
    EXPECT_FALSE(rows.rowAt(-1).has_value());

    // The result is the first and last row, inclusive, that the span touches. A span that ends
    // exactly at 104 does not include row 2, and a span larger than the content clamps to rows
    // 0–3.
    EXPECT_EQ(rows.rowsBetween(0, 104), (std::pair { 0, 1 }));
    EXPECT_EQ(rows.rowsBetween(60, 61), (std::pair { 1, 1 }));
    EXPECT_EQ(rows.rowsBetween(-40, 1000), (std::pair { 0, 3 }));
    EXPECT_FALSE(rows.rowsBetween(300, 400).has_value());

    TableViewRowGeometry empty;
    empty.reset({ 0 }, 52, true);
    EXPECT_FALSE(empty.rowsBetween(0, 100).has_value());
    EXPECT_FALSE(empty.rowAt(0).has_value());
}

TEST(TableViewRowGeometry, RemovingRowsMovesLaterRowsUp)
{
    TableViewRowGeometry rows;
    // The removal list holds duplicate and out-of-range paths, which are ignored. The three
    // remaining rows are 10 points each, since measured row 1 is the one removed: 30 in total.
    rows.reset({ 3, 2 }, 10, true);
    rows.setMeasuredHeight(1, 30);
    rows.removeRows({ { 0, 1 }, { 1, 0 }, { 0, 1 }, { 7, 7 } });
    EXPECT_EQ(rows.rowCount(0), 2);
    EXPECT_EQ(rows.rowCount(1), 1);
    EXPECT_DOUBLE_EQ(rows.totalHeight(), 30);
    EXPECT_EQ(rows.indexPath(2), (IndexPath { 1, 0 }));
}

TEST(SwipeActionTracker, RevealFollowsTheFingerWithResistancePastTheButtons)
{
    // The arguments are the resting reveal and the finger's travel. From 0, the reveal follows the
    // finger one to one and never goes below 0. From the fully open 150, a further 100 adds only
    // 25, while closing by 40 is one to one.
    const SwipeActionTracker noFull(150, 390, false);
    EXPECT_DOUBLE_EQ(noFull.reveal(0, 100), 100);
    EXPECT_DOUBLE_EQ(noFull.reveal(0, -30), 0);
    EXPECT_DOUBLE_EQ(noFull.reveal(150, 100), 175);
    EXPECT_DOUBLE_EQ(noFull.reveal(150, -40), 110);

    const SwipeActionTracker full(150, 390, true);
    // With full swipe on, the reveal follows the finger up to the 390 limit and stops there.
    EXPECT_DOUBLE_EQ(full.reveal(0, 300), 300);
    EXPECT_DOUBLE_EQ(full.reveal(0, 900), 390);
}

TEST(SwipeActionTracker, OutcomeOfADrag)
{
    using O = SwipeActionTracker::Outcome;
    const SwipeActionTracker noFull(150, 390, false);
    const SwipeActionTracker full(150, 390, true);
    struct Case {
        const SwipeActionTracker* tracker;
        double reveal;
        double velocity;
        O outcome;
    };
    // A slow release decides by distance alone: 40 closes and 80 opens. A fast enough velocity
    // overrides the distance in either direction.
    const Case cases[] = {
        { &noFull, 40, 0, O::Close },
        { &noFull, 80, 0, O::Open },
        { &noFull, 20, 800, O::Open },
        { &noFull, 140, -800, O::Close },
        { &noFull, 390, 0, O::Open }, // full swipe switched off: never performs the action
        { &full, 300, 0, O::FullSwipe },
        { &full, 200, 0, O::Open },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reveal);
        EXPECT_EQ(c.tracker->outcome(c.reveal, c.velocity), c.outcome);
    }
    EXPECT_DOUBLE_EQ(full.restingReveal(O::Open), 150);
    EXPECT_DOUBLE_EQ(full.restingReveal(O::FullSwipe), 390);
    // With no button width, even a long drag closes.
    EXPECT_EQ(SwipeActionTracker(0, 390, true).outcome(300, 0), O::Close);
}
