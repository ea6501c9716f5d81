/*
 * Table-driven tests check that chatNumber turns a picked calling code and typed phone text into
 * the international digits of the number meant, and that smsRecipient gives the same digits behind
 * a plus sign. Each row holds a label, the optional code, the optional phone text and the expected
 * digits or nullopt, and expectNumbers runs both functions on one row. The four groups cover plain
 * national and international forms, texts the phone-number library alone misreads or refuses, the
 * order in which readings are tried, and the digit rule used when no reading works, including
 * absent or empty inputs.
 */
#include "send/ChatNumber.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace velomi {
namespace {

// A nullopt code or phone stands for an absent field, and a nullopt number means neither function
// may return a number; what labels the row in failure output.
struct NumberCase {
    const char* what;
    std::optional<QString> code;
    std::optional<QString> phone;
    std::optional<QString> number;
};

// The SMS expectation is derived from the chat expectation, so the two functions cannot drift
// apart: for "491701234567" the recipient must be "+491701234567", and nullopt must stay nullopt.
void expectNumbers(const NumberCase& c)
{
    EXPECT_EQ(chatNumber(c.code, c.phone), c.number) << c.what;
    const std::optional<QString> recipient
        = c.number ? std::optional<QString>(u'+' + *c.number) : std::nullopt;
    EXPECT_EQ(smsRecipient(c.code, c.phone), recipient) << c.what;
}

TEST(ChatNumber, IsTheInternationalNumberThePersonMeant)
{
    // Worked example: "0170 1234567" under "+49" loses its trunk 0 and gains 49, giving
    // 491701234567, while Italy's "06 1234 5678" keeps its 0 and gives 390612345678. For
    // "1-800-FLOWERS", F, L, O, W, E, R and S become keypad digits 3569377, giving 18003569377.
    // The script-digit row must give the same result as the plain national row.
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
    // EXPECT_EQ does not stop the test, so every row is checked even after a failing one.
    for (const auto& c : cases)
        expectNumbers(c);
}

TEST(ChatNumber, ReadsNumbersTheLibraryMisreadOrRefused)
{
    // Under +1 the region's own international prefix is 011, so "0049 ..." still has to be read as
    // an international form. Labels, extensions, trailing # or *, bidi marks, narrow no-break
    // spaces and a fullwidth plus must all be set aside before reading. For "T00 1ADG" under +297,
    // T gives 8 and ADG gives 234, so the result is 2978001234.
    const NumberCase cases[] = {
        { "00 under +1, whose own prefix is 011", "+1", "0049 170 1234567", "491701234567" },
        { "00 with blanks under +1", "+1", "00 44 20 7946 0958", "442079460958" },
        { "00 and the picked code under +61, though possible nationally", "+61", "00 61 2 1234 5678",
            "61212345678" },
        { "00 under +55, whose prefix is 00 and a carrier code", "+55", "00 43 1 2345678", "4312345678" },
        { "Brazil's prefix with a carrier code", "+55", "0021 49 170 1234567", "491701234567" },
        { "Australia's prefix is not 00 and +1", "+61", "0011 239 981 2345", "2399812345" },
        { "the calling code again before the trunk prefix", "+43", "43 0664 123456", "43664123456" },
        { "the calling code again, possible but not valid nationally", "+55", "55 800123456", "55800123456" },
        { "a code of no region", "+800", "1234 5678", "80012345678" },
        { "another code of no region", "+979", "123456789", "979123456789" },
        { "vanity text starting with a letter", "+297", "T00 1ADG", "2978001234" },
        { "a trailing number sign", "+49", "0170-1234567#", "491701234567" },
        { "a trailing star", "+49", "0170 1234567 *", "491701234567" },
        { "an extension", "+49", "0170 1234567 ext. 12", "491701234567" },
        { "an extension after a vanity number", "+1", "1-800-FLOWERS x 12", "18003569377" },
        { "a label before the number", "+49", "Tel.: 0170 1234567", "491701234567" },
        { "bidi marks around and inside", "+49", QString::fromUtf16(u"\u202A+49\u200E 170 1234567\u202C"),
            "491701234567" },
        { "narrow no-break spaces", "+33", QString::fromUtf16(u"06\u202F12\u202F34\u202F56\u202F78"),
            "33612345678" },
        { "a fullwidth plus", "+1", QString::fromUtf16(u"\uFF0B49 170 1234567"), "491701234567" },
        { "Persian digits", "+49",
            QString::fromUtf16(u"\u06F0\u06F1\u06F7\u06F0 \u06F1\u06F2\u06F3\u06F4\u06F5\u06F6\u06F7"),
            "491701234567" },
    };
    for (const auto& c : cases)
        expectNumbers(c);
}

TEST(ChatNumber, TakesTheFirstReadingThatIsAValidNumber)
{
    // Readings are tried in order and the first valid one wins. "49 170 1234567" under +49 is
    // valid as a national number, so 49 is prepended again (49491701234567). "43 664 123456" under
    // +43 is not, so it falls through to the reading with the calling code typed again
    // (43664123456). When nothing is valid, "0170 123" is still taken as a possible national
    // number (49170123).
    const NumberCase cases[] = {
        { "a plus sign: the number as written, not the picked code", "+49", "+44 20 7946 0958",
            "442079460958" },
        { "the international prefix of the picked code's main region", "+1", "011 49 170 1234567",
            "491701234567" },
        { "the international prefix of another region of the code", "+7", "810 49 170 1234567",
            "491701234567" },
        { "national in the main region", "+61", "02 1234 5678", "61212345678" },
        { "national, a number of another region of the code", "+61", "08 9164 1234", "61891641234" },
        { "national, not completed with another region's area code", "+1", "555 0100", "15550100" },
        { "national before the calling code typed again", "+49", "49 170 1234567", "49491701234567" },
        { "the calling code typed again", "+43", "43 664 123456", "43664123456" },
        { "the calling code of no region before the digits", "+800", "1234 5678", "80012345678" },
        { "no valid reading: possible as a national number", "+49", "0170 123", "49170123" },
        { "no valid reading: the digit rule", "+1", "12ab", "112" },
    };
    for (const auto& c : cases)
        expectNumbers(c);
}

TEST(ChatNumber, KeepsTheDigitRuleWhereTheLibraryCannotReadTheText)
{
    // Under the digit rule the code's digits are followed by the phone's digits, and trunk zeros
    // are kept. "12ab" drops two letters to give 112, while "abc" becomes keypad 222. "+4x"
    // contributes only 4, giving 401701234567, and "-" leaves only the code, giving 1. An empty or
    // absent code or phone gives nullopt.
    const NumberCase cases[] = {
        { "too short to be a number", "+49", "5", "495" },
        { "two letters are dropped", "+1", "12ab", "112" },
        { "three letters become keypad digits", "+49", "abc", "49222" },
        { "no digit at all", "+1", "-", "1" },
        { "a code without a region", "+800", "1234", "8001234" },
        { "a code that is not a number", "+4x", "0170 1234567", "401701234567" },
        { "Arabic-Indic digits too short to read", "+49", QString::fromUtf16(u"\u0661\u0662"), "4912" },
        { "a text longer than any written number", "+49",
            QStringLiteral("0170 1234567") + QString(300, u' ') + u'a', "4901701234567" },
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
