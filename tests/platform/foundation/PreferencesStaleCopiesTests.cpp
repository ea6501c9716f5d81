/*
 * Checks that opening a Preferences store deletes leftover temporary copies of its file only when
 * both their name and age qualify, and that the preferences file itself is still read. writeFile
 * backdates each file's modification time after writing it, so the cases can span ages.
 */
#include "platform/foundation/Preferences.h"
#include "tests/support/QtPrinters.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velomi;

namespace {

void writeFile(const QString& path, const QByteArray& bytes, qint64 ageSeconds)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close(); // the write itself would set the time again
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_TRUE(file.setFileTime(
        QDateTime::currentDateTimeUtc().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
}

} // namespace

// A write killed half way leaves the save file's temporary copy beside the preferences.
TEST(PreferencesStaleCopies, StartingTheStoreRemovesOnlyOldTemporaryCopies)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir folder(dir.path());
    writeFile(folder.filePath("preferences.json"), R"({"kept":"yes"})", 3600);
    struct Case {
        const char* name;
        qint64 ageSeconds;
        bool survives;
    };
    // A name counts as a temporary copy only as preferences.json plus a dot and six letters or
    // digits. At that name, ages of 3600 and 60 seconds are removed and age 0 survives; seven
    // characters, the unreadable- prefix or another base name survive at any age.
    const Case cases[] = {
        { "preferences.json.a1B2c3", 3600, false },
        { "preferences.json.Zz9yX8", 60, false },
        { "preferences.json.q1w2e3", 0, true }, // may be another process writing right now
        { "preferences.json.unreadable-20260101-000000-000", 3600, true },
        { "preferences.json.a1B2c3d", 3600, true },
        { "other.json.a1B2c3", 3600, true },
    };
    for (const auto& c : cases)
        writeFile(folder.filePath(c.name), "{\"half", c.ageSeconds);

    Preferences preferences(dir.path());

    EXPECT_EQ(preferences.string("kept"), QStringLiteral("yes"));
    for (const auto& c : cases)
        EXPECT_EQ(QFile::exists(folder.filePath(c.name)), c.survives) << c.name;
}
