#include "tests/support/LayoutConflictCheck.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Test discovery runs this binary at build time, where no display may exist.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QTemporaryDir runtimeDir;
    if (!std::getenv("XDG_RUNTIME_DIR"))
        setenv("XDG_RUNTIME_DIR", runtimeDir.path().toUtf8().constData(), 1);
    // Results must not depend on the machine's locale; tests that need a region set it.
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("LANGUAGE");
    std::setlocale(LC_ALL, "C.UTF-8");

    testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    velomi::test::installLayoutConflictCheck();
    return RUN_ALL_TESTS();
}
