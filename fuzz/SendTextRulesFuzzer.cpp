#include "fuzz/FuzzSupport.h"
#include "platform/foundation/SystemLog.h"
#include "platform/foundation/UrlOpener.h"
#include "send/CallingCode.h"
#include "send/WhatsappUtils.h"
#include "services/MessageComposer.h"

#include <QStringList>
#include <QUrl>
#include <algorithm>

using namespace velomi;

namespace {

bool isFlagOrGlobe(const QString& flag)
{
    if (flag == QString::fromUtf16(kGlobeFlag))
        return true;
    const auto scalars = flag.toUcs4();
    return scalars.size() == 2 && std::all_of(scalars.begin(), scalars.end(), [](char32_t c) {
        return c >= 0x1F1E6 && c <= 0x1F1FF;
    });
}

// The log line of a chat or SMS link is the same with every digit zeroed and every letter of the
// query crossed out: it shows nothing of the number or the message but their length.
void checkLogLine(const QUrl& link)
{
    QString masked = QString::fromLatin1(link.toEncoded());
    const qsizetype query = masked.indexOf(u'?');
    qsizetype escapeEnd = 0; // the two hex digits after a percent sign stay hex digits
    for (qsizetype i = 0; i < masked.size(); ++i) {
        const char16_t c = masked.at(i).unicode();
        if (c == u'%')
            escapeEnd = i + 3;
        else if (c >= u'0' && c <= u'9')
            masked[i] = u'0';
        else if (i >= escapeEnd && query >= 0 && i > query
            && ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            masked[i] = u'x';
    }
    const QString line = UrlOpener::describeForLog(link);
    VELOMI_FUZZ_CHECK(line == UrlOpener::describeForLog(QUrl::fromEncoded(masked.toLatin1())));
    VELOMI_FUZZ_CHECK(line.size() < 80);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startApplication();
    return 0;
}

// The input is text (see textOfEitherEncoding) split at NUL characters into calling code, phone,
// message and a link from outside the app.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList parts = fuzz::textOfEitherEncoding(data, size).split(QChar(0));
    const QString code = parts.value(0);
    const QString phone = parts.value(1);
    const QString message = parts.value(2);

    const QString normalizedCode = callingCodeText(code);
    VELOMI_FUZZ_CHECK(
        normalizedCode.isEmpty() || (normalizedCode.startsWith(u'+') && normalizedCode.count(u'+') == 1));
    // The ends are trimmed before the plus signs go, so a blank that stood before a trailing plus
    // sign stays at the end; only such a text changes when it is put through the rule again.
    VELOMI_FUZZ_CHECK(
        callingCodeText(normalizedCode) == normalizedCode || normalizedCode.trimmed() != normalizedCode);
    VELOMI_FUZZ_CHECK(isFlagOrGlobe(flagEmojiForCallingCode(code)));

    const auto number = chatNumber(code, phone);
    const auto recipient = smsRecipient(code, phone);
    VELOMI_FUZZ_CHECK(number.has_value() == recipient.has_value());
    if (recipient)
        VELOMI_FUZZ_CHECK(*recipient == QStringLiteral("+") + *number);

    for (const char* sender : { SenderTypeText::whatsapp, SenderTypeText::whatsappBusiness }) {
        const auto link = chatLink(QString::fromLatin1(sender), code, phone, message);
        if (!link)
            continue;
        const QUrl url(*link, QUrl::StrictMode);
        // The link either fits the desktop or is refused; either way its log line is clean.
        VELOMI_FUZZ_CHECK(
            UrlOpener::fitsDesktop(url) == (url.toEncoded().size() <= UrlOpener::kMaximumLinkLength));
        checkLogLine(url);
    }
    if (recipient)
        checkLogLine(MessageComposer::smsUrl({ *recipient }, message));

    // Link safety: only web links with a host pass.
    const SystemLogCapture refusals;
    const QUrl external(parts.value(3));
    if (UrlOpener::isSafeExternalLink(external)) {
        VELOMI_FUZZ_CHECK(external.isValid() && !external.host().isEmpty());
        VELOMI_FUZZ_CHECK(external.scheme().toLower() == u"https" || external.scheme().toLower() == u"http");
    }
    return 0;
}
