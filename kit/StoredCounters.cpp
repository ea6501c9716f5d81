/*
 * Keeps two small wrap-around counters in the preferences store: impressions alternate between 0
 * and 1, and app opens cycle from 0 to 4, so a stored 4 becomes 0 on the next open.
 */
#include "kit/StoredCounters.h"

#include "kit/PreferenceKeys.h"
#include "platform/foundation/Preferences.h"

namespace velomi {

qint64 toggleImpressionCounter(Preferences& preferences)
{
    return preferences.incrementCounter(QString::fromLatin1(PreferenceKeys::numberOfImpressions), 2);
}

qint64 recordAppOpen(Preferences& preferences)
{
    return preferences.incrementCounter(QString::fromLatin1(PreferenceKeys::numberOfAppOpen), 5);
}

bool isImpressionCounterOdd(const Preferences& preferences)
{
    // Within the 0-or-1 range the toggle writes, only 1 passes; a negative remainder fails the
    // test.
    return preferences.integer(QString::fromLatin1(PreferenceKeys::numberOfImpressions)) % 2 == 1;
}

} // namespace velomi
