/*
 * Formats printf-like lines and writes them to the "velomi" Qt logging category, and lets tests
 * capture them. formatString scans the format once: parsePlaceholder recognizes each placeholder
 * and render turns its argument into text. Captures share one process-wide registry. The first
 * capture installs captureHandler as the Qt message handler and keeps the one it replaced; every
 * capture pushes its buffer. The handler sends velomi lines to the newest live buffer and passes
 * everything else on; the last capture to go reinstalls the kept handler.
 */
#include "platform/foundation/SystemLog.h"

#include <QMutex>
#include <QMutexLocker>
#include <vector>

// QtInfoMsg as the category's default level, so the qCInfo lines below are enabled without any
// configuration.
Q_LOGGING_CATEGORY(velomiLog, "velomi", QtInfoMsg)

namespace velomi {

namespace detail {
struct LogBuffer {
    mutable QMutex mutex;
    QStringList lines;
};
} // namespace detail

namespace {

struct Placeholder {
    qsizetype length = 0; // characters consumed, 0 when none matches
    int position = -1; // explicit 1-based position, -1 when implicit
    QChar kind;
};

Placeholder parsePlaceholder(const QString& format, qsizetype at)
{
    // at points just past the '%'.
    qsizetype i = at;
    int position = -1;
    qsizetype digitsEnd = i;
    // Only ASCII digits count toward a position.
    while (digitsEnd < format.size() && format[digitsEnd].isDigit() && format[digitsEnd].unicode() < 128)
        ++digitsEnd;
    // Digits count as a position only when '$' follows: "%2$@" gives position 2. "%5d" is not a
    // placeholder, because '5' is no accepted kind.
    if (digitsEnd > i && digitsEnd < format.size() && format[digitsEnd] == u'$') {
        bool ok = false;
        position = format.mid(i, digitsEnd - i).toInt(&ok);
        // "%0$@" is rejected: positions are 1-based.
        if (!ok || position < 1)
            return {};
        i = digitsEnd + 1;
    }
    // An optional 'l', so "%ld" reads like "%d".
    if (i < format.size() && format[i] == u'l')
        ++i;
    if (i >= format.size())
        return {};
    const QChar kind = format[i];
    if (kind != u'@' && kind != u'd' && kind != u'f' && kind != u'i')
        return {};
    // The length counts from just past the '%', so "%2$ld" has length 4.
    return { i + 1 - at, position, kind };
}

QString render(QChar kind, const QVariant& value)
{
    // Always six decimals: 1.5 becomes "1.500000".
    if (kind == u'f')
        return QString::number(value.toDouble(), 'f', 6);
    if (kind == u'd' || kind == u'i')
        return QString::number(value.toLongLong());
    return value.toString();
}

struct CaptureRegistry {
    QMutex mutex;
    std::vector<std::weak_ptr<detail::LogBuffer>> stack;
    QtMessageHandler previous = nullptr;
};

CaptureRegistry& registry()
{
    // A function-local static, made on first use.
    static CaptureRegistry instance;
    return instance;
}

} // namespace

QString formatString(const QString& format, const QVariantList& args)
{
    QString result;
    result.reserve(format.size());
    // The implicit counter moves only for placeholders without a position: "%2$@ %@" with (a, b)
    // gives "b a".
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] != u'%') {
            result += format[i];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == u'%') {
            result += u'%';
            ++i;
            continue;
        }
        const Placeholder placeholder = parsePlaceholder(format, i + 1);
        // An unrecognized sequence emits just the '%', and the following characters are copied as
        // ordinary text, so "%x" stays "%x".
        if (placeholder.length == 0) {
            result += u'%';
            continue;
        }
        const qsizetype index = placeholder.position > 0 ? placeholder.position - 1 : next++;
        if (index < args.size())
            result += render(placeholder.kind, args[index]);
        else
            result += format.mid(i, placeholder.length + 1);
        // Skips the placeholder's characters; the loop's ++i then moves past the last one.
        i += placeholder.length;
    }
    return result;
}

void systemLog(const QString& format, const QVariantList& args)
{
    qCInfo(velomiLog).noquote() << formatString(format, args);
}

namespace {

void captureHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    auto& reg = registry();
    std::shared_ptr<detail::LogBuffer> top;
    QtMessageHandler previous = nullptr;
    {
        QMutexLocker locker(&reg.mutex);
        previous = reg.previous;
        if (!reg.stack.empty())
            top = reg.stack.back().lock();
    }
    const bool ours = context.category && qstrcmp(context.category, velomiLog().categoryName()) == 0;
    if (ours && top) {
        QMutexLocker locker(&top->mutex);
        top->lines.append(message);
        return;
    }
    if (previous)
        previous(type, context, message);
}

} // namespace

SystemLogCapture::SystemLogCapture()
    : m_buffer(std::make_shared<detail::LogBuffer>())
{
    auto& reg = registry();
    QMutexLocker locker(&reg.mutex);
    // Only the outermost capture installs the handler; nested captures just push their buffer.
    if (reg.stack.empty())
        reg.previous = qInstallMessageHandler(captureHandler);
    reg.stack.push_back(m_buffer);
}

SystemLogCapture::~SystemLogCapture()
{
    auto& reg = registry();
    QMutexLocker locker(&reg.mutex);
    // Removes this capture's own entry and any expired ones, so destruction in any order leaves
    // the stack consistent.
    std::erase_if(reg.stack, [this](const std::weak_ptr<detail::LogBuffer>& entry) {
        auto locked = entry.lock();
        return !locked || locked == m_buffer;
    });
    // Once no capture remains, the handler in place before the first capture is put back.
    if (reg.stack.empty())
        qInstallMessageHandler(reg.previous);
}

QStringList SystemLogCapture::lines() const
{
    QMutexLocker locker(&m_buffer->mutex);
    // Returns a copy taken under the buffer's mutex, since the handler may append from another
    // thread.
    return m_buffer->lines;
}

} // namespace velomi
