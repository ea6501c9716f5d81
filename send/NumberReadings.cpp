/*
 * Parses calling-code text into a number and forwards phone readings to the phone-number module.
 * Every reading is empty when the module cannot be opened.
 */
#include "send/NumberReadings.h"

#include "send/PhoneNumberModule.h"

namespace velomi {

int callingCodeOf(const QString& callingCode)
{
    const QStringView digits = QStringView(callingCode).mid(1);
    // Example: "+44" gives 44, while "+", "44", "+1234" and "+4a" all give 0.
    bool ok = callingCode.startsWith(u'+') && !digits.isEmpty() && digits.size() <= 3;
    for (const QChar c : digits)
        ok = ok && c >= u'0' && c <= u'9';
    return ok ? digits.toInt() : 0;
}

std::optional<QString> validReading(int callingCode, const QString& phone)
{
    const PhoneNumberModule* module = phoneNumberModule();
    return module ? module->validReading(callingCode, phone) : std::nullopt;
}

std::optional<QString> possibleReading(const QString& callingCode, const QString& phone)
{
    const PhoneNumberModule* module = phoneNumberModule();
    // This variant takes the calling code as text and converts it here, so a malformed code
    // reaches the module as 0, meaning no calling code.
    return module ? module->possibleReading(callingCodeOf(callingCode), phone) : std::nullopt;
}

} // namespace velomi
