#include "kit/SVGPath.h"

#include <QString>
#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace velomi {
namespace {

using T = PathElementType;

struct Step {
    T type;
    std::vector<Point> points; // end point, then the control points of a curve
};

std::ostream& operator<<(std::ostream& os, const PathElement& e)
{
    static const char* names[] = { "move", "line", "curve", "quad", "close" };
    os << names[static_cast<int>(e.type)];
    const int count = e.type == T::CurveTo ? 3 : e.type == T::Close ? 0 : 1;
    for (int i = 0; i < count; ++i)
        os << " (" << e.points[i].x << ", " << e.points[i].y << ")";
    return os;
}

std::string describe(const BezierPath& path)
{
    std::ostringstream os;
    for (const auto& e : path.elements())
        os << e << "; ";
    return os.str();
}

void expectElements(const QString& data, const std::vector<Step>& expected)
{
    const BezierPath path = SVGPath::parse(data);
    SCOPED_TRACE(data.toStdString() + " -> " + describe(path));
    ASSERT_EQ(path.elements().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const PathElement& actual = path.elements()[i];
        EXPECT_EQ(actual.type, expected[i].type) << "element " << i;
        for (std::size_t p = 0; p < expected[i].points.size(); ++p) {
            EXPECT_NEAR(actual.points[p].x, expected[i].points[p].x, 1e-4)
                << "element " << i << " point " << p;
            EXPECT_NEAR(actual.points[p].y, expected[i].points[p].y, 1e-4)
                << "element " << i << " point " << p;
        }
    }
}

struct ParseCase {
    const char16_t* data;
    std::vector<Step> expected;
};

void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << '"' << QString::fromUtf16(c.data).toStdString() << '"';
}

class SVGPathParse : public testing::TestWithParam<ParseCase> { };

TEST_P(SVGPathParse, ProducesTheExpectedElements)
{
    expectElements(QString::fromUtf16(GetParam().data), GetParam().expected);
}

constexpr double kArc = 5.5228475; // 10 · 4/3 · tan(π/8), a quarter circle of radius 10

INSTANTIATE_TEST_SUITE_P(Grammar, SVGPathParse,
    testing::Values(
        ParseCase { u"M7 17L17 7M9 7h8v8",
            { { T::MoveTo, { { 7, 17 } } }, { T::LineTo, { { 17, 7 } } }, { T::MoveTo, { { 9, 7 } } },
                { T::LineTo, { { 17, 7 } } }, { T::LineTo, { { 17, 15 } } } } },
        ParseCase { u"M0 0 10 0 10 10",
            { { T::MoveTo, { { 0, 0 } } }, { T::LineTo, { { 10, 0 } } }, { T::LineTo, { { 10, 10 } } } } },
        ParseCase { u"m1 1 2 2", { { T::MoveTo, { { 1, 1 } } }, { T::LineTo, { { 3, 3 } } } } },
        ParseCase { u"M1-2.5.5", { { T::MoveTo, { { 1, -2.5 } } }, { T::LineTo, { { 0.5, 0 } } } } },
        ParseCase { u"M1e2 0", { { T::MoveTo, { { 1, 0 } } } } },
        ParseCase { u"M0 0C0 10 10 10 10 0S20 -10 20 0",
            { { T::MoveTo, { { 0, 0 } } }, { T::CurveTo, { { 10, 0 }, { 0, 10 }, { 10, 10 } } },
                { T::CurveTo, { { 20, 0 }, { 10, -10 }, { 20, -10 } } } } },
        ParseCase { u"M0 0S10 10 20 0",
            { { T::MoveTo, { { 0, 0 } } }, { T::CurveTo, { { 20, 0 }, { 0, 0 }, { 10, 10 } } } } },
        ParseCase { u"M0 0Q5 5 10 0L20 0", { { T::MoveTo, { { 0, 0 } } }, { T::LineTo, { { 20, 0 } } } } },
        ParseCase { u"M1 1L5 1L5 5Z 5",
            { { T::MoveTo, { { 1, 1 } } }, { T::LineTo, { { 5, 1 } } }, { T::LineTo, { { 5, 5 } } },
                { T::Close, {} }, { T::Close, {} } } },
        ParseCase { u"10 10", {} },
        ParseCase { u"M0 0L5", { { T::MoveTo, { { 0, 0 } } }, { T::LineTo, { { 5, 0 } } } } },
        // Relative points all count from where the command began, not from each other.
        ParseCase { u"M10 10c1 1 2 2 3 3",
            { { T::MoveTo, { { 10, 10 } } }, { T::CurveTo, { { 13, 13 }, { 11, 11 }, { 12, 12 } } } } },
        ParseCase { u"M2 3h4v5H1V0",
            { { T::MoveTo, { { 2, 3 } } }, { T::LineTo, { { 6, 3 } } }, { T::LineTo, { { 6, 8 } } },
                { T::LineTo, { { 1, 8 } } }, { T::LineTo, { { 1, 0 } } } } },
        // Close returns to the subpath start, so a relative move after it counts from there.
        ParseCase { u"M5 5l5 0zm1 1",
            { { T::MoveTo, { { 5, 5 } } }, { T::LineTo, { { 10, 5 } } }, { T::Close, {} },
                { T::MoveTo, { { 6, 6 } } } } },
        // A smooth cubic after a non-cubic command has no control to reflect.
        ParseCase { u"M0 0C0 10 10 10 10 0L20 0S30 10 40 0",
            { { T::MoveTo, { { 0, 0 } } }, { T::CurveTo, { { 10, 0 }, { 0, 10 }, { 10, 10 } } },
                { T::LineTo, { { 20, 0 } } }, { T::CurveTo, { { 40, 0 }, { 20, 0 }, { 30, 10 } } } } },
        // Separators are space, comma, line feed and tab; carriage return is not one and, as a
        // non-letter, repeats the last command, which reads no numbers there (a line to (0, 0)),
        // and the progress rule passes over it.
        ParseCase { u"M1,2\n3\t4", { { T::MoveTo, { { 1, 2 } } }, { T::LineTo, { { 3, 4 } } } } },
        ParseCase { u"M1 2\r3 4",
            { { T::MoveTo, { { 1, 2 } } }, { T::LineTo, { { 0, 0 } } }, { T::LineTo, { { 3, 4 } } } } },
        // A lone sign or point is no number: 0.
        ParseCase { u"M- .", { { T::MoveTo, { { 0, 0 } } } } },
        // Numeric characters other than ASCII digits are collected but do not convert.
        ParseCase { u"M\u0661\u0662 7", { { T::MoveTo, { { 0, 7 } } } } },
        ParseCase { u"M+4 .5", { { T::MoveTo, { { 4, 0.5 } } } } },
        // Unknown letters (a Roman numeral, an accented e) each pass over the next character;
        // stray marks repeat the last command (a line from missing numbers); z still closes.
        ParseCase { u"§§ ,,#Ⅻé M1 1 ;; xyz",
            { { T::MoveTo, { { 1, 1 } } }, { T::LineTo, { { 0, 0 } } }, { T::LineTo, { { 0, 0 } } },
                { T::Close, {} } } }));

INSTANTIATE_TEST_SUITE_P(Arcs, SVGPathParse,
    testing::Values(
        ParseCase { u"M0 0A10 10 0 0 1 20 0",
            { { T::MoveTo, { { 0, 0 } } }, { T::CurveTo, { { 10, -10 }, { 0, -kArc }, { 10 - kArc, -10 } } },
                { T::CurveTo, { { 20, 0 }, { 10 + kArc, -10 }, { 20, -kArc } } } } },
        ParseCase { u"M0 0A1 1 0 0 1 20 0",
            { { T::MoveTo, { { 0, 0 } } }, { T::CurveTo, { { 10, -10 }, { 0, -kArc }, { 10 - kArc, -10 } } },
                { T::CurveTo, { { 20, 0 }, { 10 + kArc, -10 }, { 20, -kArc } } } } },
        ParseCase { u"M0 0A10 10 0 0 0 20 0",
            { { T::MoveTo, { { 0, 0 } } }, { T::CurveTo, { { 10, 10 }, { 0, kArc }, { 10 - kArc, 10 } } },
                { T::CurveTo, { { 20, 0 }, { 10 + kArc, 10 }, { 20, kArc } } } } },
        ParseCase { u"M0 0A0 5 0 0 1 20 0", { { T::MoveTo, { { 0, 0 } } }, { T::LineTo, { { 20, 0 } } } } },
        ParseCase { u"M5 5A3 3 0 0 1 5 5", { { T::MoveTo, { { 5, 5 } } } } },
        // Flags are single characters: "0120" is the flags 0 and 1, then the number 20.
        ParseCase { u"M0 0a10 10 0 0120 0 L1 1",
            { { T::MoveTo, { { 0, 0 } } }, { T::CurveTo, { { 10, -10 }, { 0, -kArc }, { 10 - kArc, -10 } } },
                { T::CurveTo, { { 20, 0 }, { 10 + kArc, -10 }, { 20, -kArc } } },
                { T::LineTo, { { 1, 1 } } } } },
        // A relative arc ends relative to its start, and the next command starts from that end.
        ParseCase { u"M10 10a5 5 0 0 1 10 0l0 5",
            { { T::MoveTo, { { 10, 10 } } },
                { T::CurveTo, { { 15, 5 }, { 10, 10 - kArc / 2 }, { 15 - kArc / 2, 5 } } },
                { T::CurveTo, { { 20, 10 }, { 15 + kArc / 2, 5 }, { 20, 10 - kArc / 2 } } },
                { T::LineTo, { { 20, 15 } } } } }));

int curveCount(const BezierPath& path)
{
    int count = 0;
    for (const auto& e : path.elements())
        count += e.type == T::CurveTo ? 1 : 0;
    return count;
}

TEST(SVGPathArc, SegmentCountFollowsTheTurn)
{
    // A quarter turn (radius 10 from (0,0) to (10,10)) is one cubic; the large arc between
    // nearby points is almost a full turn: four.
    EXPECT_EQ(curveCount(SVGPath::parse(u"M0 0A10 10 0 0 1 10 10")), 1);
    EXPECT_EQ(curveCount(SVGPath::parse(u"M0 0A10 10 0 1 1 10 10")), 3);
    EXPECT_EQ(curveCount(SVGPath::parse(u"M0 0A10 10 0 1 0 0.01 0")), 4);
}

TEST(SVGPathArc, RotatedArcEndsExactlyOnTheGivenPoint)
{
    // The radii are scaled up (the chord is longer than the ellipse) and the ellipse is turned.
    const BezierPath path = SVGPath::parse(u"M3 4A20 8 30 1 0 17 -6");
    ASSERT_GE(curveCount(path), 2);
    const Point end = path.elements().back().points[0];
    EXPECT_NEAR(end.x, 17, 1e-9);
    EXPECT_NEAR(end.y, -6, 1e-9);
}

std::string hugeNumber()
{
    return "1" + std::string(400, '0');
}

TEST(SVGPathArc, NumbersTooLargeToWorkWithNeverBreakTheParse)
{
    const std::string huge = hugeNumber();
    const QString cases[] = {
        QString::fromStdString("M0 0A" + huge + " 10 0 0 1 20 0L1 1"), // infinite radius
        QString::fromStdString("M0 0A10 10 " + huge + " 0 1 20 0L1 1"), // infinite rotation
        QString::fromStdString("M0 0A10 10 0 0 1 " + huge + " 0L1 1"), // infinite end point
        QString::fromStdString("M0 0A1e300 1e300 0 0 1 20 0L1 1"), // e passes the rest over
        QString::fromStdString("M0 0A" + std::string(300, '9') + " 1 0 0 1 20 0L1 1"), // finite, overflows
    };
    for (const QString& data : cases) {
        const BezierPath path = SVGPath::parse(data);
        SCOPED_TRACE(data.left(40).toStdString() + " -> " + describe(path));
        EXPECT_LE(curveCount(path), 4);
        for (const auto& e : path.elements()) {
            if (e.type == T::Close)
                continue;
            EXPECT_FALSE(std::isnan(e.points[0].x) || std::isnan(e.points[0].y));
        }
    }
}

TEST(SVGPathArc, InfiniteRadiusFallsBackToALine)
{
    const QString data = QString::fromStdString("M0 0A" + hugeNumber() + " 10 0 0 1 20 0");
    expectElements(data, { { T::MoveTo, { { 0, 0 } } }, { T::LineTo, { { 20, 0 } } } });
}

} // namespace
} // namespace velomi
