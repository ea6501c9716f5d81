#include "platform/graphics/Layer.h"
#include "platform/graphics/PictureDiskCache.h"
#include "platform/graphics/Renderer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace velomi {
namespace {

std::shared_ptr<Layer> addLayer(Layer& parent, const Rect& frame, std::optional<Color> background)
{
    auto layer = Layer::create();
    layer->setFrame(frame);
    layer->setBackgroundColor(background);
    parent.addSublayer(layer);
    return layer;
}

// A white scene with a red stripe half under a frosted bar along its bottom.
struct FrostedScene {
    std::shared_ptr<Layer> root;
    std::shared_ptr<Layer> stripe;
};

FrostedScene frostedScene()
{
    auto root = Layer::create();
    root->setFrame(Rect(0, 0, 120, 120));
    root->setBackgroundColor(Color::white());
    auto stripe = addLayer(*root, Rect(0, 70, 40, 20), Color::fromRgb255(200, 30, 30));
    auto bar = addLayer(*root, Rect(0, 80, 120, 40), Color::fromRgb255(255, 255, 255, 0.3));
    bar->setBackdropBlurRadius(6);
    return { root, stripe };
}

// A frosted bar keeps its blur between frames only while what it reads stays the same: every
// frame of a renderer that has painted before equals the frame of a renderer that never has.
TEST(BackdropBlur, AKeptBlurIsReusedOnlyForTheSameBackdrop)
{
    const FrostedScene scene = frostedScene();
    const auto& root = scene.root;
    const auto& stripe = scene.stripe;
    auto above = addLayer(*root, Rect(10, 10, 20, 20), Color::black());

    Renderer kept;
    const auto frame = [&] { return kept.renderToImage(*root, { 120, 120 }, 2); };
    const auto fresh = [&] { return Renderer().renderToImage(*root, { 120, 120 }, 2); };
    EXPECT_EQ(frame(), fresh());
    above->setPosition({ 60, 20 }); // beside the bar: the blur is reused
    EXPECT_EQ(frame(), fresh());
    stripe->setPosition({ 80, 80 }); // beneath it: the blur is made again
    const QImage moved = frame();
    EXPECT_EQ(moved, fresh());
    stripe->setBackgroundColor(Color::fromRgb255(30, 30, 200)); // same place, other pixels
    const QImage recoloured = frame();
    EXPECT_EQ(recoloured, fresh());
    EXPECT_NE(recoloured, moved);
}

// A launch's first blur of a bar comes from the disk when the scene beneath is the one the blur
// was made from, and is made again (and the bar's one file written over) when it is not.
TEST(BackdropBlur, AFirstBlurIsKeptOnDiskForTheSameBackdrop)
{
    const FrostedScene scene = frostedScene();
    const auto& root = scene.root;
    const auto& stripe = scene.stripe;
    std::shared_ptr<PictureDiskCache> pictures;
    const auto launch = [&] { return Renderer({}, pictures).renderToImage(*root, { 120, 120 }, 2); };
    const QImage left = launch();
    stripe->setFrame(Rect(80, 80, 40, 20));
    const QImage right = launch();
    ASSERT_NE(left, right);

    QTemporaryDir folder;
    pictures = std::make_shared<PictureDiskCache>(folder.path(), QStringLiteral("1.0.0"));
    // The file as written: a new write replaces it with another file (another inode).
    const auto keptFile = [&] {
        pictures->waitForWrites();
        const QDir directory(pictures->directory());
        const QStringList names = directory.entryList(QDir::Files);
        struct stat status { };
        if (names.size() != 1
            || stat(QFile::encodeName(directory.filePath(names.front())).constData(), &status) != 0)
            return ino_t(0);
        return status.st_ino;
    };
    stripe->setFrame(Rect(0, 70, 40, 20));
    EXPECT_EQ(launch(), left);
    const ino_t kept = keptFile();
    ASSERT_NE(kept, ino_t(0));
    EXPECT_EQ(launch(), left);
    EXPECT_EQ(keptFile(), kept) << "drawn from the file, not blurred and written again";
    stripe->setFrame(Rect(80, 80, 40, 20));
    EXPECT_EQ(launch(), right);
    EXPECT_NE(keptFile(), kept);
}

} // namespace
} // namespace velomi
