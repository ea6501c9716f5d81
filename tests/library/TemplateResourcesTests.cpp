/*
 * Tests TemplateResources, which reads a category's JSON file of the form {"messages": [...]} into
 * a list of keys or gives nullopt. It also covers counting keys per category, and templateText,
 * which shows a key's translated text or the key itself when there is no translation.
 * TemplateFolderTest points the lookup at a temporary folder. BundledTemplatesTest uses the
 * compiled-in resources and removes any installed translation after each test.
 */
#include "library/PredefinedCounts.h"
#include "library/Strings.h"
#include "library/TemplateCategory.h"
#include "library/TemplateResources.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/SystemLog.h"
#include "resources/VelomiResources.h"
#include "tests/support/QtPrinters.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

namespace velomi {
namespace {

// A logged failure is this prefix, then the source name, then ": ", then the error text.
constexpr char kLogPrefix[] = "Failed to load messages json for category ";

// Template resources written into a temporary folder that replaces the bundle for the lookup.
class TemplateFolderTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }

    // A resource is looked up by its exact source name followed by ".json".
    void writeResource(const QString& sourceName, const QByteArray& contents)
    {
        QFile file(m_folder.filePath(sourceName + QStringLiteral(".json")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

    QTemporaryDir m_folder;
    // This member is declared after m_folder, so the folder's path is valid when the resources are
    // built.
    const TemplateResources m_resources { m_folder.path() };
};

struct ReadCase {
    const char* name;
    const char* contents; // nullptr: no resource at all
    std::optional<QStringList> keys;
    // Defaults to false: most failures return nullopt without logging anything.
    bool logged = false;
};

TEST_F(TemplateFolderTest, ReadTemplateKeysFollowsTheFailureTable)
{
    // Any element that is not a string fails the whole read, unlike the saved-messages store,
    // which skips such elements. A well-formed file of the wrong shape, or a missing file, fails
    // silently. Only a file that cannot be parsed as JSON is logged.
    const ReadCase cases[] = {
        { "Plain", R"({"messages": ["a", "b", "c"]})", QStringList { "a", "b", "c" } },
        { "Empty array", R"({"messages": []})", QStringList {} },
        { "Extras ignored", R"({"title": 3, "messages": ["a"], "other": [1]})", QStringList { "a" } },
        { "Duplicates kept", R"({"messages": ["a", "", "a"]})", QStringList { "a", "", "a" } },
        { "Number inside", R"({"messages": ["a", 1]})", std::nullopt },
        { "Null inside", R"({"messages": [null]})", std::nullopt },
        { "Nested array", R"({"messages": [["a"]]})", std::nullopt },
        { "Messages not array", R"({"messages": "a"})", std::nullopt },
        { "Messages null", R"({"messages": null})", std::nullopt },
        { "No messages", R"({"Messages": ["a"]})", std::nullopt },
        { "Top-level array", R"(["a", "b"])", std::nullopt },
        { "Not JSON", "messages: a, b", std::nullopt, true },
        { "Truncated", R"({"messages": ["a")", std::nullopt, true },
        { "Empty file", "", std::nullopt, true },
        { "Missing", nullptr, std::nullopt },
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString sourceName = QString::fromUtf8(c.name);
        // The "Missing" case writes no file at all.
        if (c.contents)
            writeResource(sourceName, QByteArray(c.contents));
        SystemLogCapture log;
        EXPECT_EQ(m_resources.readKeys(sourceName), c.keys);
        if (c.logged) {
            ASSERT_EQ(log.lines().size(), 1);
            const QString line = log.lines().first();
            EXPECT_TRUE(line.startsWith(QString::fromUtf8(kLogPrefix) + sourceName + QStringLiteral(": ")))
                << line.toStdString();
            // The line must be longer than prefix, name and separator together. For "Not JSON"
            // that is 42 + 8 + 2 = 52 characters, so some error text must follow.
            EXPECT_GT(line.size(), qsizetype(std::strlen(kLogPrefix)) + sourceName.size() + 2)
                << "no error text";
        } else {
            EXPECT_TRUE(log.lines().isEmpty());
        }
    }
}

// A directory named Travel.json exists where the file should be. Opening it as a file fails, and
// that failure is logged like a parse error.
TEST_F(TemplateFolderTest, UnreadableResourceIsLoggedWithItsError)
{
    // A folder under the resource's name exists but cannot be read as a file.
    ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("Travel.json")));
    SystemLogCapture log;
    EXPECT_EQ(m_resources.readKeys(QStringLiteral("Travel")), std::nullopt);
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(
        log.lines().first().startsWith(QStringLiteral("Failed to load messages json for category Travel: ")))
        << log.lines().first().toStdString();
}

// A file named just ".json" is present, yet an empty name still gives nullopt, and nothing is
// logged.
TEST_F(TemplateFolderTest, EmptyNameFindsNothing)
{
    writeResource(QString(), R"({"messages": ["a"]})");
    SystemLogCapture log;
    EXPECT_EQ(m_resources.readKeys(QString()), std::nullopt);
    EXPECT_TRUE(log.lines().isEmpty());
}

// Keys are counted as stored, before any lookup, so duplicates, empty keys and unknown keys all
// count. Marketplace therefore gives 3. Business is present with 0. Travel has a number in it and
// is left out, and so is Thank You, which does not parse. Categories with no file are left out
// too. predefinedCount gives 0 for any category that is absent.
TEST_F(TemplateFolderTest, CountsKeysBeforeLookupAndSkipsCategoriesWithoutKeys)
{
    writeResource(QStringLiteral("Marketplace"), R"({"messages": ["no_such_key", "no_such_key", ""]})");
    writeResource(QStringLiteral("Business"), R"({"messages": []})");
    writeResource(QStringLiteral("Travel"), R"({"messages": ["a", 2]})");
    writeResource(QStringLiteral("Thank You"), "not json");

    SystemLogCapture log;
    const PredefinedCounts counts = readPredefinedCounts(m_resources, templateCategories());
    EXPECT_EQ(counts,
        (PredefinedCounts { { QStringLiteral("Marketplace"), 3 }, { QStringLiteral("Business"), 0 } }));
    for (const TemplateCategory& category : templateCategories()) {
        const qsizetype expected = category.sourceName == QStringLiteral("Marketplace") ? 3 : 0;
        EXPECT_EQ(predefinedCount(counts, category.sourceName), expected)
            << category.sourceName.toStdString();
    }
    // Only "Thank You" failed to parse, so it is the one logged line.
    EXPECT_EQ(log.lines().size(), 1) << "only the unparsable resource is logged";
}

TEST_F(TemplateFolderTest, TemplateTextsKeepOrderAndShowUnknownKeysAsThemselves)
{
    // Unknown keys are shown as the keys themselves, and the order, duplicates and the empty key
    // are all kept.
    writeResource(
        QStringLiteral("Odd"), R"({"messages": ["zz_unknown_b", "", "zz_unknown_a", "zz_unknown_b"]})");
    EXPECT_EQ(m_resources.texts(QStringLiteral("Odd")),
        (QStringList { "zz_unknown_b", "", "zz_unknown_a", "zz_unknown_b" }));
    EXPECT_EQ(m_resources.texts(QStringLiteral("Missing")), std::nullopt);
    // A NUL inside a key must not cut the key short when it is shown.
    EXPECT_EQ(templateText(QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b")).size(), 3);
}

// The app's own resources, looked up in the compiled-in bundle.
class BundledTemplatesTest : public testing::Test {
protected:
    // The compiled-in resources are registered once for the whole suite, before any lookup in the
    // bundle.
    static void SetUpTestSuite() { initResources(); }
    // Removing the translations after each test stops one test's installed language from affecting
    // the next.
    void TearDown() override { Strings::removeTranslations(); }
};

// Across the bundle, each category has 5 to 8 keys. Every key has English text that differs from
// the key, no key appears in two categories, and nothing is logged.
TEST_F(BundledTemplatesTest, EveryCategoryHasTemplatesWithEnglishTexts)
{
    ASSERT_TRUE(Strings::installTranslations(QLocale(QLocale::English)));
    SystemLogCapture log;
    QStringList allKeys;
    for (const TemplateCategory& category : templateCategories()) {
        SCOPED_TRACE(category.sourceName.toStdString());
        // A default-constructed TemplateResources reads from the bundle rather than from a folder.
        const auto keys = TemplateResources().readKeys(category.sourceName);
        ASSERT_TRUE(keys.has_value());
        EXPECT_GE(keys->size(), 5);
        EXPECT_LE(keys->size(), 8);
        for (const QString& key : *keys) {
            const QString text = templateText(key);
            EXPECT_FALSE(text.isEmpty());
            EXPECT_NE(text, key) << "no English text for " << key.toStdString();
            EXPECT_FALSE(allKeys.contains(key)) << "key used twice: " << key.toStdString();
            allKeys.append(key);
        }
    }
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST_F(BundledTemplatesTest, ResourceNamesKeepSpacesAndAmpersand)
{
    // The resource lookup is exact: spaces and "&" stay in the name, and case matters.
    EXPECT_TRUE(Bundle::main().resourcePath(QStringLiteral("Delivery & Pickup"), QStringLiteral("json")));
    EXPECT_TRUE(TemplateResources().readKeys(QStringLiteral("Delivery & Pickup")).has_value());
    EXPECT_FALSE(TemplateResources().readKeys(QStringLiteral("Delivery and Pickup")).has_value());
    EXPECT_FALSE(TemplateResources().readKeys(QStringLiteral("delivery & pickup")).has_value());
}

TEST_F(BundledTemplatesTest, KeysStayKeysUntilTheTranslationIsInstalled)
{
    // Before any translation is installed, templateText gives back the key itself. Installing
    // German makes the text differ from the key, and removing it restores the key.
    const QString key = TemplateResources().readKeys(QStringLiteral("Thank You"))->first();
    EXPECT_EQ(templateText(key), key);
    ASSERT_TRUE(Strings::installTranslations(QLocale(QLocale::German, QLocale::Germany)));
    EXPECT_NE(templateText(key), key) << "English underlies every language";
    Strings::removeTranslations();
    EXPECT_EQ(templateText(key), key);
}

} // namespace
} // namespace velomi
