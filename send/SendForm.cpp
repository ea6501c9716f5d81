/*
 * Decides the tiles' state from the form's texts and derives the values a send uses; chatLink and
 * smsRecipient hand the texts on to the chat-number helpers.
 */
#include "send/SendForm.h"

#include "send/ChatNumber.h"

#include <QCoreApplication>
#include <QTextBoundaryFinder>
#include <unicode/uchar.h>

namespace velomi {

bool containsNumericCharacter(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    // Each grapheme cluster is judged by its first code point only: "+44" fails at "+" and
    // succeeds at "4", and a keycap digit counts through its leading digit.
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        const char32_t base = QStringView(text).mid(start, end - start).toUcs4().value(0);
        if (u_getIntPropertyValue(static_cast<UChar32>(base), UCHAR_NUMERIC_TYPE) != U_NT_NONE)
            return true;
        start = end;
    }
    return false;
}

bool channelsEnabled(const std::optional<QString>& phoneText, const std::optional<QString>& callingCodeText)
{
    // Only the phone text is checked for a numeric character; any non-empty calling code passes,
    // even a lone space.
    return phoneText && containsNumericCharacter(*phoneText) && callingCodeText
        && !callingCodeText->isEmpty();
}

QString channelHintText(bool enabled)
{
    return enabled ? QCoreApplication::translate("Localizable", "Choose an app and open the chat.")
                   : QCoreApplication::translate("Localizable", "Enter a phone number to choose an app.");
}

bool SendForm::hasNumberTexts() const
{
    return phone && !phone->isEmpty() && callingCode && !callingCode->isEmpty();
}

std::optional<QString> SendForm::messageToSend() const
{
    // An absent message is treated as empty; "  hi " becomes "hi", and whitespace alone yields
    // nullopt.
    const QString trimmed = message.value_or(QString()).trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

std::optional<QString> SendForm::chatLink(
    std::optional<SenderType> senderType, const std::optional<QString>& pendingMessage) const
{
    return velomi::chatLink(senderTypeText(senderType), callingCode, phone, pendingMessage);
}

std::optional<QString> SendForm::smsRecipient() const
{
    return velomi::smsRecipient(callingCode, phone);
}

} // namespace velomi
