#pragma once

#include "services/TrackingAuthorization.h"

#include <QString>
#include <optional>

namespace velomi {

class Bundle;

// What the default-calling-code row shows: the code at its trailing edge and where it comes from.
struct CountryCodeDisplay {
    QString value;
    QString subtitle;

    friend bool operator==(const CountryCodeDisplay&, const CountryCodeDisplay&) = default;
};

// The calling-code text of the phone-number library's code for the region ("+0" for a region
// the library does not know).
[[nodiscard]] QString callingCodeForRegion(const QString& regionCode);

// A stored choice that is present and not empty (before trimming) is manual, even when it reduces
// to the empty text; otherwise the region decides, named by `regionName` when that is not empty;
// with no region the value is empty.
[[nodiscard]] CountryCodeDisplay countryCodeDisplayFor(
    const std::optional<QString>& storedCode, const QString& regionCode, const QString& regionName);

// "share_redesign_text" filled with the Play link first and the App Store link second; the key
// itself when the strings table has no entry for it.
[[nodiscard]] QString shareText(const QString& playStoreLink, const QString& appStoreLink);

// The status pill's text for a tracking authorization status.
[[nodiscard]] QString trackingStatusText(TrackingAuthorizationStatus status);

// "v3.1 (42)" from the short version and the build number; a missing or non-text value is empty.
[[nodiscard]] QString versionText(const Bundle& bundle);

// "3.1 (build 42)", with the same rule for missing values.
[[nodiscard]] QString mailVersionText(const Bundle& bundle);

// The plain-text body of the support mail: a line to start writing on, a rule, then the device
// and the app version for whoever answers.
[[nodiscard]] QString supportMailBody(
    const QString& deviceName, const QString& systemVersion, const QString& appVersion);

} // namespace velomi
