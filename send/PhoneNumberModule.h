#pragma once

#include <QString>
#include <optional>

namespace velomi {

// The phone-number library and the readings made with it live in a module of their own, opened
// on first use (or on a thread of its own after the first frame), so that the program starts
// without loading the library, its metadata and the libraries it links.
struct PhoneNumberModule {
    // See validReading and possibleReading (NumberReadings.h); 0 is no calling code.
    std::optional<QString> (*validReading)(int callingCode, const QString& phone);
    std::optional<QString> (*possibleReading)(int callingCode, const QString& phone);
    // Builds the library's tables and compiles its regular expressions.
    void (*load)();
};

// The module's one exported function, returning its table.
inline constexpr char kPhoneNumberModuleEntry[] = "velomi_phone_number_module";
inline constexpr char kPhoneNumberModuleFile[] = "libvelomi-phonenumber.so";

// The module's table, the module opened by the first call from any thread (another waits for it);
// nothing, said once on standard error, when it cannot be opened: no number can be read then.
const PhoneNumberModule* phoneNumberModule();

} // namespace velomi
