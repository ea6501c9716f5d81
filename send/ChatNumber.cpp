#include "send/ChatNumber.h"

#include <phonenumbers/phonenumber.pb.h>
#include <phonenumbers/phonenumberutil.h>
#include <phonenumbers/region_code.h>
#include <string>

namespace velomi {

namespace {

using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;

bool isAsciiLetter(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// ITU-T E.161 keypad letters.
char keypadDigit(char16_t letter)
{
    static constexpr char digits[] = "22233344455566677778889999";
    const char16_t upper = letter >= u'a' ? letter - (u'a' - u'A') : letter;
    return digits[upper - u'A'];
}

QString keypadDigitsOnly(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits += c;
        else if (isAsciiLetter(c.unicode()))
            digits += QLatin1Char(keypadDigit(c.unicode()));
    }
    return digits;
}

QString decimalDigitsOnly(const QString& text)
{
    std::string number = text.toStdString();
    PhoneNumberUtil::GetInstance()->NormalizeDigitsOnly(&number);
    return QString::fromStdString(number);
}

QString dialledDigits(const QString& text)
{
    int letters = 0;
    for (const QChar c : text)
        if (isAsciiLetter(c.unicode()))
            ++letters;
    return letters >= 3 ? keypadDigitsOnly(text) : decimalDigitsOnly(text);
}

// The main region of a calling-code text made of a plus sign and ASCII digits; the unknown
// region otherwise, in which the library reads only numbers in international form.
std::string mainRegionOf(const QString& callingCode)
{
    const QStringView digits = QStringView(callingCode).mid(1);
    bool ok = callingCode.startsWith(u'+') && !digits.isEmpty() && digits.size() <= 3;
    for (const QChar c : digits)
        ok = ok && c >= u'0' && c <= u'9';
    std::string region = i18n::phonenumbers::RegionCode::GetUnknown();
    if (ok)
        PhoneNumberUtil::GetInstance()->GetRegionCodeForCountryCode(digits.toInt(), &region);
    return region;
}

std::optional<QString> libraryNumber(const QString& callingCode, const QString& phone)
{
    const auto* util = PhoneNumberUtil::GetInstance();
    PhoneNumber number;
    if (util->ParseAndKeepRawInput(phone.toStdString(), mainRegionOf(callingCode), &number)
        != PhoneNumberUtil::NO_PARSING_ERROR)
        return std::nullopt;
    const auto source = number.country_code_source();
    const bool international
        = source == PhoneNumber::FROM_NUMBER_WITH_PLUS_SIGN || source == PhoneNumber::FROM_NUMBER_WITH_IDD;
    if (!international && !util->IsPossibleNumber(number))
        return std::nullopt;
    std::string nationalNumber;
    util->GetNationalSignificantNumber(number, &nationalNumber);
    return QString::number(number.country_code()) + QString::fromStdString(nationalNumber);
}

} // namespace

std::optional<QString> chatNumber(
    const std::optional<QString>& callingCode, const std::optional<QString>& phone)
{
    if (!callingCode || callingCode->isEmpty() || !phone || phone->isEmpty())
        return std::nullopt;
    if (auto number = libraryNumber(*callingCode, *phone))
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
