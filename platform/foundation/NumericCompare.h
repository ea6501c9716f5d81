#pragma once

#include <QString>

namespace velomi {

// Compares two texts the way version numbers are read: runs of ASCII digits compare by their
// value ("3.10" after "3.9", "007" equal to "7"), any other characters compare by code unit, and
// a text that is a prefix of the other comes first. Digit runs of any length are handled.
// Returns a negative number, 0 or a positive number.
int compareNumerically(const QString& lhs, const QString& rhs);

} // namespace velomi
