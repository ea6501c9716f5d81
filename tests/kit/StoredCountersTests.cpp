/*
 * Checks that the stored app-open and impression counters read an absent preference as 0 and wrap
 * modulo 5 and modulo 2. It also checks that they still land in range after a maximal or negative
 * value is written straight into the preferences.
 */
#include "kit/PreferenceKeys.h"
#include "kit/StoredCounters.h"
#include "platform/foundation/Preferences.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

namespace velomi {
namespace {

TEST(StoredCounters, WrapByTheirModulusEvenFromATamperedValue)
{
    QTemporaryDir directory;
    Preferences preferences(directory.path());
    const QString opens = QString::fromLatin1(PreferenceKeys::numberOfAppOpen);
    const QString impressions = QString::fromLatin1(PreferenceKeys::numberOfImpressions);
    constexpr qint64 top = std::numeric_limits<qint64>::max();

    EXPECT_EQ(recordAppOpen(preferences), 1); // absent reads as 0
    // Five more opens step through 2, 3 and 4, then wrap to 0, so the open count cycles through 0
    // to 4.
    for (qint64 expected : { 2, 3, 4, 0, 1 })
        EXPECT_EQ(recordAppOpen(preferences), expected);

    EXPECT_FALSE(isImpressionCounterOdd(preferences));
    EXPECT_EQ(toggleImpressionCounter(preferences), 1);
    EXPECT_TRUE(isImpressionCounterOdd(preferences));
    EXPECT_EQ(toggleImpressionCounter(preferences), 0);

    // The sum is formed without overflowing: (2^63 - 1 + 1) mod 5 = 3, mod 2 = 0.
    preferences.setInteger(opens, top);
    EXPECT_EQ(recordAppOpen(preferences), 3);
    preferences.setInteger(impressions, top);
    EXPECT_EQ(toggleImpressionCounter(preferences), 0);
    // A negative stored value is not reported as odd, and toggling it still yields 0.
    preferences.setInteger(impressions, -3);
    EXPECT_FALSE(isImpressionCounterOdd(preferences));
    EXPECT_EQ(toggleImpressionCounter(preferences), 0);
}

} // namespace
} // namespace velomi
