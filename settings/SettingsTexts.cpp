/*
 * Turns settings state into display text: the default-code row's calling code and its source, the
 * share message, the tracking pill, the version strings and the support mail body. Translated
 * strings come from the "Localizable" context. Templates with "%@" placeholders are filled through
 * formatString, and version values are read from the bundle through infoText.
 */
#include "settings/SettingsTexts.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/SystemLog.h"
#include "send/CallingCode.h"
#include "send/CallingCodeTable.h"

#include <QCoreApplication>

namespace velomi {

namespace {

//: The share text, filled with the Play link first and the App Store link second
constexpr char kShareTextKey[] = QT_TRANSLATE_NOOP("Localizable", "share_redesign_text");

// Reads an info value as text. A missing value, or one of any non-string type such as a number,
// gives an empty string rather than a converted one.
QString infoText(const Bundle& bundle, const char* key)
{
    const QVariant value = bundle.infoValue(QString::fromLatin1(key));
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

} // namespace

QString callingCodeForRegion(const QString& regionCode)
{
    // The region code goes to the phone-number lookup as a standard string, and the integer it
    // returns is turned into digits before the calling-code formatting.
    const int code = callingCodeOfRegion(regionCode.toStdString());
    return callingCodeText(QString::number(code));
}

CountryCodeDisplay countryCodeDisplayFor(
    const std::optional<QString>& storedCode, const QString& regionCode, const QString& regionName)
{
    // The checks run in order, so a non-empty stored choice wins over any region and still shows
    // while the region is unknown.
    if (storedCode && !storedCode->isEmpty()) {
        //: Default country code source
        return { callingCodeText(*storedCode),
            QCoreApplication::translate("Localizable", "Manually selected") };
    }
    if (regionCode.isEmpty()) {
        //: Default country code source
        return { QString(), QCoreApplication::translate("Localizable", "Current region") };
    }
    // A known region without a display name keeps the plain "Current region" subtitle instead of a
    // template filled with an empty name.
    if (regionName.isEmpty()) {
        //: Default country code source
        return { callingCodeForRegion(regionCode),
            QCoreApplication::translate("Localizable", "Current region") };
    }
    //: Default country code source
    const QString format = QCoreApplication::translate("Localizable", "Current region: %@");
    return { callingCodeForRegion(regionCode), formatString(format, { regionName }) };
}

QString shareText(const QString& playStoreLink, const QString& appStoreLink)
{
    // The key is not English text: its wording comes from the English translation.
    const QString format = QCoreApplication::translate("Localizable", kShareTextKey);
    return formatString(format, { playStoreLink, appStoreLink });
}

QString trackingStatusText(TrackingAuthorizationStatus status)
{
    switch (status) {
    case TrackingAuthorizationStatus::Restricted:
        //: Tracking authorization status
        return QCoreApplication::translate("Localizable", "Restricted");
    case TrackingAuthorizationStatus::Denied:
        //: Tracking authorization status
        return QCoreApplication::translate("Localizable", "Not allowed");
    case TrackingAuthorizationStatus::Authorized:
        //: Tracking authorization status
        return QCoreApplication::translate("Localizable", "Allowed");
    // Not determined, and any value outside the listed cases, falls through to the closing "Not
    // asked yet" text.
    case TrackingAuthorizationStatus::NotDetermined:
        break;
    }
    //: Tracking authorization status
    return QCoreApplication::translate("Localizable", "Not asked yet");
}

QString versionText(const Bundle& bundle)
{
    // The two-argument arg fills %1 and %2 in one pass, so a value that itself contains "%2" is
    // not substituted again. With both values missing the result is "v ()".
    return QStringLiteral("v%1 (%2)")
        .arg(infoText(bundle, Bundle::kShortVersionKey), infoText(bundle, Bundle::kVersionKey));
}

QString mailVersionText(const Bundle& bundle)
{
    return QStringLiteral("%1 (build %2)")
        .arg(infoText(bundle, Bundle::kShortVersionKey), infoText(bundle, Bundle::kVersionKey));
}

QString supportMailBody(const QString& deviceName, const QString& systemVersion, const QString& appVersion)
{
    // The blank lines after the opening sentence leave room for the user's message above the rule.
    return QStringLiteral("I wanted to say that:\n\n\n\n____________________\n") + deviceName
        + QStringLiteral(", ") + systemVersion + QStringLiteral(" \nAppVersion: ") + appVersion;
}

} // namespace velomi
