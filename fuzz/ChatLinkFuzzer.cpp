/*
 * Checks properties of the chat-link helpers on arbitrary text. Any number that chatNumber returns
 * must be ASCII digits only. An encoded message may hold only unreserved ASCII characters or
 * well-formed percent escapes. Every link built, for the input's sender and for WhatsApp, must
 * begin with that sender's URL prefix.
 */
#include "fuzz/FuzzSupport.h"
#include "send/WhatsappUtils.h"

#include <QStringList>

using namespace velomi;

namespace {

bool isAsciiDigits(const QString& text)
{
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

bool isQueryValue(const QString& text)
{
    static const QString kept = QStringLiteral("-._~!$'()*,;:@/");
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() < 128 && (c.isLetterOrNumber() || kept.contains(c)))
            continue;
        // A '%' needs two hex digits after it. "%4" fails because i + 2 equals the size, while
        // "%41" passes and the loop skips the two digits.
        if (c != u'%' || i + 2 >= text.size() || !isxdigit(text.at(i + 1).unicode())
            || !isxdigit(text.at(i + 2).unicode()))
            return false;
        i += 2;
    }
    return true;
}

} // namespace

// The input is text (see textOfEitherEncoding) split at NUL characters into sender type, calling
// code, phone and message.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList parts = fuzz::textOfEitherEncoding(data, size).split(QChar(0));
    // Fields past the end of the input become nullopt, so a short input tests the helpers with
    // missing arguments.
    auto part = [&](int i) { return i < parts.size() ? std::optional(parts.at(i)) : std::nullopt; };

    if (const auto number = chatNumber(part(1), part(2)))
        VELOMI_FUZZ_CHECK(isAsciiDigits(*number));
    VELOMI_FUZZ_CHECK(isQueryValue(encodedMessage(part(3).value_or(QString()))));
    // Each link is built twice: once with the sender from the input, and once with the WhatsApp
    // sender type.
    for (const auto& sender : { part(0), std::optional<QString>(SenderTypeText::whatsapp) }) {
        const auto link = chatLink(sender, part(1), part(2), part(3));
        if (link)
            VELOMI_FUZZ_CHECK(link->startsWith(WhatsappUtils::urlPrefix(sender)));
    }
    return 0;
}
