#pragma once

#include <QStringList>

namespace velomi {

// The arguments a process was started with, the executable path first. main takes the real
// ones; a test gives the ones it launches the app with.
class ProcessInfo {
public:
    ProcessInfo() = default;
    explicit ProcessInfo(QStringList arguments)
        : m_arguments(std::move(arguments))
    {
    }
    // QCoreApplication::arguments().
    [[nodiscard]] static ProcessInfo current();

    [[nodiscard]] const QStringList& arguments() const { return m_arguments; }
    // True when one argument equals text exactly, as a whole and in the same case.
    [[nodiscard]] bool hasArgument(const QString& text) const
    {
        return m_arguments.contains(text, Qt::CaseSensitive);
    }

private:
    QStringList m_arguments;
};

} // namespace velomi
