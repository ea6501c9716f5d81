#pragma once

// Every key the app keeps in the preferences store.
namespace velomi::PreferenceKeys {

// Array of strings: the user's saved messages, newest first. Absent: an empty list.
inline constexpr char savedMessages[] = "myVelomisKey";
// String: a calling code ("+" and digits). Absent or empty: the current region's code.
inline constexpr char defaultCountryCode[] = "defaultCountryCodeKey";
// Boolean: the WhatsApp Business tile is offered. A default false is registered at launch.
inline constexpr char addWhatsappBusiness[] = "addWhatsappBusinessKey";
// Integer, (count + 1) modulo 5 per app open. Absent: the app was never opened before.
inline constexpr char numberOfAppOpen[] = "numberOfAppOpen";
// Integer, 0 or 1, flipped per chat opened. Absent: 0.
inline constexpr char numberOfImpressions[] = "numberOfImpressions";
// String: the app's short version at the last app-start handling. Absent: none recorded.
inline constexpr char installedAppVersion[] = "installedAppVersion";
// String: the short version whose update notice was answered. Absent: never answered.
inline constexpr char lastSeenCustomTemplatesPopupVersion[] = "lastSeenCustomTemplatesPopupVersion";
// String: the id of the last acknowledged start-up announcement.
inline constexpr char lastSeenStartupAnnouncementID[] = "lastSeenStartupAnnouncementID";

} // namespace velomi::PreferenceKeys
