#include "platform/graphics/PictureDiskCache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace velomi {
namespace {

mode_t modeOf(const QString& path)
{
    struct stat status { };
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 0777 : 0;
}

// A blur's picture holds what was on screen beneath it, so the cache is as private as the
// preferences whatever the umask, and a damaged file reads as missing rather than as a picture.
// A stored picture is found at once, while its file is still being written.
TEST(PictureDiskCache, KeepsPicturesPrivatelyAndRefusesADamagedFile)
{
    QTemporaryDir home;
    const mode_t previous = ::umask(0);
    PictureDiskCache cache(home.path() + QStringLiteral("/velomi"), QStringLiteral("1.0.0"));
    QImage picture(16, 8, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::red);
    cache.store("spot", picture);
    EXPECT_EQ(cache.find("spot"), picture);
    EXPECT_FALSE(cache.find("elsewhere"));
    cache.waitForWrites();
    ::umask(previous);

    EXPECT_EQ(modeOf(cache.directory()), 0700u);
    EXPECT_EQ(modeOf(cache.filePath("spot")), 0600u);
    const auto kept = cache.find("spot");
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept, picture);

    QFile file(cache.filePath("spot"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(file.size() - 5));
    file.close();
    EXPECT_FALSE(cache.find("spot"));
}

} // namespace
} // namespace velomi
