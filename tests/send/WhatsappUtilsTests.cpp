/*
 * Tests the WhatsApp link helpers. It covers the URL and text-parameter prefixes chosen by
 * sender-type text and the round trip between the SenderType enum and that text. It also covers
 * percent-encoding of a message and chatLink, which joins the prefix, the digits of the calling
 * code and phone, and the encoded message. An unknown sender type, an empty calling code or an
 * empty phone gives no link.
 */
#include "send/WhatsappUtils.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace velomi {
namespace {

// The texts come from SenderTypeText, so these tests hold whatever values those constants have.
const QString kWa = QString::fromLatin1(SenderTypeText::whatsapp);
const QString kBusiness = QString::fromLatin1(SenderTypeText::whatsappBusiness);

TEST(WhatsappUtils, PrefixesBySenderType)
{
    EXPECT_EQ(WhatsappUtils::urlPrefix(kWa), "https://wa.me/");
    EXPECT_EQ(WhatsappUtils::textParameterPrefix(kWa), "?text=");
    EXPECT_EQ(WhatsappUtils::urlPrefix(kBusiness), "whatsapp://send?phone=");
    EXPECT_EQ(WhatsappUtils::textParameterPrefix(kBusiness), "&text=");
    // Matching is exact: a lowercased text, a trailing blank, an empty string or no value at all
    // gets the error prefix, an empty text prefix and no enum value.
    for (const std::optional<QString>& type : { std::optional<QString>(), std::optional<QString>("sender_wa"),
             std::optional<QString>("SENDER_WA "), std::optional<QString>("") }) {
        EXPECT_EQ(WhatsappUtils::urlPrefix(type), "SENDER_ERROR");
        EXPECT_EQ(WhatsappUtils::textParameterPrefix(type), "");
        EXPECT_EQ(senderTypeFromText(type), std::nullopt);
    }
    // The enum reads and writes exactly these two texts.
    for (const SenderType type : { SenderType::whatsapp, SenderType::whatsappBusiness })
        EXPECT_EQ(senderTypeFromText(senderTypeText(type)), type);
    EXPECT_EQ(senderTypeText(SenderType::whatsapp), kWa);
    EXPECT_EQ(senderTypeText(SenderType::whatsappBusiness), kBusiness);
    EXPECT_EQ(senderTypeText(std::nullopt), std::nullopt);
}

TEST(MessageEncoding, KeepsTheQueryMarksAndEscapesEverythingElse)
{
    // Letters, digits, the unreserved marks and the sub-delimiters, colon, at sign and slash pass
    // unchanged. Everything else, including plus, equals, question mark, hash and percent, is
    // turned into UTF-8 bytes and percent-escaped, so é becomes its two bytes %C3%A9.
    const struct {
        QString message;
        QString expected;
    } cases[] = {
        { "Hi & bye", "Hi%20%26%20bye" },
        { "a+b=c?", "a%2Bb%3Dc%3F" },
        { "50% off #1", "50%25%20off%20%231" },
        { "line\nbreak", "line%0Abreak" },
        { QString::fromUtf16(u"\u00E9"), "%C3%A9" },
        { QString::fromUtf16(u"\U0001F600"), "%F0%9F%98%80" },
        { "AZaz09-._~!$'()*,;:@/", "AZaz09-._~!$'()*,;:@/" },
        { "\"<>[]\\^`{|}", "%22%3C%3E%5B%5D%5C%5E%60%7B%7C%7D" },
        { "", "" },
        { QString(QChar(0xD800)) + "x", "" }, // an unpaired surrogate is not valid Unicode
        { "x" + QString(QChar(0xDC00)), "" },
    };
    // An unpaired high or low surrogate empties the whole result rather than leaving it partly
    // encoded.
    for (const auto& c : cases)
        EXPECT_EQ(encodedMessage(c.message), c.expected) << c.message.toStdString();
}

TEST(ChatLink, BothMessengersWithAndWithoutAMessage)
{
    // Blanks are dropped from the number, so "+49" and "170 1234" give 491701234; the business
    // scheme joins the text with & because its prefix already opens the query.
    EXPECT_EQ(chatLink(kWa, "+49", "170 1234", "Hi & bye"), "https://wa.me/491701234?text=Hi%20%26%20bye");
    EXPECT_EQ(chatLink(kWa, "+49", "170 1234", std::nullopt), "https://wa.me/491701234");
    EXPECT_EQ(chatLink(kBusiness, "+49", "170 1234", "Hi & bye"),
        "whatsapp://send?phone=491701234&text=Hi%20%26%20bye");
    EXPECT_EQ(chatLink(kBusiness, "+49", "170 1234", std::nullopt), "whatsapp://send?phone=491701234");
    // A message that cannot be encoded keeps the parameter, empty.
    EXPECT_EQ(chatLink(kWa, "+1", "2", QString(QChar(0xD800))), "https://wa.me/12?text=");
}

TEST(ChatLink, NothingForAnUnknownSenderOrNoNumber)
{
    // Only the two WhatsApp sender texts produce links, so an SMS sender type gets none.
    EXPECT_EQ(chatLink("SENDER_SMS", "+49", "170", "x"), std::nullopt);
    EXPECT_EQ(chatLink(std::nullopt, "+49", "170", "x"), std::nullopt);
    EXPECT_EQ(chatLink(kWa, "", "170", "x"), std::nullopt);
    EXPECT_EQ(chatLink(kBusiness, "+49", "", "x"), std::nullopt);
}

} // namespace
} // namespace velomi
