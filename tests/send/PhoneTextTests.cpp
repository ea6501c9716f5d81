/*
 * Tests cover the phone-text helpers used before the phone-number library is loaded. readableText
 * cuts dial symbols and extensions off the end, turns any blank into a space and removes format
 * characters. keypadText maps letters to keypad digits. dialledDigits is compared with the
 * library's NormalizeDigitsOnly for every Unicode scalar value.
 */
#include "send/PhoneText.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>
#include <phonenumbers/phonenumberutil.h>
#include <string>

namespace velomi {
namespace {

TEST(PhoneText, ReadableTextEndsWithTheNumber)
{
    const struct {
        const char* what;
        QString phone;
        QString readable;
    } cases[] = {
        { "a trailing number sign", "0170-1234567#", "0170-1234567" },
        { "trailing stars and blanks", "0170 1234567 ** ", "0170 1234567" },
        { "an extension", "0170 1234567 ext. 12", "0170 1234567" },
        { "an extension in capitals after a comma", "0170 1234567, EXT 12", "0170 1234567" },
        { "an x extension", "555 1234 x12", "555 1234" },
        { "a dialling format extension", "+1 650 253 0000;ext=123", "+1 650 253 0000" },
        { "a number sign extension", "555 1234 #12", "555 1234" },
        { "a Spanish extension", "555 1234 anexo 12", "555 1234" },
        { "an extension marker without digits", "0170 1234567 ext.", "0170 1234567" },
        { "an X that ends a vanity word stays", "1-800-GO-FEDEX", "1-800-GO-FEDEX" },
        { "an X inside a word before digits stays", "1-800-TAX 1040", "1-800-TAX 1040" },
        { "blanks of any kind become spaces", QString::fromUtf16(u"030\u00A0123\u202F45\t67"),
            "030 123 45 67" },
        { "format characters go", QString::fromUtf16(u"\u202A+49\u200E 170\u200B1\u202C"), "+49 1701" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(readableText(c.phone), c.readable) << c.what;
}

TEST(PhoneText, KeypadTextReplacesLettersOnly)
{
    // T gives 8, adg gives 234, PQRS gives 7777 and wxyz gives 9999, while digits, blanks, dashes
    // and slashes stay as they are.
    EXPECT_EQ(keypadText(QStringLiteral("T00 1-adg/PQRS wxyz")), QStringLiteral("800 1-234/7777 9999"));
}

// The program reads digits without the phone-number library, which it opens only later: every
// character keeps the digit, or goes, as the library's own digit rule has it, alone and amid text.
TEST(PhoneText, DialledDigitsAgreeWithTheLibrary)
{
    const auto& library = *i18n::phonenumbers::PhoneNumberUtil::GetInstance();
    const auto libraryDigits = [&library](const QString& text) {
        std::string number = text.toStdString();
        library.NormalizeDigitsOnly(&number);
        return QString::fromStdString(number);
    };
    int differing = 0;
    // Loops over every code point from U+0001 to U+10FFFF, skipping the surrogate range D800 to
    // DFFF, whose values are not scalar values and cannot stand alone as text.
    for (char32_t c = 1; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        // Each character sits between parentheses before the digits 12, so it is tested among
        // other text rather than alone.
        const QString text = u'(' + QString::fromUcs4(&c, 1) + QStringLiteral(") 12");
        // The counter only rises on a difference, and only the first ten differences are reported,
        // which keeps output bounded while all of them are still counted.
        if (dialledDigits(text) != libraryDigits(text) && ++differing <= 10)
            ADD_FAILURE() << "U+" << std::hex << unsigned(c) << ": " << dialledDigits(text).toStdString()
                          << " against the library's " << libraryDigits(text).toStdString();
    }
    EXPECT_EQ(differing, 0);
}

} // namespace
} // namespace velomi
