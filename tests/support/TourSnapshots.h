#pragma once

#include "platform/host/UITestDriver.h"

#include <QDir>
#include <QImage>
#include <QSize>
#include <QString>
#include <gtest/gtest.h>

namespace velomi::test {

// Writes the stops of a screenshot tour as "<directory>/<prefix>-<stop>.png", each checked to have
// the window's pixel size and to differ from the stop before it. Call take() through
// ASSERT_NO_FATAL_FAILURE so that a picture that could not be written ends the tour.
class TourSnapshots {
public:
    // The test driver's default window at its default snapshot scale.
    static constexpr QSize kPixelSize { 780, 1688 };

    TourSnapshots(QString directory, QString prefix)
        : m_directory(std::move(directory))
        , m_prefix(std::move(prefix))
    {
    }

    void take(UITestDriver& driver, const char* stop)
    {
        ASSERT_TRUE(QDir().mkpath(m_directory));
        const QString path
            = QStringLiteral("%1/%2-%3.png").arg(m_directory, m_prefix, QString::fromLatin1(stop));
        ASSERT_TRUE(driver.saveSnapshot(path)) << path.toStdString();
        const QImage image(path);
        EXPECT_EQ(image.size(), kPixelSize) << stop;
        // A stop whose action did nothing would repeat the previous picture.
        EXPECT_NE(image, m_previous) << stop;
        m_previous = image;
    }

private:
    QString m_directory;
    QString m_prefix;
    QImage m_previous;
};

} // namespace velomi::test
