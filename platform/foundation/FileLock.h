#pragma once

#include <QString>
#include <chrono>
#include <optional>

namespace velomi {

// An advisory lock on a file (mode 0600), held while this object lives. The system lets go of
// it however the process ends, so a process that crashed leaves no claim behind.
class FileLock {
public:
    // The reason take() gives when another process holds the lock.
    static constexpr char kHeldReason[] = "held by another process";

    // Takes the lock, trying for up to `patience`; nothing when another process holds it then,
    // or the file cannot be made (`reason` says which when given).
    [[nodiscard]] static std::optional<FileLock> take(
        const QString& path, std::chrono::milliseconds patience = {}, QString* reason = nullptr);

    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

private:
    explicit FileLock(int descriptor)
        : m_descriptor(descriptor)
    {
    }

    int m_descriptor = -1;
};

} // namespace velomi
