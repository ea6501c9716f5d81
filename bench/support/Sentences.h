#pragma once

#include <QString>

namespace velomi::bench {

// A message of `length` characters made of one everyday sentence over and over.
inline QString sentences(qsizetype length)
{
    const QString sentence = QStringLiteral("Running ten minutes late, see you at the corner cafe soon. ");
    QString text;
    while (text.size() < length)
        text += sentence;
    return text.left(length);
}

} // namespace velomi::bench
