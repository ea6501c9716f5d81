#include "send/ChatNumber.h"
#include "send/NumberReadings.h"
#include "send/PhoneText.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>
#include <phonenumbers/phonenumber.pb.h>
#include <phonenumbers/phonenumberutil.h>
#include <set>
#include <string>
#include <vector>

namespace velomi {
namespace {

using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;

const PhoneNumberUtil& util()
{
    return *PhoneNumberUtil::GetInstance();
}

struct Example {
    std::string region; // "001" for a calling code of no region
    PhoneNumber number;
};

// Every example number of the library's own data: each type of each region, and one for each
// calling code of no region.
const std::vector<Example>& examples()
{
    static const std::vector<Example> all = [] {
        std::vector<Example> found;
        std::set<std::string> regions;
        util().GetSupportedRegions(&regions);
        for (const std::string& region : regions) {
            std::set<PhoneNumberUtil::PhoneNumberType> types;
            util().GetSupportedTypesForRegion(region, &types);
            for (const auto type : types) {
                PhoneNumber number;
                if (util().GetExampleNumberForType(region, type, &number))
                    found.push_back({ region, number });
            }
        }
        std::set<int> codes;
        util().GetSupportedGlobalNetworkCallingCodes(&codes);
        for (const int code : codes) {
            PhoneNumber number;
            if (util().GetExampleNumberForNonGeoEntity(code, &number))
                found.push_back({ PhoneNumberUtil::kRegionCodeForNonGeoEntity, number });
        }
        return found;
    }();
    return all;
}

QString formatted(const PhoneNumber& number, PhoneNumberUtil::PhoneNumberFormat format)
{
    std::string text;
    util().Format(number, format, &text);
    return QString::fromStdString(text);
}

QString dialledFrom(const PhoneNumber& number, const char* region)
{
    std::string text;
    util().FormatOutOfCountryCallingNumber(number, region, &text);
    return QString::fromStdString(text);
}

QString callingCodeText(const PhoneNumber& number)
{
    return u'+' + QString::number(number.country_code());
}

QString e164Digits(const PhoneNumber& number)
{
    return formatted(number, PhoneNumberUtil::E164).mid(1);
}

// The text with its ASCII digits written in the script whose zero is given.
QString inScript(const QString& text, char16_t zero)
{
    QString written = text;
    for (QChar& c : written)
        if (c >= u'0' && c <= u'9')
            c = QChar(zero + (c.unicode() - u'0'));
    return written;
}

TEST(ChatNumberExamples, EveryExampleNumberReadsAsItselfUnderItsOwnCallingCode)
{
    ASSERT_GT(examples().size(), 1000u);
    for (const Example& example : examples()) {
        const QString code = callingCodeText(example.number);
        const QString international = formatted(example.number, PhoneNumberUtil::INTERNATIONAL);
        const QString forms[] = {
            formatted(example.number, PhoneNumberUtil::NATIONAL),
            formatted(example.number, PhoneNumberUtil::E164),
            international,
            QStringLiteral("00 ") + international.mid(1),
        };
        for (const QString& form : forms)
            EXPECT_EQ(chatNumber(code, form), e164Digits(example.number))
                << example.region << ' ' << code.toStdString() << ' ' << form.toStdString();
    }
}

// What a number gave before the readings of valid numbers came in: the library's lenient reading
// of the text as typed, else the digit rule.
QString earlierChatNumber(const QString& code, const QString& phone)
{
    return possibleReading(code, phone).value_or(dialledDigits(code + phone));
}

using Forms = std::vector<std::pair<QString, QString>>; // calling-code text, phone text

// The example written in the ways people write a number, under its own calling code.
Forms formsUnderItsOwnCode(const PhoneNumber& number)
{
    const QString code = callingCodeText(number);
    const QString national = formatted(number, PhoneNumberUtil::NATIONAL);
    const QString international = formatted(number, PhoneNumberUtil::INTERNATIONAL);
    std::string nationalNumber;
    util().GetNationalSignificantNumber(number, &nationalNumber);
    return {
        { code, national },
        { code, QString(national).replace(u' ', u'-') },
        { code, QString(national).replace(u' ', u'.') },
        { code, dialledDigits(national) },
        { code, QString::fromStdString(nationalNumber) },
        { code, code.mid(1) + u' ' + QString::fromStdString(nationalNumber) },
        { code, code.mid(1) + u' ' + national },
        { code, inScript(national, u'\u0660') },
        { code, inScript(national, u'\u06F0') },
        { code, inScript(national, u'\uFF10') },
        { code, QStringLiteral("\u200E") + international + QStringLiteral("\u200F") },
        { code, national + QStringLiteral(" ext. 12") },
    };
}

// The example's international forms, and the form dialled from abroad, under other calling codes.
Forms formsUnderOtherCodes(const PhoneNumber& number)
{
    const QString international = formatted(number, PhoneNumberUtil::INTERNATIONAL);
    const QString e164 = formatted(number, PhoneNumberUtil::E164);
    Forms forms;
    for (const char* region : { "US", "AU", "DE", "RU", "BR", "JP" }) {
        const QString other = u'+' + QString::number(util().GetCountryCodeForRegion(region));
        for (const QString& form :
            { e164, international, QStringLiteral("00") + e164.mid(1), dialledFrom(number, region) })
            forms.emplace_back(other, form);
    }
    return forms;
}

// Each form means the example number only; where the earlier reading gave it, it still does.
void expectNothingLost(Forms (*formsOf)(const PhoneNumber&))
{
    for (const Example& example : examples()) {
        const QString meant = e164Digits(example.number);
        for (const auto& [code, phone] : formsOf(example.number)) {
            if (earlierChatNumber(code, phone) != meant)
                continue;
            EXPECT_EQ(chatNumber(code, phone), meant)
                << example.region << ' ' << code.toStdString() << ' ' << phone.toStdString();
        }
    }
}

TEST(ChatNumberExamples, NothingThatGaveTheMeantNumberUnderItsOwnCodeGivesAnotherNow)
{
    expectNothingLost(formsUnderItsOwnCode);
}

TEST(ChatNumberExamples, NothingThatGaveTheMeantNumberUnderAnotherCodeGivesAnotherNow)
{
    expectNothingLost(formsUnderOtherCodes);
}

} // namespace
} // namespace velomi
