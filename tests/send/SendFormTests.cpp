#include "send/SendForm.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace velomi {
namespace {

TEST(SendForm, NeedsANumericCharacterAndACallingCode)
{
    const struct {
        std::optional<QString> phone;
        std::optional<QString> code;
        bool enabled;
    } cases[] = {
        { "030 1234", "+49", true }, { "(0)", "+49", true },
        { "abc", "+49", false }, // letters count for nothing
        { "+ - ()", "+49", false }, // nor do plus, blanks, punctuation
        { "", "+49", false }, { std::nullopt, "+49", false },
        { QString::fromUtf16(u"\u0661"), "+49", true }, // Arabic-Indic one
        { QString::fromUtf16(u"\u00BD"), "+49", true }, // one half
        { QString::fromUtf16(u"\u216B"), "+49", true }, // Roman numeral twelve
        { QString::fromUtf16(u"\u2460"), "+49", true }, // circled one
        { QString::fromUtf16(u"\u4E09"), "+49", true }, // CJK three
        { QString::fromUtf16(u"\U0001D7D9"), "+49", true }, // mathematical double-struck one (surrogates)
        { QString::fromUtf16(u"e\u0301"), "+49", false }, // a letter with a combining mark
        { "5", "", false }, // no calling code
        { "5", std::nullopt, false }, { "5", "+", true }, // present and not empty is all that is asked
    };
    for (const auto& c : cases)
        EXPECT_EQ((SendForm { c.code, c.phone, std::nullopt }.channelsEnabled()), c.enabled)
            << (c.phone ? c.phone->toStdString() : "none") << " / "
            << (c.code ? c.code->toStdString() : "none");
}

// What each tile would do with what the form holds: the links come from the fields as typed and
// the message trimmed, whatever the tiles' state (a tile's action reads the fields itself).
TEST(SendForm, FieldsGiveTheTileStateAndTheLinks)
{
    const std::optional<QString> none;
    const struct {
        std::optional<QString> code;
        std::optional<QString> phone;
        std::optional<QString> message;
        bool enabled;
        std::optional<QString> whatsapp;
        std::optional<QString> business;
        std::optional<QString> sms;
    } cases[] = {
        { "+49", "030 123456", none, true, "https://wa.me/4930123456", "whatsapp://send?phone=4930123456",
            "+4930123456" },
        { "+1", "(650) 253-0000", "  Hi & bye\n", true, "https://wa.me/16502530000?text=Hi%20%26%20bye",
            "whatsapp://send?phone=16502530000&text=Hi%20%26%20bye", "+16502530000" },
        { "+44", "07400 123456", " \n ", true, "https://wa.me/447400123456",
            "whatsapp://send?phone=447400123456", "+447400123456" }, // a blank message adds no text
        { "", "030 123456", "Hi", false, none, none, none }, // no calling code: disabled, no link
        { none, "030 123456", "Hi", false, none, none, none },
        { "+49", "", "Hi", false, none, none, none }, // no phone text
        { "+49", none, none, false, none, none, none },
        // Letters alone keep the tiles off; the link rule still reads the calling code's digits.
        { "+49", "x", none, false, "https://wa.me/49", "whatsapp://send?phone=49", "+49" },
    };
    for (const auto& c : cases) {
        const SendForm form { c.code, c.phone, c.message };
        SCOPED_TRACE((c.code.value_or("none") + " / " + c.phone.value_or("none")).toStdString());
        EXPECT_EQ(form.channelsEnabled(), c.enabled);
        EXPECT_EQ(form.channelHint(), channelHintText(c.enabled));
        EXPECT_EQ(form.chatLink(SenderType::whatsapp, form.messageToSend()), c.whatsapp);
        EXPECT_EQ(form.chatLink(SenderType::whatsappBusiness, form.messageToSend()), c.business);
        EXPECT_EQ(form.chatLink(std::nullopt, form.messageToSend()), none);
        EXPECT_EQ(form.smsRecipient(), c.sms);
    }
}

TEST(SendForm, HintFollowsTheState)
{
    EXPECT_EQ(channelHintText(true), "Choose an app and open the chat.");
    EXPECT_EQ(channelHintText(false), "Enter a phone number to choose an app.");
}

} // namespace
} // namespace velomi
