#include "send/ChatNumber.h"

#include "send/NumberReadings.h"
#include "send/PhoneText.h"

namespace velomi {

namespace {

// The library's patterns take time that grows with the square of a text's length; no number is
// written in more characters than this.
bool isShortEnough(const QString& text)
{
    return text.size() <= 250;
}

} // namespace

std::optional<QString> chatNumber(
    const std::optional<QString>& callingCode, const std::optional<QString>& phone)
{
    if (!callingCode || callingCode->isEmpty() || !phone || phone->isEmpty())
        return std::nullopt;
    const int code = callingCodeOf(*callingCode);
    const QString readable = readableText(*phone);
    if (isShortEnough(readable)) {
        if (auto number = validReading(code, readable))
            return number;
        // Letters before the first digit are a label ("Tel.") to the library; as keypad digits
        // they may be the start of a vanity number.
        if (asciiLetterCount(readable) >= 3)
            if (auto number = validReading(code, keypadText(readable)))
                return number;
    }
    for (const QString& text : { *phone, readable })
        if (isShortEnough(text))
            if (auto number = possibleReading(*callingCode, text))
                return number;
    return dialledDigits(*callingCode + *phone);
}

std::optional<QString> smsRecipient(
    const std::optional<QString>& callingCode, const std::optional<QString>& phone)
{
    const auto number = chatNumber(callingCode, phone);
    if (!number)
        return std::nullopt;
    return u'+' + *number;
}

} // namespace velomi
