// The first frame of a returning user draws its shadows from the disk cache that an earlier launch
// filled: the picture must be the one rendering them afresh gives, with the cache off, empty,
// filled, or holding damaged files.
#include "platform/graphics/PictureDiskCache.h"
#include "platform/graphics/Renderer.h"
#include "tests/app/tabs/ShellHarness.h"
#include "tests/support/PixelDifference.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velomi::test {
namespace {

class FirstFrameDiskCacheTest : public ::testing::Test {
protected:
    // A launch's first frame: a renderer of its own, so nothing is kept in memory from before.
    QImage firstFrame()
    {
        ShellHarness harness;
        harness.launch();
        auto window = harness.driver->window();
        Renderer renderer({}, pictures);
        return renderer.renderToImage(*window->layer(), window->bounds().size, 2, Color::white())
            .convertToFormat(QImage::Format_RGB32);
    }

    QStringList keptFiles() const
    {
        pictures->waitForWrites();
        const QDir directory(pictures->directory());
        QStringList paths;
        for (const QString& name : directory.entryList(QDir::Files))
            paths.append(directory.filePath(name));
        return paths;
    }

    void useCache(const QString& version)
    {
        pictures = std::make_shared<PictureDiskCache>(cacheFolder.path(), version);
    }

    QTemporaryDir cacheFolder;
    std::shared_ptr<PictureDiskCache> pictures;
};

TEST_F(FirstFrameDiskCacheTest, IsThePictureOfAFreshRenderWhateverTheCacheHolds)
{
    const QImage fresh = firstFrame();
    ASSERT_FALSE(fresh.isNull());

    useCache(QStringLiteral("1.0.0"));
    EXPECT_EQ(differingPixels(firstFrame(), fresh), 0) << "filling the cache";
    const QStringList kept = keptFiles();
    ASSERT_FALSE(kept.isEmpty()) << "the first frame casts shadows, kept on disk";
    EXPECT_EQ(differingPixels(firstFrame(), fresh), 0) << "drawn from the cache";

    // Damaged in every way a file can be: cut short, a flipped pixel, another key's header, empty.
    const std::function<void(QByteArray&)> damages[] = {
        [](QByteArray& data) { data.chop(data.size() / 3); },
        [](QByteArray& data) { data[data.size() - 5] = char(data[data.size() - 5] ^ 0x5a); },
        [](QByteArray& data) { data[20] = char(data[20] + 1); },
        [](QByteArray& data) { data.clear(); },
    };
    for (const auto& damage : damages) {
        for (const QString& path : kept) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            QByteArray data = file.readAll();
            damage(data);
            file.resize(0);
            file.seek(0);
            file.write(data);
        }
        EXPECT_EQ(differingPixels(firstFrame(), fresh), 0) << "with damaged files";
        // The damaged files were written over with good ones.
        EXPECT_EQ(differingPixels(firstFrame(), fresh), 0) << "after the damage was repaired";
    }
}

TEST_F(FirstFrameDiskCacheTest, KeepsOneVersionsPictures)
{
    useCache(QStringLiteral("1.0.0"));
    (void)firstFrame();
    pictures->waitForWrites();
    const QString old = pictures->directory();
    ASSERT_TRUE(QDir(old).exists());
    useCache(QStringLiteral("1.0.1"));
    (void)firstFrame();
    pictures->waitForWrites();
    EXPECT_FALSE(QDir(old).exists());
    EXPECT_FALSE(keptFiles().isEmpty());
}

} // namespace
} // namespace velomi::test
