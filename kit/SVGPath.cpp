/*
 * Parses SVG path data into a BezierPath in one forward pass over grapheme clusters.
 * splitCharacters cuts the text into user-perceived characters, and Parser walks them with an
 * index. It reads command letters and the numbers, flags and points each command needs, while
 * tracking the current point, the subpath start and the last cubic control for smooth curves.
 * Numbers are collected as text and converted in the C locale. Each pass of the main loop advances
 * the index by at least one character.
 */
#include "kit/SVGPath.h"

#include "kit/SVGArc.h"

#include <QString>
#include <QTextBoundaryFinder>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <unicode/uchar.h>

namespace velomi {

namespace {

// A user-perceived character: "1" followed by a combining mark is one character, and so is
// CR LF, which therefore is no separator.
struct Character {
    // A slice of the caller's data; the Parser that holds these lives only inside parse.
    QStringView text;

    // Only a one-code-unit cluster matches, so a digit carrying a combining mark is never the
    // plain digit.
    bool is(char16_t c) const { return text.size() == 1 && text.front() == c; }
    char32_t firstScalar() const
    {
        // A surrogate pair is joined into one scalar, so characters outside the basic plane are
        // classified by their real code point.
        if (text.size() >= 2 && text[0].isHighSurrogate() && text[1].isLowSurrogate())
            return QChar::surrogateToUcs4(text[0], text[1]);
        return text.front().unicode();
    }
    bool isLetter() const
    {
        // Uses the ICU Alphabetic property of the cluster's first scalar, so a letter of any
        // script starts a command; execute then acts only on ASCII letters.
        return u_hasBinaryProperty(static_cast<UChar32>(firstScalar()), UCHAR_ALPHABETIC);
    }
    bool isNumeric() const
    {
        // Any numeric type counts, so non-ASCII digits are collected into a number, which then
        // converts to 0.
        return u_getIntPropertyValue(static_cast<UChar32>(firstScalar()), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
    }
    bool isSeparator() const { return is(u' ') || is(u',') || is(u'\n') || is(u'\t'); }
};

std::vector<Character> splitCharacters(QStringView data)
{
    std::vector<Character> characters;
    // The finder works on a QString copy; the same code-unit offsets slice the original view, so
    // the characters point into the caller's data rather than the copy.
    const QString copy = data.toString();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, copy);
    qsizetype start = 0;
    // Each boundary closes one cluster: "a" followed by "1" plus a combining mark gives two
    // characters.
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        characters.push_back({ data.sliced(start, end - start) });
        start = end;
    }
    return characters;
}

// The C locale's decimal point, whatever the process locale is.
double convertDecimal(const QString& text)
{
    if (text.isEmpty())
        return 0;
    for (QChar c : text) {
        if (c.unicode() > 0x7F)
            return 0; // numeric characters other than the ASCII digits do not convert
    }
    // Built once and reused; with it, strtod_l reads "." as the decimal point even when the
    // process locale uses a comma.
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", locale_t {});
    const QByteArray bytes = text.toLatin1();
    char* end = nullptr;
    const double value = strtod_l(bytes.constData(), &end, cLocale);
    // The whole text must convert: a lone "-" or "." consumes nothing and gives 0 rather than a
    // partial value.
    if (end != bytes.constData() + bytes.size())
        return 0;
    return value;
}

class Parser {
public:
    explicit Parser(QStringView data)
        : m_characters(splitCharacters(data))
    {
    }

    BezierPath run()
    {
        // Before any command letter, each non-letter runs through execute with this space, which
        // skips one character per pass.
        QStringView last = u" "; // the initial command only skips
        while (true) {
            skipSeparators();
            if (atEnd())
                break;
            const qsizetype passStart = index;
            QStringView command = last;
            // A letter starts a new command; anything else repeats the previous one with more
            // arguments, as in "L 1 2 3 4".
            if (m_characters[index].isLetter())
                command = m_characters[index++].text;
            execute(command);
            // A pass that consumed nothing, such as a repeated Z, still moves one character on, so
            // the loop cannot stall.
            if (index == passStart)
                ++index;
            // Extra coordinate pairs after a move are lines: "M 0 0 10 10" moves to (0,0), then
            // draws a line to (10,10).
            if (command == u"M")
                last = u"L";
            else if (command == u"m")
                last = u"l";
            else
                last = command;
            if (atEnd())
                break;
        }
        return std::move(path);
    }

private:
    bool atEnd() const { return index >= static_cast<qsizetype>(m_characters.size()); }

    void skipSeparators()
    {
        while (!atEnd() && m_characters[index].isSeparator())
            ++index;
    }

    // A sign is taken only as the first character, and a second point ends the number, so "10-5"
    // reads 10 then −5, and "1.5.5" reads 1.5 then .5. An "e" is not numeric, so it ends the
    // number.
    double readNumber()
    {
        skipSeparators();
        QString collected;
        bool sawPoint = false;
        while (!atEnd()) {
            const Character& c = m_characters[index];
            if (c.is(u'+') || c.is(u'-')) {
                if (!collected.isEmpty())
                    break;
            } else if (c.is(u'.')) {
                if (sawPoint)
                    break;
                sawPoint = true;
            } else if (!c.isNumeric()) {
                break;
            }
            collected += c.text;
            ++index;
        }
        return convertDecimal(collected);
    }

    // Exactly one character is consumed and only "1" is true, so flags may be packed as "11", and
    // any other character, "0" included, reads as false. At the end nothing is consumed and the
    // flag is false.
    bool readFlag()
    {
        skipSeparators();
        if (atEnd())
            return false;
        return m_characters[index++].is(u'1');
    }

    // Relative points are offset from the command's start point, not from the previous point in
    // the same command, so all three points of a relative "c" share one origin.
    Point readPoint(bool relative, Point origin)
    {
        const double x = readNumber();
        const double y = readNumber();
        return relative ? Point { origin.x + x, origin.y + y } : Point { x, y };
    }

    void execute(QStringView command)
    {
        // Letters longer than one code unit or outside ASCII are treated as unknown commands.
        if (command.size() != 1 || command.front().unicode() > 0x7F) {
            skipUnknown();
            return;
        }
        const char16_t letter = command.front().unicode();
        // Lower case means relative, upper case absolute; the upper-cased letter picks the
        // command.
        const bool relative = QChar(letter).isLower();
        const Point start = current;
        switch (QChar(letter).toUpper().unicode()) {
        case u'M': {
            // The move also sets the subpath start that Z returns to.
            current = subpathStart = readPoint(relative, start);
            path.moveTo(current);
            // Every command except C and S clears the last control, so an S that follows it uses
            // its own start point as the first control.
            lastCubicControl.reset();
            return;
        }
        case u'L':
            current = readPoint(relative, start);
            path.lineTo(current);
            lastCubicControl.reset();
            return;
        case u'H':
            current = { readNumber() + (relative ? start.x : 0), start.y };
            path.lineTo(current);
            lastCubicControl.reset();
            return;
        case u'V':
            current = { start.x, readNumber() + (relative ? start.y : 0) };
            path.lineTo(current);
            lastCubicControl.reset();
            return;
        case u'C': {
            const Point control1 = readPoint(relative, start);
            const Point control2 = readPoint(relative, start);
            current = readPoint(relative, start);
            path.curveTo(current, control1, control2);
            // The second control is kept in absolute coordinates for a following S to reflect.
            lastCubicControl = control2;
            return;
        }
        case u'S': {
            // The first control is the previous second control mirrored through the start point:
            // start (10,10) and previous control (8,6) give (12,14).
            const Point control1 = lastCubicControl ? start * 2 - *lastCubicControl : start;
            const Point control2 = readPoint(relative, start);
            current = readPoint(relative, start);
            path.curveTo(current, control1, control2);
            lastCubicControl = control2;
            return;
        }
        case u'A': {
            detail::SVGArcParameters arc;
            arc.start = start;
            arc.radiusX = readNumber();
            arc.radiusY = readNumber();
            arc.rotationDegrees = readNumber();
            arc.largeArc = readFlag();
            arc.sweep = readFlag();
            arc.end = readPoint(relative, start);
            detail::appendArc(arc, path);
            // The current point moves to the arc's end even when appendArc drew only a line or
            // nothing.
            current = arc.end;
            lastCubicControl.reset();
            return;
        }
        case u'Z':
            path.close();
            // After a close, the next relative command counts from the subpath start.
            current = subpathStart;
            lastCubicControl.reset();
            return;
        default:
            skipUnknown();
            return;
        }
    }

    // run has already consumed the letter, so an unknown command also passes over the character
    // after it. Later passes repeat the unknown command, one character at a time, until the next
    // letter.
    void skipUnknown()
    {
        if (!atEnd())
            ++index;
    }

    std::vector<Character> m_characters;
    qsizetype index = 0;
    Point current;
    Point subpathStart;
    std::optional<Point> lastCubicControl;
    BezierPath path;
};

} // namespace

// The Parser is a temporary, so its character slices never outlive the view they point into.
BezierPath SVGPath::parse(QStringView data)
{
    return Parser(data).run();
}

} // namespace velomi
