#include "services/RemoteConfigValues.h"
#include "tests/support/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velomi;

namespace {

QJsonObject defaults()
{
    return { { "flag_on", true }, { "flag_off", false }, { "link", "https://a.example/x" }, { "count", 3 } };
}

} // namespace

TEST(RemoteConfigValues, ReadsNeverGiveAbsentAndWrongTypesFallThrough)
{
    RemoteConfigValues values;
    values.setDefaults(defaults());
    struct Case {
        const char* key;
        bool boolean;
        const char* text;
    };
    const Case beforeFetch[] = {
        { "flag_on", true, "" },
        { "flag_off", false, "" },
        { "link", false, "https://a.example/x" },
        { "count", false, "" }, // a number is neither a Boolean nor a text
        { "unknown", false, "" },
    };
    for (const auto& c : beforeFetch) {
        EXPECT_EQ(values.boolValue(c.key), c.boolean) << c.key;
        EXPECT_EQ(values.stringValue(c.key), QString(c.text)) << c.key;
    }

    values.storeFetched({ { "flag_on", "false" }, // wrong type: the default still answers
        { "flag_off", true }, { "link", QJsonValue::Null }, { "new", "fresh" } });
    EXPECT_FALSE(values.boolValue("flag_off")) << "fetched values wait for activation";
    EXPECT_TRUE(values.activate());
    const Case afterActivation[] = {
        { "flag_on", true, "false" },
        { "flag_off", true, "" },
        { "link", false, "https://a.example/x" },
        { "new", false, "fresh" },
    };
    for (const auto& c : afterActivation) {
        EXPECT_EQ(values.boolValue(c.key), c.boolean) << c.key;
        EXPECT_EQ(values.stringValue(c.key), QString(c.text)) << c.key;
    }
}

TEST(RemoteConfigValues, ActivationTakesEffectOnceAndReportsChange)
{
    RemoteConfigValues values;
    EXPECT_FALSE(values.activate()) << "nothing fetched";
    values.storeFetched({ { "a", true } });
    EXPECT_TRUE(values.activate());
    EXPECT_FALSE(values.activate()) << "already active";
    values.storeFetched({ { "a", true } });
    EXPECT_FALSE(values.activate()) << "same values";
    EXPECT_TRUE(values.boolValue("a"));
    values.storeFetched({});
    EXPECT_TRUE(values.activate()) << "a key went away";
    EXPECT_FALSE(values.boolValue("a"));
}

TEST(RemoteConfigValues, NextLaunchStartsFromTheFetchedValues)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("nested/remote_config.json");
    {
        RemoteConfigValues first(path);
        first.setDefaults(defaults());
        EXPECT_FALSE(first.storeFetched({ { "flag_off", true }, { "link", "https://b.example" } }));
    }
    RemoteConfigValues second(path);
    second.setDefaults(defaults());
    EXPECT_TRUE(second.boolValue("flag_off"));
    EXPECT_TRUE(second.boolValue("flag_on")) << "defaults still answer keys the fetch did not give";
    EXPECT_EQ(second.stringValue("link"), QString("https://b.example"));
}

TEST(RemoteConfigValues, UnreadableKeptFileLeavesTheDefaults)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("remote_config.json");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[not an object");
    }
    RemoteConfigValues values(path);
    values.setDefaults(defaults());
    EXPECT_TRUE(values.boolValue("flag_on"));
    EXPECT_EQ(values.stringValue("link"), QString("https://a.example/x"));
}

TEST(RemoteConfigValues, WriteFailureIsReportedButValuesStillActivate)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    RemoteConfigValues values(dir.filePath("file/remote_config.json")); // parent is a file
    EXPECT_TRUE(values.storeFetched({ { "a", true } }).has_value());
    EXPECT_TRUE(values.activate());
    EXPECT_TRUE(values.boolValue("a"));
}
