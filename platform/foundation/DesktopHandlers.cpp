/*
 * Collects the link schemes named in the XDG application databases and keeps the set current from
 * a thread of its own. The constructor starts that thread and queues the first readAgain on it.
 * readAgain refreshes the watched paths before it reads, stores the result under the mutex, and
 * wakes any handles() call blocked on the condition variable. Watcher signals all lead to a single
 * queued readAgain through m_readQueued, which the mutex guards. The destructor stops the thread,
 * and the reader, with the watcher parented to it, is deleted on the thread's finished signal.
 */
#include "platform/foundation/DesktopHandlers.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTextStream>
#include <QThread>

namespace velomi {

namespace {

constexpr QLatin1String kSchemePrefix("x-scheme-handler/");

// An unset variable, an empty one, or one holding only colons falls back to the given default
// list.
QStringList directoriesFromEnvironment(const char* listVariable, const QString& fallback)
{
    QStringList dirs = qEnvironmentVariable(listVariable).split(u':', Qt::SkipEmptyParts);
    if (dirs.isEmpty())
        dirs = fallback.split(u':', Qt::SkipEmptyParts);
    return dirs;
}

// The variable's value as it stands, or the folder below home when the variable is unset or empty.
QString homeDirectory(const char* variable, const QString& fallbackBelowHome)
{
    const QString value = qEnvironmentVariable(variable);
    return value.isEmpty() ? QDir::homePath() + u'/' + fallbackBelowHome : value;
}

QStringList configDirectories()
{
    return QStringList { homeDirectory("XDG_CONFIG_HOME", QStringLiteral(".config")) }
    + directoriesFromEnvironment("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
}

// Each data folder gets "/applications" appended, so "/usr/share" becomes
// "/usr/share/applications".
QStringList applicationDirectories()
{
    QStringList dirs { homeDirectory("XDG_DATA_HOME", QStringLiteral(".local/share")) };
    dirs += directoriesFromEnvironment("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    for (auto& dir : dirs)
        dir += QStringLiteral("/applications");
    return dirs;
}

// Adds the schemes that the sections name: with `valueKey` empty, every key
// "x-scheme-handler/<scheme>" with at least one entry; otherwise the "x-scheme-handler/<scheme>"
// entries of that key (split at ';').
void addSchemes(
    QSet<QString>& schemes, const QString& path, const QStringList& sections, const QString& valueKey = {})
{
    // A missing or unreadable file adds nothing; none of the databases has to exist.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    bool inSection = false;
    QString line;
    const auto add = [&](const QString& mimeType) {
        // The length check drops a bare "x-scheme-handler/" with nothing after it; lower-casing
        // lets handles() match any case.
        if (mimeType.startsWith(kSchemePrefix, Qt::CaseInsensitive) && mimeType.size() > kSchemePrefix.size())
            schemes.insert(mimeType.mid(kSchemePrefix.size()).toLower());
    };
    while (in.readLineInto(&line)) {
        line = line.trimmed();
        if (line.startsWith(u'[')) {
            // A header line loses its first and last characters before the match, and any header
            // that does not match ends the wanted section.
            inSection = sections.contains(line.mid(1, line.size() - 2));
            continue;
        }
        if (!inSection)
            continue;
        const auto equals = line.indexOf(u'=');
        // A line with no '=' (-1) or with an empty key (0) is skipped.
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const auto entries = line.mid(equals + 1).split(u';', Qt::SkipEmptyParts);
        // In mimeapps.list, "x-scheme-handler/mailto=mail.desktop;" adds "mailto", while a key
        // followed only by ";" has no entries and adds nothing.
        if (valueKey.isEmpty()) {
            if (!entries.isEmpty())
                add(key);
        } else if (key.compare(valueKey, Qt::CaseInsensitive) == 0) {
            for (const QString& entry : entries)
                add(entry.trimmed());
        }
    }
}

// The folder itself when it exists, else the nearest one above it that does: where it will appear.
QString nearestExisting(QString folder)
{
    // Climbs one parent at a time; when the parent equals the folder, no existing ancestor was
    // found and the empty text tells the caller to skip it.
    while (!QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder)
            return {};
        folder = parent;
    }
    return folder;
}

} // namespace

QSet<QString> DesktopHandlers::readSchemes()
{
    QSet<QString> schemes;
    const QStringList associations { QStringLiteral("Default Applications"),
        QStringLiteral("Added Associations") };
    for (const auto& dir : configDirectories())
        addSchemes(schemes, dir + QStringLiteral("/mimeapps.list"), associations);
    for (const auto& dir : applicationDirectories()) {
        addSchemes(schemes, dir + QStringLiteral("/mimeapps.list"), associations);
        addSchemes(schemes, dir + QStringLiteral("/mimeinfo.cache"), { QStringLiteral("MIME Cache") });
        // Applications installed without refreshing the cache declare it only in their entry.
        QDirIterator entries(dir, { QStringLiteral("*.desktop") }, QDir::Files, QDirIterator::Subdirectories);
        while (entries.hasNext())
            addSchemes(
                schemes, entries.next(), { QStringLiteral("Desktop Entry") }, QStringLiteral("MimeType"));
    }
    return schemes;
}

QStringList DesktopHandlers::databaseFolders()
{
    QStringList folders;
    // Each folder is watched through its nearest existing ancestor, so creating the folder is
    // noticed.
    for (const auto& dir : configDirectories() + applicationDirectories()) {
        const QString existing = nearestExisting(QDir::cleanPath(QDir(dir).absolutePath()));
        if (existing.isEmpty())
            continue;
        folders.append(existing);
        // Only a folder that exists itself also gets every folder below it watched, since desktop
        // entries may sit in subfolders.
        if (existing != QDir::cleanPath(QDir(dir).absolutePath()))
            continue;
        QDirIterator below(existing, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (below.hasNext())
            folders.append(below.next());
    }
    // The personal and system lists can share folders, and several missing folders can share an
    // ancestor, so each path is kept once.
    folders.removeDuplicates();
    return folders;
}

DesktopHandlers::DesktopHandlers(ReadObserver onRead)
    : m_onRead(std::move(onRead))
{
    // The reader object lives on the new thread, so readAgain and the watcher's signals all run
    // there.
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("Desktop handlers"));
    m_reader = new QObject;
    m_reader->moveToThread(m_thread);
    QObject::connect(m_thread, &QThread::finished, m_reader, &QObject::deleteLater);
    m_thread->start();
    // Marks the first reading as queued, matching the flag that readAgain clears on entry.
    m_readQueued = true;
    QMetaObject::invokeMethod(
        m_reader, [this] { readAgain(); }, Qt::QueuedConnection);
}

DesktopHandlers::~DesktopHandlers()
{
    // wait() blocks until the thread has stopped, so no reading is still running while the members
    // are destroyed.
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
}

bool DesktopHandlers::handles(const QString& scheme) const
{
    std::unique_lock lock(m_mutex);
    // Blocks until the first reading has stored its set; m_schemes stays set afterwards, so later
    // calls return at once. An empty scheme never matches.
    m_read.wait(lock, [this] { return m_schemes.has_value(); });
    return !scheme.isEmpty() && m_schemes->contains(scheme.toLower());
}

void DesktopHandlers::readAgain()
{
    {
        const std::lock_guard lock(m_mutex);
        // Cleared before reading, so a change that arrives during this reading queues a new one
        // instead of being lost.
        m_readQueued = false;
    }
    // Watched first, so that a change made during the reading is not missed.
    watch();
    QSet<QString> schemes = readSchemes();
    {
        const std::lock_guard lock(m_mutex);
        m_schemes = std::move(schemes);
    }
    // Notified after the lock is released; waiters recheck m_schemes under the mutex.
    m_read.notify_all();
    if (m_onRead)
        m_onRead();
}

void DesktopHandlers::watch()
{
    // Change signals need an application; without one the first reading stands.
    if (!QCoreApplication::instance())
        return;
    // Created by the first reading, on the reader thread, and parented to the reader so that it
    // shares the reader's thread and lifetime.
    if (!m_watcher) {
        m_watcher = new QFileSystemWatcher(m_reader);
        const auto changed = [this] {
            // An installation changes many files at once: one reading follows them all.
            {
                const std::lock_guard lock(m_mutex);
                // exchange returns the old flag: when a reading is already queued, this signal
                // adds nothing.
                if (std::exchange(m_readQueued, true))
                    return;
            }
            QMetaObject::invokeMethod(
                m_reader, [this] { readAgain(); }, Qt::QueuedConnection);
        };
        QObject::connect(m_watcher, &QFileSystemWatcher::directoryChanged, m_reader, changed);
        QObject::connect(m_watcher, &QFileSystemWatcher::fileChanged, m_reader, changed);
    }
    // Besides the folders, the two database files that exist in them now are watched, so an edit
    // to either file also triggers a reading.
    QStringList paths = databaseFolders();
    // Iterates over a copy, because the loop appends to paths.
    for (const QString& folder : QStringList(paths)) {
        for (const char* name : { "mimeapps.list", "mimeinfo.cache" }) {
            const QString file = folder + u'/' + QLatin1String(name);
            if (QFileInfo(file).isFile())
                paths.append(file);
        }
    }
    // Only the difference is applied: paths no longer wanted are removed and new ones are added,
    // so unchanged watches stay in place.
    const QStringList watched = m_watcher->directories() + m_watcher->files();
    QStringList gone;
    for (const QString& path : watched) {
        if (!paths.contains(path))
            gone.append(path);
    }
    if (!gone.isEmpty())
        m_watcher->removePaths(gone);
    QStringList added;
    for (const QString& path : paths) {
        if (!watched.contains(path))
            added.append(path);
    }
    if (!added.isEmpty())
        m_watcher->addPaths(added);
}

} // namespace velomi
