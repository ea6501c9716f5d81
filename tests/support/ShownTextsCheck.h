#pragma once

// Records every text the code under test looks up in the app's default strings table and, when the test
// binary ends, fails if one of them has no entry in the committed .ts file: a text shown through a
// variable that no QT_TRANSLATE_NOOP marks escapes the extractor, and this is where it shows.
// Include it in one source file of a test binary that drives screens, named ShownTextsCheck.cpp
// (tests/CMakeLists.txt gives that file the path of the .ts).

#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <QStringList>
#include <QTranslator>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <utility>

namespace velomi::shown_texts {

using Entry = std::pair<QString, QString>; // context, source text

// Answers nothing, so the app's own translators and the English fallback stay in charge; it is
// asked for every text they have no translation for, which covers every English source text.
class RecordingTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        // Template keys come from the resources, whose keys the extractor reads itself (and tests
        // feed keys of their own), so only the code's table is watched.
        if (context && sourceText && qstrcmp(context, "Localizable") == 0)
            seen.insert({ QString::fromUtf8(context), QString::fromUtf8(sourceText) });
        return {};
    }
    bool isEmpty() const override { return false; }

    mutable QSet<Entry> seen;
};

inline QSet<Entry> catalogueEntries(const QString& tsPath)
{
    QSet<Entry> entries;
    QFile file(tsPath);
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"name")
            context = xml.readElementText();
        else if (xml.name() == u"source")
            entries.insert({ context, xml.readElementText() });
    }
    return entries;
}

class ShownTextsCatalogued : public ::testing::Environment {
public:
    void SetUp() override { QCoreApplication::installTranslator(&m_translator); }
    void TearDown() override
    {
        QCoreApplication::removeTranslator(&m_translator);
        const QString tsPath = QStringLiteral(VELOMI_TS_FILE);
        const QSet<Entry> entries = catalogueEntries(tsPath);
        ASSERT_FALSE(entries.isEmpty()) << "cannot read " << tsPath.toStdString();
        QStringList missing;
        for (const auto& [context, source] : std::as_const(m_translator.seen))
            if (!entries.contains({ context, source }))
                missing << context + QStringLiteral(": ") + source;
        missing.sort();
        EXPECT_TRUE(missing.isEmpty()) << "shown without an entry in velomi_en.ts (make translations): "
                                       << missing.join(QStringLiteral(" | ")).toStdString();
    }

private:
    RecordingTranslator m_translator;
};

inline ::testing::Environment* const environment
    = ::testing::AddGlobalTestEnvironment(new ShownTextsCatalogued);

} // namespace velomi::shown_texts
