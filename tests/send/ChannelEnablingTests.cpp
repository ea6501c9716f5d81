#include "send/ChannelEnabling.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace velomi {
namespace {

TEST(ChannelEnabling, NeedsANumericCharacterAndACallingCode)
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
        EXPECT_EQ(channelsEnabled(c.phone, c.code), c.enabled)
            << (c.phone ? c.phone->toStdString() : "none") << " / "
            << (c.code ? c.code->toStdString() : "none");
}

TEST(ChannelEnabling, HintFollowsTheState)
{
    EXPECT_EQ(channelHintText(true), "Choose an app and open the chat.");
    EXPECT_EQ(channelHintText(false), "Enter a phone number to choose an app.");
}

} // namespace
} // namespace velomi
