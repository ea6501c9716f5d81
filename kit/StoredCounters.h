#pragma once

#include <QtGlobal>

namespace velomi {

class Preferences;

// "numberOfImpressions" = (stored + 1) remainder 2; returns the new value.
qint64 toggleImpressionCounter(Preferences& preferences);
// "numberOfAppOpen" = (stored + 1) remainder 5; returns the new value.
qint64 recordAppOpen(Preferences& preferences);
// The stored impression count is odd; a negative value never is.
bool isImpressionCounterOdd(const Preferences& preferences);

} // namespace velomi
