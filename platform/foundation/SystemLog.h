#pragma once

#include <QList>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

Q_DECLARE_LOGGING_CATEGORY(velomiLog)

namespace velomi {

namespace detail {
struct LogBuffer;
}

// Fills "%@" (any value as text), "%d"/"%ld" (integer) and "%f" (six decimals) from args in
// order, or by position with "%2$@"; "%%" is a percent sign. A placeholder without a matching
// argument stays as written, extra arguments are ignored: a bad format never crashes.
QString formatString(const QString& format, const QVariantList& args = {});

// One line in the system log (the "velomi" logging category).
void systemLog(const QString& format, const QVariantList& args = {});

// Collects the lines written to the system log while it lives; for tests. Lines from any thread
// are collected. Captures nest: the innermost one receives the lines.
class SystemLogCapture {
public:
    SystemLogCapture();
    ~SystemLogCapture();
    SystemLogCapture(const SystemLogCapture&) = delete;
    SystemLogCapture& operator=(const SystemLogCapture&) = delete;

    QStringList lines() const;

private:
    std::shared_ptr<detail::LogBuffer> m_buffer;
};

} // namespace velomi
