/*
 * Walks both texts together, comparing ASCII digit runs by their value and any other code units
 * one by one, and returns at the first difference.
 */
#include "platform/foundation/NumericCompare.h"

namespace velomi {

namespace {

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Compares the digit runs starting at i and j and moves both indices past them.
int compareDigitRuns(const QString& lhs, qsizetype& i, const QString& rhs, qsizetype& j)
{
    // Skips leading zeros but keeps the last digit: "007" starts at "7", and "000" keeps its final
    // "0", a run of length 1.
    while (i < lhs.size() && lhs[i] == u'0' && i + 1 < lhs.size() && isAsciiDigit(lhs[i + 1]))
        ++i;
    while (j < rhs.size() && rhs[j] == u'0' && j + 1 < rhs.size() && isAsciiDigit(rhs[j + 1]))
        ++j;
    qsizetype endI = i;
    while (endI < lhs.size() && isAsciiDigit(lhs[endI]))
        ++endI;
    qsizetype endJ = j;
    while (endJ < rhs.size() && isAsciiDigit(rhs[endJ]))
        ++endJ;
    // Without leading zeros a longer run is a larger value.
    int result = 0;
    // "10" against "9" differs in length (2 against 1), so the result is 1 without looking at the
    // digits.
    if (endI - i != endJ - j)
        result = endI - i < endJ - j ? -1 : 1;
    else
        for (qsizetype k = 0; k < endI - i && result == 0; ++k)
            if (lhs[i + k] != rhs[j + k])
                result = lhs[i + k] < rhs[j + k] ? -1 : 1;
    i = endI;
    j = endJ;
    return result;
}

} // namespace

int compareNumerically(const QString& lhs, const QString& rhs)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < lhs.size() && j < rhs.size()) {
        if (isAsciiDigit(lhs[i]) && isAsciiDigit(rhs[j])) {
            if (const int result = compareDigitRuns(lhs, i, rhs, j))
                return result;
            // Runs of equal value, such as "007" and "7", leave both indices past them and go on
            // with the next characters.
            continue;
        }
        if (lhs[i] != rhs[j])
            return lhs[i] < rhs[j] ? -1 : 1;
        ++i;
        ++j;
    }
    // Only one text has characters left, so the shorter is a prefix and comes first.
    if (i < lhs.size())
        return 1;
    if (j < rhs.size())
        return -1;
    return 0;
}

} // namespace velomi
