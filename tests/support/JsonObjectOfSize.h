#pragma once

#include <QByteArray>

namespace velomi::test {

// A valid JSON object, {"k":"xxx…"}, of exactly `size` bytes, for tests of body-size limits.
// `size` must be at least 8, the length of the object with an empty text.
inline QByteArray objectOfSize(qsizetype size)
{
    QByteArray body = "{\"k\":\"";
    body += QByteArray(size - body.size() - 2, 'x');
    body += "\"}";
    return body;
}

} // namespace velomi::test
