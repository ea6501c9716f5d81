// The phone-number module: the library's readings of a phone text, behind the table of
// PhoneNumberModule.h, the one symbol the module exports.
#include "send/PhoneNumberModule.h"
#include "send/PhoneText.h"

#include <array>
#include <list>
#include <phonenumbers/phonenumber.pb.h>
#include <phonenumbers/phonenumberutil.h>
#include <phonenumbers/region_code.h>
#include <string>

namespace velomi {

namespace {

using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;

const PhoneNumberUtil& util()
{
    return *PhoneNumberUtil::GetInstance();
}

const std::string& unknownRegion()
{
    static const std::string region = i18n::phonenumbers::RegionCode::GetUnknown();
    return region;
}

std::optional<PhoneNumber> parsed(const QString& text, const std::string& region)
{
    PhoneNumber number;
    if (util().ParseAndKeepRawInput(text.toStdString(), region, &number) != PhoneNumberUtil::NO_PARSING_ERROR)
        return std::nullopt;
    return number;
}

QString digitsOf(const PhoneNumber& number)
{
    std::string nationalNumber;
    util().GetNationalSignificantNumber(number, &nationalNumber);
    return QString::number(number.country_code()) + QString::fromStdString(nationalNumber);
}

std::optional<QString> validDigits(const std::optional<PhoneNumber>& number)
{
    if (!number || !util().IsValidNumber(*number))
        return std::nullopt;
    return digitsOf(*number);
}

struct Phone {
    int callingCode;
    std::list<std::string> regions; // the main region first
    QString number; // from the first plus sign or digit on, the plus sign in ASCII
};

bool isInternational(const Phone& phone)
{
    return phone.number.startsWith(u'+');
}

// Whether the digits after a country code carry the trunk prefix written in, as in
// "0044 (0)20 7946 0958" or "49 030 123456".
enum class Trunk { notWritten, written };

// The text read as an international number without its plus sign, when valid and written with or
// without a trunk prefix as asked.
std::optional<QString> validWithoutPlus(const QString& text, Trunk trunk)
{
    auto digits = validDigits(parsed(u'+' + text, unknownRegion()));
    const bool whole = digits && *digits == dialledDigits(text);
    if (whole != (trunk == Trunk::notWritten))
        return std::nullopt;
    return digits;
}

bool startsWithZeroZero(const QString& text)
{
    return text.size() > 2 && text.at(0).digitValue() == 0 && text.at(1).digitValue() == 0;
}

std::optional<QString> asWritten(const Phone& phone)
{
    if (!isInternational(phone))
        return std::nullopt;
    return validDigits(parsed(phone.number, unknownRegion()));
}

template <Trunk trunk> std::optional<QString> afterZeroZero(const Phone& phone)
{
    if (!startsWithZeroZero(phone.number))
        return std::nullopt;
    return validWithoutPlus(phone.number.mid(2), trunk);
}

std::optional<QString> afterRegionsPrefix(const Phone& phone)
{
    for (const std::string& region : phone.regions) {
        const auto number = parsed(phone.number, region);
        if (number && number->country_code_source() == PhoneNumber::FROM_NUMBER_WITH_IDD)
            if (auto digits = validDigits(number))
                return digits;
    }
    return std::nullopt;
}

std::optional<QString> national(const Phone& phone)
{
    if (isInternational(phone))
        return std::nullopt;
    const QString typed = dialledDigits(phone.number);
    for (const std::string& region : phone.regions) {
        const auto number = parsed(phone.number, region);
        if (!number || !util().IsValidNumber(*number))
            continue;
        // Other regions of the code complete a local number with their own area code (+1 555 0100
        // would become a number in Guam): there only numbers typed in full count.
        std::string nationalNumber;
        util().GetNationalSignificantNumber(*number, &nationalNumber);
        if (region == phone.regions.front() || typed.endsWith(QString::fromStdString(nationalNumber)))
            return digitsOf(*number);
    }
    return std::nullopt;
}

template <Trunk trunk> std::optional<QString> callingCodeAgain(const Phone& phone)
{
    if (isInternational(phone) || phone.callingCode == 0
        || !dialledDigits(phone.number).startsWith(QString::number(phone.callingCode)))
        return std::nullopt;
    return validWithoutPlus(phone.number, trunk);
}

std::optional<QString> nonGeographic(const Phone& phone)
{
    if (isInternational(phone)
        || phone.regions != std::list<std::string> { PhoneNumberUtil::kRegionCodeForNonGeoEntity })
        return std::nullopt;
    return validDigits(parsed(u'+' + QString::number(phone.callingCode) + phone.number, unknownRegion()));
}

// 00 with a number written whole comes before a region's own prefix, which in Brazil is 00 and a
// carrier code; the region's prefix before 00 with a trunk prefix, so that Australia's 0011 is not
// read as 00 and +1 with its trunk 1. The calling code typed again before a trunk prefix
// ("49 030 …") is never a national number, whatever the region's data allow.
constexpr std::array readings { asWritten, afterZeroZero<Trunk::notWritten>, afterRegionsPrefix,
    afterZeroZero<Trunk::written>, callingCodeAgain<Trunk::written>, national,
    callingCodeAgain<Trunk::notWritten>, nonGeographic };

std::optional<QString> validReading(int callingCode, const QString& phone)
{
    qsizetype start = 0;
    while (start < phone.size() && phone.at(start) != u'+' && phone.at(start) != u'＋'
        && !phone.at(start).isDigit())
        ++start;
    if (start == phone.size())
        return std::nullopt;
    Phone reading { callingCode, {}, phone.mid(start) };
    if (reading.number.startsWith(u'＋'))
        reading.number.replace(0, 1, u'+');
    if (callingCode != 0)
        util().GetRegionCodesForCountryCallingCode(callingCode, &reading.regions);
    for (const auto read : readings)
        if (auto number = read(reading))
            return number;
    return std::nullopt;
}

std::optional<QString> possibleReading(int callingCode, const QString& phone)
{
    std::string region = unknownRegion();
    if (callingCode != 0)
        util().GetRegionCodeForCountryCode(callingCode, &region);
    const auto number = parsed(phone, region);
    if (!number)
        return std::nullopt;
    const auto source = number->country_code_source();
    const bool international
        = source == PhoneNumber::FROM_NUMBER_WITH_PLUS_SIGN || source == PhoneNumber::FROM_NUMBER_WITH_IDD;
    if (!international && !util().IsPossibleNumber(*number))
        return std::nullopt;
    return digitsOf(*number);
}

void load()
{
    (void)util();
}

} // namespace

} // namespace velomi

extern "C" __attribute__((visibility("default"))) const velomi::PhoneNumberModule*
velomi_phone_number_module()
{
    static constexpr velomi::PhoneNumberModule module { velomi::validReading, velomi::possibleReading,
        velomi::load };
    return &module;
}
