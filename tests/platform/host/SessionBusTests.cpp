#include "platform/host/SessionBus.h"

#include <QByteArray>
#include <QDir>
#include <QLocalServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velomi {
namespace {

// Sets the variables for one case and puts back what the process had.
class BusEnvironment {
public:
    BusEnvironment(const QByteArray& address, const QByteArray& runtime)
        : m_address(qgetenv("DBUS_SESSION_BUS_ADDRESS"))
        , m_runtime(qgetenv("XDG_RUNTIME_DIR"))
    {
        set("DBUS_SESSION_BUS_ADDRESS", address);
        set("XDG_RUNTIME_DIR", runtime);
    }
    ~BusEnvironment()
    {
        set("DBUS_SESSION_BUS_ADDRESS", m_address);
        set("XDG_RUNTIME_DIR", m_runtime);
    }

private:
    static void set(const char* name, const QByteArray& value)
    {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    QByteArray m_address;
    QByteArray m_runtime;
};

// A bus that is named or present is used as it is; only a session without one gets the address
// that cannot be reached, so that nothing autolaunches a daemon.
TEST(SessionBus, OnlyASessionWithoutABusGetsTheUnreachableAddress)
{
    QTemporaryDir withBus;
    QTemporaryDir withoutBus;
    ASSERT_TRUE(withBus.isValid() && withoutBus.isValid());
    QLocalServer bus;
    ASSERT_TRUE(bus.listen(QDir(withBus.path()).filePath("bus")));

    struct Case {
        const char* session;
        QByteArray address;
        QByteArray runtime;
        bool keepsItsAddress;
    };
    const Case cases[] = {
        { "a named bus", "unix:path=/run/user/1000/bus", withoutBus.path().toLocal8Bit(), true },
        { "the runtime folder's bus", "", withBus.path().toLocal8Bit(), true },
        { "a runtime folder without a bus", "", withoutBus.path().toLocal8Bit(), false },
        { "no runtime folder", "", "", false },
    };
    for (const Case& c : cases) {
        BusEnvironment environment(c.address, c.runtime);
        keepSessionBusFromAutolaunching();
        const QByteArray after = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        if (c.keepsItsAddress) {
            EXPECT_EQ(after, c.address) << c.session;
        } else {
            EXPECT_TRUE(after.startsWith("unix:path=/nonexistent/"))
                << c.session << ": " << after.constData();
        }
    }
}

} // namespace
} // namespace velomi
