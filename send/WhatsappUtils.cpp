/*
 * Maps sender types to and from their text and builds chat links from them. The sender type text
 * picks the link prefix and the text parameter, chatNumber supplies the number, and encodedMessage
 * percent-encodes the message's UTF-8 bytes. An unrecognised or absent sender type gives the error
 * prefix, which chatLink turns into nullopt.
 */
#include "send/WhatsappUtils.h"

#include <string>

namespace velomi {

namespace {

// A high surrogate followed by a low one is consumed as a pair. Any other surrogate, including a
// high one at the end, makes the text invalid.
bool isValidUtf16(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return false;
    }
    return true;
}

// Bytes 0x80 and above match none of these ASCII ranges or marks, so every non-ASCII character is
// encoded.
bool staysUnencoded(char byte)
{
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9'))
        return true;
    static constexpr char marks[] = "-._~!$'()*,;:@/";
    for (const char mark : std::string_view(marks))
        if (byte == mark)
            return true;
    return false;
}

} // namespace

std::optional<QString> senderTypeText(std::optional<SenderType> senderType)
{
    if (!senderType)
        return std::nullopt;
    // Any sender type other than whatsapp gives the business text.
    return QString::fromLatin1(
        *senderType == SenderType::whatsapp ? SenderTypeText::whatsapp : SenderTypeText::whatsappBusiness);
}

std::optional<SenderType> senderTypeFromText(const std::optional<QString>& text)
{
    if (text == QLatin1String(SenderTypeText::whatsapp))
        return SenderType::whatsapp;
    if (text == QLatin1String(SenderTypeText::whatsappBusiness))
        return SenderType::whatsappBusiness;
    return std::nullopt;
}

QString WhatsappUtils::urlPrefix(const std::optional<QString>& senderType)
{
    if (senderType == QLatin1String(SenderTypeText::whatsapp))
        return QString::fromLatin1(kClickToChatAddress);
    if (senderType == QLatin1String(SenderTypeText::whatsappBusiness))
        return QStringLiteral("whatsapp://send?phone=");
    return QString::fromLatin1(kErrorPrefix);
}

QString WhatsappUtils::textParameterPrefix(const std::optional<QString>& senderType)
{
    if (senderType == QLatin1String(SenderTypeText::whatsapp))
        return QStringLiteral("?text=");
    if (senderType == QLatin1String(SenderTypeText::whatsappBusiness))
        return QStringLiteral("&text=");
    return {};
}

QString encodedMessage(const QString& message)
{
    if (!isValidUtf16(message))
        return {};
    static constexpr char hex[] = "0123456789ABCDEF";
    QString encoded;
    const QByteArray bytes = message.toUtf8();
    // Each encoded byte becomes %XX, so the output has at most three characters per byte.
    encoded.reserve(bytes.size() * 3);
    for (const char byte : bytes) {
        if (staysUnencoded(byte)) {
            encoded += QLatin1Char(byte);
            continue;
        }
        // Unsigned so that the shifts split the byte into two nibbles. For example, é is C3 A9 in
        // UTF-8 and becomes %C3%A9, and a space becomes %20.
        const auto value = static_cast<unsigned char>(byte);
        encoded += u'%';
        encoded += QLatin1Char(hex[value >> 4]);
        encoded += QLatin1Char(hex[value & 0x0F]);
    }
    return encoded;
}

std::optional<QString> chatLink(const std::optional<QString>& senderType,
    const std::optional<QString>& callingCode, const std::optional<QString>& phone,
    const std::optional<QString>& message)
{
    const QString prefix = WhatsappUtils::urlPrefix(senderType);
    if (prefix == QLatin1String(WhatsappUtils::kErrorPrefix))
        return std::nullopt;
    const auto number = chatNumber(callingCode, phone);
    if (!number)
        return std::nullopt;
    if (!message)
        return prefix + *number;
    // A message that is not valid UTF-16 encodes to empty text, so the link then ends with the
    // bare parameter, such as ?text=.
    return prefix + *number + WhatsappUtils::textParameterPrefix(senderType) + encodedMessage(*message);
}

} // namespace velomi
