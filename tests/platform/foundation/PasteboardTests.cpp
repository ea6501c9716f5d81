/*
 * Checks that Pasteboard reads and writes the application's Qt clipboard in both directions, and
 * that it tells a clipboard with no text apart from one holding an empty text.
 */
#include "platform/foundation/Pasteboard.h"
#include "tests/support/QtPrinters.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

using namespace velomi;

TEST(Pasteboard, StringGoesThroughQtsClipboard)
{
    Pasteboard::general().setString(QStringLiteral("Copied text"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Copied text"));

    QGuiApplication::clipboard()->setText(QStringLiteral("from elsewhere"));
    EXPECT_EQ(Pasteboard::general().string(), QStringLiteral("from elsewhere"));
}

TEST(Pasteboard, NoTextIsToldApartFromAnEmptyText)
{
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(Pasteboard::general().string().has_value());
    EXPECT_FALSE(Pasteboard::general().hasStrings());

    Pasteboard::general().setString(QString());
    // An empty QString reads back as a present empty value, unlike the cleared clipboard above.
    EXPECT_EQ(Pasteboard::general().string(), QString());
}
