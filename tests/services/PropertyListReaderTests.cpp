/*
 * Checks the reader that turns an XML property list into a JSON object. Each plist value kind maps
 * to its JSON counterpart, and a malformed or truncated document gives no dictionary and a
 * non-empty error. A missing file names itself in the error, and deep nesting is rejected. A
 * successful result has a dictionary and an empty error.
 */
#include "services/PropertyListReader.h"
#include "tests/support/QtPrinters.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace velomi;

TEST(PropertyListReader, ReadsEveryValueKind)
{
    auto result = PropertyListReader::readDictionary(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>on</key><true/>
  <key>off</key><false/>
  <key>text</key><string>a &amp; b</string>
  <key>empty</key><string></string>
  <key>count</key><integer> 42 </integer>
  <key>ratio</key><real>0.5</real>
  <key>list</key><array><string>x</string><false/></array>
  <key>nested</key><dict><key>k</key><string>v</string></dict>
</dict></plist>)");
    ASSERT_TRUE(result.dictionary) << result.error.toStdString();
    const auto& d = *result.dictionary;
    EXPECT_EQ(d.value("on"), QJsonValue(true));
    EXPECT_EQ(d.value("off"), QJsonValue(false));
    EXPECT_EQ(d.value("text"), QJsonValue("a & b"));
    EXPECT_EQ(d.value("empty"), QJsonValue(""));
    // Whitespace around the integer is accepted, and &amp; in the string above is unescaped to &.
    EXPECT_EQ(d.value("count"), QJsonValue(42));
    EXPECT_EQ(d.value("ratio"), QJsonValue(0.5));
    EXPECT_EQ(d.value("list"), QJsonValue(QJsonArray { "x", false }));
    EXPECT_EQ(d.value("nested").toObject().value("k"), QJsonValue("v"));
    EXPECT_TRUE(result.error.isEmpty());
}

TEST(PropertyListReader, RejectsMalformedDocuments)
{
    // Each input fails in a different way: empty input, text that is not XML, an array root, a key
    // with no value, a value with no key, an unparsable integer, an unknown element, and a
    // document cut off before its closing tags.
    const char* cases[] = {
        "",
        "not xml",
        "<plist><array/></plist>",
        "<plist><dict><key>a</key></dict></plist>",
        "<plist><dict><string>no key</string></dict></plist>",
        "<plist><dict><key>a</key><integer>x</integer></dict></plist>",
        "<plist><dict><key>a</key><blob/></dict></plist>",
        "<plist><dict><key>a</key><true/>",
    };
    for (const char* xml : cases) {
        auto result = PropertyListReader::readDictionary(xml);
        EXPECT_FALSE(result.dictionary) << xml;
        EXPECT_FALSE(result.error.isEmpty()) << xml;
    }
}

TEST(PropertyListReader, MissingFileIsAnError)
{
    // This resource path does not exist, so the read fails, and the error carries the file name.
    auto result = PropertyListReader::readDictionaryFile(":/no_such_resource.plist");
    EXPECT_FALSE(result.dictionary);
    EXPECT_TRUE(result.error.contains("no_such_resource"));
}

TEST(PropertyListReader, BoundsNesting)
{
    auto nested = [](int levels, const char* open, const char* close) {
        // Wraps levels copies of the open tag around the value of key a and then closes them; for
        // example, 2 levels of array give a value of [[]].
        QByteArray xml = "<plist><dict><key>a</key>";
        for (int i = 0; i < levels; ++i)
            xml += open;
        for (int i = 0; i < levels; ++i)
            xml += close;
        return xml + "</dict></plist>";
    };
    // Deep enough to overflow the stack without a bound.
    for (auto [open, close] :
        { std::pair { "<array>", "</array>" }, std::pair { "<dict><key>k</key>", "</dict>" } }) {
        auto deep = PropertyListReader::readDictionary(nested(100000, open, close));
        EXPECT_FALSE(deep.dictionary) << open;
        EXPECT_TRUE(deep.error.contains("nested deeper")) << deep.error.toStdString();
    }
    // 100 levels stays under the depth bound, which therefore lies between 100 and 100000 levels.
    auto shallow = PropertyListReader::readDictionary(nested(100, "<array>", "</array>"));
    EXPECT_TRUE(shallow.dictionary) << shallow.error.toStdString();
}
