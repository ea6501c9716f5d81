#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <memory>
#include <optional>

namespace velomi {

// Pictures that depend only on their parameters (blurred shadows), kept on disk from one launch
// to the next so that a returning user's first frame draws them instead of rendering them again.
// Each picture is one file in `<folder>/pictures-<version>/`, named by a hash of its key and
// holding the key itself, the pixels and their checksum. Files are written atomically; one that
// does not read back whole, or holds another key, is ignored (and replaced by the next store).
// Pictures of other versions are removed when this version first stores one.
//
// A renderer reads and fills the cache it was given (the app gives its windows one through the
// platform context; tests and benchmarks choose); a default-made cache is off. Called on the
// interface thread, which touches the disk only to read a picture the folder held at start:
// stores go to a thread of the cache's own, and what is on disk is listed once.
class PictureDiskCache {
public:
    PictureDiskCache() = default;
    PictureDiskCache(const QString& folder, const QString& version);

    [[nodiscard]] bool isEnabled() const { return !m_directory.isEmpty(); }
    // The folder the pictures of this version go to.
    [[nodiscard]] QString directory() const { return m_directory; }

    [[nodiscard]] std::optional<QImage> find(const QByteArray& key) const;
    // Quietly keeps nothing when the folder cannot be written. Found at once; on disk later.
    void store(const QByteArray& key, const QImage& image);
    // Returns once every picture stored so far is on disk (or could not be written).
    void waitForWrites() const;

    // The file a key's picture is kept in.
    [[nodiscard]] QString filePath(const QByteArray& key) const;

private:
    struct State;

    QString m_directory;
    QString m_folder;
    std::shared_ptr<State> m_state;
};

} // namespace velomi
