#pragma once

#include "send/ChatNumber.h"

#include <QString>
#include <optional>

namespace velomi {

// The messenger of a pending send.
enum class SenderType { whatsapp, whatsappBusiness };

// The sender types as text, where they are compared: only these two are recognised, exactly.
namespace SenderTypeText {
inline constexpr char whatsapp[] = "SENDER_WA";
inline constexpr char whatsappBusiness[] = "SENDER_WABUSINESS";
} // namespace SenderTypeText

[[nodiscard]] std::optional<QString> senderTypeText(std::optional<SenderType> senderType);
// nullopt for absent and for every text that is not one of the two, compared exactly.
[[nodiscard]] std::optional<SenderType> senderTypeFromText(const std::optional<QString>& text);

// Prefixes of the chat links by sender type.
class WhatsappUtils {
public:
    WhatsappUtils() = delete;

    // Not a link: marks an unrecognised or absent sender type.
    static constexpr char kErrorPrefix[] = "SENDER_ERROR";
    static constexpr char kClickToChatAddress[] = "https://wa.me/";

    static QString urlPrefix(const std::optional<QString>& senderType);
    static QString textParameterPrefix(const std::optional<QString>& senderType);
};

// The message as a query value: ASCII letters, digits and -._~!$'()*,;:@/ stay, every other
// character becomes its UTF-8 bytes as %XX (upper case). Text that is not valid UTF-16 (an
// unpaired surrogate) encodes to the empty text.
QString encodedMessage(const QString& message);

// The link that opens the chat, or nullopt when the sender type is not recognised or there is
// no chat number. A text parameter is added only with a message.
std::optional<QString> chatLink(const std::optional<QString>& senderType,
    const std::optional<QString>& callingCode, const std::optional<QString>& phone,
    const std::optional<QString>& message);

} // namespace velomi
