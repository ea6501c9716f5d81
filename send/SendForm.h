#pragma once

#include "send/WhatsappUtils.h"

#include <QString>
#include <optional>

namespace velomi {

// True when a character (grapheme cluster) of the text has a first code point with a Unicode
// numeric type: decimal, digit or numeric. Digits of every script, fractions, Roman numerals and
// CJK numerals count; letters, blanks and punctuation do not.
bool containsNumericCharacter(const QString& text);

// The channel tiles are enabled exactly when the phone text holds a numeric character and the
// calling-code text is present and not empty.
bool channelsEnabled(const std::optional<QString>& phoneText, const std::optional<QString>& callingCodeText);

// The hint under the tiles for that state (localized).
QString channelHintText(bool enabled);

// The send screen's form as values: what its three fields hold, and what follows from that for
// the tiles. No views; the screen reads its fields into one whenever it needs an answer.
struct SendForm {
    std::optional<QString> callingCode;
    std::optional<QString> phone;
    std::optional<QString> message;

    // All three tiles share this state.
    [[nodiscard]] bool channelsEnabled() const { return velomi::channelsEnabled(phone, callingCode); }
    [[nodiscard]] QString channelHint() const { return channelHintText(channelsEnabled()); }
    // Both number texts present and not empty: what the alert and the SMS composer need.
    [[nodiscard]] bool hasNumberTexts() const;
    // The message trimmed at both ends; nullopt when nothing is left.
    [[nodiscard]] std::optional<QString> messageToSend() const;
    // The link a WhatsApp tile opens, with `pendingMessage` (captured at the tap) as its text;
    // nullopt without a sender type or without a chat number.
    [[nodiscard]] std::optional<QString> chatLink(
        std::optional<SenderType> senderType, const std::optional<QString>& pendingMessage) const;
    // The SMS recipient: the chat number with a leading plus sign.
    [[nodiscard]] std::optional<QString> smsRecipient() const;
};

} // namespace velomi
