#include "platform/graphics/PictureDiskCache.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/PrivateFolder.h"
#include "platform/foundation/SerialWorker.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <utility>

namespace velomi {

namespace {

constexpr char kMagic[8] = { 'V', 'L', 'M', 'P', 'I', 'C', '0', '2' };

// What precedes the key and the pixels in a file.
struct Header {
    char magic[8];
    quint32 keyLength;
    qint32 width;
    qint32 height;
    qint32 format;
    double devicePixelRatio;
    quint64 pixelBytes;
    quint64 checksum; // of the fields above, the key and the pixels
};

// Fletcher-style running sums in four 64-bit lanes, two lanes to a vector register: the same in
// every process (Qt's hashes are seeded per process), cheap next to copying a full-window picture,
// and enough to tell a torn or damaged file, not a forged one.
class Checksum {
public:
    void add(const void* bytes, std::size_t length)
    {
        const auto* data = static_cast<const uchar*>(bytes);
        for (; length >= sizeof(Lanes); data += sizeof(Lanes), length -= sizeof(Lanes)) {
            Lanes words;
            std::memcpy(&words, data, sizeof words);
            m_sum += words;
            m_sumOfSums += m_sum;
        }
        for (; length > 0; ++data, --length) {
            m_sum[0] += *data;
            m_sumOfSums += m_sum;
        }
    }

    [[nodiscard]] quint64 value() const
    {
        quint64 hash = 0xcbf29ce484222325ULL;
        for (int i = 0; i < kLanes; ++i)
            for (const quint64 lane : { m_sum[i], m_sumOfSums[i] })
                hash = (hash ^ lane) * 0x100000001b3ULL;
        return hash;
    }

private:
    static constexpr int kLanes = 4;
    typedef quint64 Lanes __attribute__((vector_size(kLanes * sizeof(quint64))));
    Lanes m_sum {};
    Lanes m_sumOfSums {};
};

quint64 checksumOf(const Header& header, const QByteArray& key, const uchar* pixels)
{
    Checksum sum;
    sum.add(&header, offsetof(Header, checksum));
    sum.add(key.constData(), std::size_t(key.size()));
    sum.add(pixels, std::size_t(header.pixelBytes));
    return sum.value();
}

QString folderName(const QString& version)
{
    QString safe = version;
    for (QChar& c : safe)
        if (!c.isLetterOrNumber() && c != u'.' && c != u'-')
            c = u'_';
    return QStringLiteral("pictures-") + safe;
}

// The picture a file of `key` holds, if it reads back whole.
std::optional<QImage> readPicture(QIODevice& file, const QByteArray& key)
{
    Header header;
    if (file.read(reinterpret_cast<char*>(&header), sizeof header) != qint64(sizeof header))
        return std::nullopt;
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.keyLength != quint32(key.size())
        || file.read(key.size()) != key)
        return std::nullopt;
    if (header.width <= 0 || header.height <= 0 || header.width > 16384 || header.height > 16384
        || header.format <= QImage::Format_Invalid || header.format >= QImage::NImageFormats
        || !(header.devicePixelRatio > 0))
        return std::nullopt;
    QImage image(header.width, header.height, QImage::Format(header.format));
    if (image.isNull() || quint64(image.sizeInBytes()) != header.pixelBytes
        || file.size() - file.pos() != image.sizeInBytes())
        return std::nullopt;
    // Straight into the picture: a full-window one is not held twice at start.
    if (file.read(reinterpret_cast<char*>(image.bits()), image.sizeInBytes()) != image.sizeInBytes()
        || checksumOf(header, key, image.constBits()) != header.checksum)
        return std::nullopt;
    image.setDevicePixelRatio(header.devicePixelRatio);
    return image;
}

} // namespace

// What the interface thread and the writing thread share.
struct PictureDiskCache::State {
    std::mutex mutex;
    // File names on disk, listed once; a name missing here is not looked for.
    std::optional<QSet<QString>> onDisk;
    // Files given to the writer and not yet written, by file name.
    QHash<QString, QByteArray> pending;
    bool othersRemoved = false;
    // Declared last, so that its jobs finish before the rest goes.
    SerialWorker writer;
};

PictureDiskCache::PictureDiskCache(const QString& folder, const QString& version)
    : m_directory(folder + u'/' + folderName(version))
    , m_folder(folder)
    , m_state(std::make_shared<State>())
{
}

QString PictureDiskCache::filePath(const QByteArray& key) const
{
    return m_directory + u'/'
        + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Blake2b_160).toHex())
        + QStringLiteral(".pic");
}

std::optional<QImage> PictureDiskCache::find(const QByteArray& key) const
{
    if (!isEnabled())
        return std::nullopt;
    const QString path = filePath(key);
    const QString name = QFileInfo(path).fileName();
    {
        const std::lock_guard lock(m_state->mutex);
        if (const auto pending = m_state->pending.constFind(name); pending != m_state->pending.cend()) {
            QBuffer buffer;
            buffer.setData(*pending);
            buffer.open(QIODevice::ReadOnly);
            return readPicture(buffer, key);
        }
        if (!m_state->onDisk) {
            const auto names = QDir(m_directory).entryList({ QStringLiteral("*.pic") }, QDir::Files);
            m_state->onDisk = QSet<QString>(names.cbegin(), names.cend());
        }
        if (!m_state->onDisk->contains(name))
            return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return readPicture(file, key);
}

void PictureDiskCache::store(const QByteArray& key, const QImage& image)
{
    if (!isEnabled() || image.isNull())
        return;
    Header header {};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.keyLength = quint32(key.size());
    header.width = image.width();
    header.height = image.height();
    header.format = image.format();
    header.devicePixelRatio = image.devicePixelRatio();
    header.pixelBytes = quint64(image.sizeInBytes());
    header.checksum = checksumOf(header, key, image.constBits());
    QByteArray bytes;
    bytes.reserve(qsizetype(sizeof header) + key.size() + image.sizeInBytes());
    bytes.append(reinterpret_cast<const char*>(&header), sizeof header);
    bytes.append(key);
    bytes.append(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());

    const QString path = filePath(key);
    const QString name = QFileInfo(path).fileName();
    {
        const std::lock_guard lock(m_state->mutex);
        m_state->pending.insert(name, bytes);
    }
    m_state->writer.post([state = m_state.get(), folder = m_folder, directory = m_directory, path, name,
                             bytes] {
        if (!std::exchange(state->othersRemoved, true)) {
            // Pictures of another version are never read again.
            const QString own = QDir(directory).dirName();
            for (const QString& other : QDir(folder).entryList({ QStringLiteral("pictures-*") }, QDir::Dirs))
                if (other != own)
                    QDir(folder + u'/' + other).removeRecursively();
        }
        // The pictures may show what was on screen (a blur reads the scene beneath it), so they
        // are kept as privately as the preferences; a torn write never takes a good file's place.
        const bool written = !makePrivateFolder(directory) && !writeFileAtomically(path, bytes);
        const std::lock_guard lock(state->mutex);
        // A later store of the same key stays pending until its own write.
        if (state->pending.value(name).constData() == bytes.constData())
            state->pending.remove(name);
        if (written && state->onDisk)
            state->onDisk->insert(name);
    });
}

void PictureDiskCache::waitForWrites() const
{
    if (m_state)
        m_state->writer.wait();
}

} // namespace velomi
