#include "send/PhoneText.h"

#include <QRegularExpression>
#include <algorithm>
#include <unicode/uchar.h>

namespace velomi {

namespace {

bool isAsciiLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

char keypadDigit(QChar letter)
{
    static constexpr char digits[] = "22233344455566677778889999";
    return digits[letter.toUpper().unicode() - u'A'];
}

void dropTrailingNonAlphanumerics(QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && !text.at(end - 1).isLetterOrNumber())
        --end;
    text.truncate(end);
}

// The library's extension labels, each only as a word of its own, with or without digits after it.
const QRegularExpression& trailingExtension()
{
    static const QRegularExpression pattern(
        QStringLiteral("(?:;ext=|,,|;|[#＃~～]|(?<!\\p{L})(?:e?xt(?:ensi(?:o\\x{301}?|ó))?n?"
                       "|ｅ?ｘｔｎ?|доб|anexo|int|ｉｎｔ|x|ｘ)(?!\\p{L}))[:.．]?[\\s,-]*\\p{Nd}{0,20}$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

} // namespace

QString readableText(const QString& phone)
{
    QString text;
    text.reserve(phone.size());
    for (const QChar c : phone) {
        if (c.isSpace())
            text += u' ';
        else if (c.category() != QChar::Other_Format)
            text += c;
    }
    dropTrailingNonAlphanumerics(text);
    // An extension is short: looking at the end only keeps a long pasted text from costing time.
    const qsizetype tail = std::max<qsizetype>(0, text.size() - 64);
    const QRegularExpressionMatch extension = trailingExtension().match(text, tail);
    if (extension.hasMatch()) {
        text.truncate(extension.capturedStart());
        dropTrailingNonAlphanumerics(text);
    }
    return text;
}

int asciiLetterCount(const QString& text)
{
    int letters = 0;
    for (const QChar c : text)
        letters += isAsciiLetter(c) ? 1 : 0;
    return letters;
}

QString keypadText(const QString& text)
{
    QString keyed = text;
    for (QChar& c : keyed)
        if (isAsciiLetter(c))
            c = QLatin1Char(keypadDigit(c));
    return keyed;
}

QString dialledDigits(const QString& text)
{
    if (asciiLetterCount(text) >= 3) {
        QString digits;
        for (const QChar c : keypadText(text))
            if (c >= u'0' && c <= u'9')
                digits += c;
        return digits;
    }
    // ICU's digits, as the phone-number library's: they can be newer than Qt's.
    QString digits;
    for (const char32_t c : text.toUcs4())
        if (u_charType(UChar32(c)) == U_DECIMAL_DIGIT_NUMBER)
            digits += QLatin1Char(char('0' + u_charDigitValue(UChar32(c))));
    return digits;
}

} // namespace velomi
