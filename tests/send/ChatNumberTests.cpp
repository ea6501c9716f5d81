#include "send/ChatNumber.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace velomi {
namespace {

struct NumberCase {
    const char* what;
    std::optional<QString> code;
    std::optional<QString> phone;
    std::optional<QString> number;
};

void expectNumbers(const NumberCase& c)
{
    EXPECT_EQ(chatNumber(c.code, c.phone), c.number) << c.what;
    const std::optional<QString> recipient
        = c.number ? std::optional<QString>(u'+' + *c.number) : std::nullopt;
    EXPECT_EQ(smsRecipient(c.code, c.phone), recipient) << c.what;
}

TEST(ChatNumber, IsTheInternationalNumberThePersonMeant)
{
    const NumberCase cases[] = {
        { "national form with the trunk prefix", "+49", "0170 1234567", "491701234567" },
        { "national form without it", "+49", "170 1234567", "491701234567" },
        { "brackets, blanks and a dash", "+49", "(030) 123-45 67", "49301234567" },
        { "plus form with the chosen code", "+49", "+49 170 1234567", "491701234567" },
        { "plus form with another code", "+49", "+44 7700 900123", "447700900123" },
        { "plus form with a trunk prefix in brackets", "+44", "+44 (0)20 7946 0958", "442079460958" },
        { "00 form with the chosen code", "+49", "0049 170 1234567", "491701234567" },
        { "00 form with another code", "+49", "0044 7700 900123", "447700900123" },
        { "the international prefix of the chosen region", "+1", "011 49 170 1234567", "491701234567" },
        { "Italy keeps its leading zero", "+39", "06 1234 5678", "390612345678" },
        { "Italian mobile", "+39", "312 345 6789", "393123456789" },
        { "United Kingdom drops its trunk 0", "+44", "07700 900123", "447700900123" },
        { "vanity letters", "+1", "1-800-FLOWERS", "18003569377" },
        { "vanity letters in lower case", "+1", "800 flowers", "18003569377" },
        { "Arabic-Indic digits", "+49",
            QString::fromUtf16(u"\u0660\u0661\u0667\u0660 \u0661\u0662\u0663\u0664\u0665\u0666\u0667"),
            "491701234567" },
    };
    for (const auto& c : cases)
        expectNumbers(c);
}

TEST(ChatNumber, KeepsTheDigitRuleWhereTheLibraryCannotReadTheText)
{
    const NumberCase cases[] = {
        { "too short to be a number", "+49", "5", "495" },
        { "two letters are dropped", "+1", "12ab", "112" },
        { "three letters become keypad digits", "+49", "abc", "49222" },
        { "no digit at all", "+1", "-", "1" },
        { "a code without a region", "+800", "1234", "8001234" },
        { "a code that is not a number", "+4x", "0170 1234567", "401701234567" },
        { "Arabic-Indic digits too short to read", "+49", QString::fromUtf16(u"\u0661\u0662"), "4912" },
        { "empty calling code", "", "123", std::nullopt },
        { "no calling code", std::nullopt, "123", std::nullopt },
        { "empty phone", "+1", "", std::nullopt },
        { "no phone", "+1", std::nullopt, std::nullopt },
    };
    for (const auto& c : cases)
        expectNumbers(c);
}

} // namespace
} // namespace velomi
