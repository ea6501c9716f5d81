/*
 * Checks how DesktopSettings turns the desktop's text-scaling factor and animation switch into a
 * shared AccessibilitySettings object. The values can come from direct apply() calls, from
 * environment overrides, or from a Settings portal on the D-Bus session bus. Each test first hands
 * its own settings object to follow(). Teardown clears the overrides and follows nothing, so no
 * test leaks state into the next. The portal tests register a fake service on a separately named
 * bus connection. They then spin the event loop until its read replies and SettingChanged signals
 * reach the settings.
 */
#include "platform/accessibility/DesktopSettings.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

namespace velomi {
namespace {

// The one namespace and the two keys that apply() acts on; the fake portal answers only these.
const QString kNamespace = QStringLiteral("org.gnome.desktop.interface");
const QString kScaling = QStringLiteral("text-scaling-factor");
const QString kAnimations = QStringLiteral("enable-animations");

// Every test leaves the process-wide settings as a fresh start has them.
class DesktopSettingsTest : public ::testing::Test {
protected:
    // follow() makes this object the target of later apply() calls and portal values, so it runs
    // before any test reads m_settings.
    void SetUp() override { DesktopSettings::follow(m_settings); }
    void TearDown() override
    {
        // The overrides live in the process environment, so a test that set them would otherwise
        // leave them for every later follow() call.
        unsetenv("VELOMI_TEXT_SIZE");
        unsetenv("VELOMI_REDUCE_MOTION");
        // Detaches this test's settings object so the next test begins with nothing followed.
        DesktopSettings::follow(nullptr);
    }

    // A fresh object per test means each test starts from default text size and motion.
    const std::shared_ptr<AccessibilitySettings> m_settings = std::make_shared<AccessibilitySettings>();
};

// Each factor maps to the category with the nearest scale, with 1.0 as Large; 0.94 lands on
// Medium, not Small or Large. Factors past the ends clamp: 0.1 gives ExtraSmall and 3.0 the
// largest category. Zero, negative and NaN factors fall back to the default Large.
TEST_F(DesktopSettingsTest, TextScalingPicksTheNearestCategory)
{
    struct Case {
        double factor;
        ContentSizeCategory category;
    };
    for (const Case& c : {
             Case { 1.0, ContentSizeCategory::Large },
             Case { 0.8, ContentSizeCategory::ExtraSmall },
             Case { 0.9, ContentSizeCategory::Small },
             Case { 0.94, ContentSizeCategory::Medium },
             Case { 1.1, ContentSizeCategory::ExtraLarge },
             Case { 1.25, ContentSizeCategory::ExtraExtraLarge }, // the desktop's "large text"
             Case { 2.0, ContentSizeCategory::AccessibilityLarge },
             Case { 3.0, ContentSizeCategory::AccessibilityExtraExtraExtraLarge },
             Case { 0.1, ContentSizeCategory::ExtraSmall },
             Case { 0, ContentSizeCategory::Large },
             Case { -2, ContentSizeCategory::Large },
             Case { std::nan(""), ContentSizeCategory::Large },
         })
        EXPECT_EQ(DesktopSettings::categoryForTextScaling(c.factor), c.category) << c.factor;
}

// categoryNamed accepts a name with a lowercase first letter or with surrounding spaces, and gives
// nullopt for unknown or empty names. parseSwitch takes common on/off words in any case and gives
// nullopt for anything else.
TEST_F(DesktopSettingsTest, OverrideValuesAreReadLeniently)
{
    EXPECT_EQ(DesktopSettings::categoryNamed(QStringLiteral("accessibilityMedium")),
        ContentSizeCategory::AccessibilityMedium);
    EXPECT_EQ(
        DesktopSettings::categoryNamed(QStringLiteral(" ExtraLarge ")), ContentSizeCategory::ExtraLarge);
    EXPECT_EQ(DesktopSettings::categoryNamed(QStringLiteral("huge")), std::nullopt);
    EXPECT_EQ(DesktopSettings::categoryNamed(QString()), std::nullopt);
    for (const char* on : { "1", "true", "ON", "yes" })
        EXPECT_EQ(DesktopSettings::parseSwitch(on), true) << on;
    for (const char* off : { "0", "false", "Off", "no" })
        EXPECT_EQ(DesktopSettings::parseSwitch(off), false) << off;
    EXPECT_EQ(DesktopSettings::parseSwitch("maybe"), std::nullopt);
}

// Text scaling takes only a number and animations only a bool, and animations off means
// reduceMotion on. Values of the wrong type or in another namespace are dropped, leaving the
// earlier values in place.
TEST_F(DesktopSettingsTest, PortalValuesChangeTextSizeAndMotionAndOddOnesAreIgnored)
{
    DesktopSettings::apply(kNamespace, kScaling, 1.25);
    EXPECT_EQ(m_settings->textSize.category(), ContentSizeCategory::ExtraExtraLarge);
    DesktopSettings::apply(kNamespace, kAnimations, false);
    EXPECT_TRUE(m_settings->reduceMotion);

    DesktopSettings::apply(QStringLiteral("org.other"), kScaling, 2.0);
    DesktopSettings::apply(kNamespace, kScaling, QStringLiteral("big"));
    // A bool is not taken as a factor, even though it converts to a number.
    DesktopSettings::apply(kNamespace, kScaling, true);
    DesktopSettings::apply(kNamespace, kAnimations, QStringLiteral("no"));
    EXPECT_EQ(m_settings->textSize.category(), ContentSizeCategory::ExtraExtraLarge);
    EXPECT_TRUE(m_settings->reduceMotion);

    // The bus delivers values inside a QDBusVariant; apply() unwraps it before checking the type.
    DesktopSettings::apply(kNamespace, kAnimations, QVariant::fromValue(QDBusVariant(true)));
    EXPECT_FALSE(m_settings->reduceMotion) << "a value still wrapped in a variant counts";
}

// Overrides are read when follow() runs; while they are in force, portal values cannot change
// those fields. An unrecognized text size name gives no override, and the desktop is followed
// again.
TEST_F(DesktopSettingsTest, EnvironmentOverridesHoldAgainstThePortal)
{
    setenv("VELOMI_TEXT_SIZE", "accessibilityMedium", 1);
    setenv("VELOMI_REDUCE_MOTION", "1", 1);
    // Called again because the overrides are read only at follow() time.
    DesktopSettings::follow(m_settings);
    EXPECT_EQ(m_settings->textSize.category(), ContentSizeCategory::AccessibilityMedium);
    EXPECT_TRUE(m_settings->reduceMotion);
    // Desktop values that would otherwise give Large and motion on.
    DesktopSettings::apply(kNamespace, kScaling, 1.0);
    DesktopSettings::apply(kNamespace, kAnimations, true);
    EXPECT_EQ(m_settings->textSize.category(), ContentSizeCategory::AccessibilityMedium);
    EXPECT_TRUE(m_settings->reduceMotion);

    // A value that means nothing is reported and the desktop is followed again.
    setenv("VELOMI_TEXT_SIZE", "huge", 1);
    unsetenv("VELOMI_REDUCE_MOTION");
    // Re-following reads the changed environment: "huge" names no category and the motion override
    // is gone.
    DesktopSettings::follow(m_settings);
    DesktopSettings::apply(kNamespace, kScaling, 1.0);
    DesktopSettings::apply(kNamespace, kAnimations, true);
    // 1.0 giving Large shows the desktop value now reaches the settings.
    EXPECT_EQ(m_settings->textSize.category(), ContentSizeCategory::Large);
    EXPECT_FALSE(m_settings->reduceMotion);
}

// A stand-in for the desktop's Settings portal on its own connection to the session bus.
class FakePortal : public QDBusVirtualObject {
public:
    // Answers to Read. Factor 2.0 with animations off differ from the defaults, so the start-up
    // read shows as AccessibilityLarge plus reduced motion.
    double factor = 2.0;
    bool animations = false;

    QString introspect(const QString&) const override { return {}; }
    // Handles only two-argument Read calls; returning false leaves any other message unhandled.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() != QStringLiteral("Read") || message.arguments().size() != 2)
            return false;
        const QString key = message.arguments().at(1).toString();
        // An unknown namespace or key gets a NotFound error reply, and the message still counts as
        // handled.
        if (message.arguments().at(0).toString() != kNamespace || (key != kScaling && key != kAnimations)) {
            connection.send(message.createErrorReply(
                QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("no such setting")));
            return true;
        }
        // The older portals wrap the value twice; answer the text size that way.
        const QVariant value = key == kScaling
            ? QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(factor))))
            : QVariant::fromValue(QDBusVariant(animations));
        // Replies on the connection the call came in on.
        connection.send(message.createReply(value));
        return true;
    }
};

// Adds a fake portal to the base fixture and skips its tests when no session bus is available or
// the portal name is already taken.
class DesktopPortal : public DesktopSettingsTest {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            GTEST_SKIP() << "no D-Bus session bus here: ctest runs these under dbus-run-session";
        // A named connection of its own, apart from the default one; TearDown disconnects it by
        // that same name.
        m_bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-portal"));
        if (!m_bus.isConnected())
            GTEST_SKIP() << "the session bus refused a connection: "
                         << m_bus.lastError().message().toStdString();
        // Fails when another connection already owns the well-known name.
        if (!m_bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")))
            GTEST_SKIP() << "a real Settings portal runs on this bus; the stand-in cannot take its name";
        // The virtual object receives every call addressed to the portal path.
        ASSERT_TRUE(
            m_bus.registerVirtualObject(QStringLiteral("/org/freedesktop/portal/desktop"), &m_portal));
    }
    void TearDown() override
    {
        // A skipped SetUp may leave the connection unconnected, so unregistering happens only when
        // connected.
        if (m_bus.isConnected()) {
            m_bus.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
            m_bus.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-portal"));
        // The base teardown still clears the environment and the followed settings object.
        DesktopSettingsTest::TearDown();
    }

    // Emits the portal's SettingChanged signal from the fake's connection, with the value wrapped
    // once in a QDBusVariant.
    void changeSetting(const QString& key, const QVariant& value)
    {
        auto signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"));
        signal << kNamespace << key << QVariant::fromValue(QDBusVariant(value));
        ASSERT_TRUE(m_bus.send(signal));
    }

    // Runs the event loop until `done`, as the bus's messages arrive; false when they never come.
    static bool waitUntil(const std::function<bool()>& done) { return QTest::qWaitFor(done, 10000); }

    // Built with an empty name; SetUp replaces it with the connected bus.
    QDBusConnection m_bus { QString() };
    FakePortal m_portal;
};

// follow() reads both keys from the fake. The text scale comes back wrapped twice, so passing here
// shows both layers are unwrapped. Later SettingChanged signals are then followed.
TEST_F(DesktopPortal, ReadsTheDesktopAtStartAndFollowsItsChanges)
{
    DesktopSettings::follow(m_settings);
    // The replies arrive through the event loop, so the test waits instead of checking at once.
    EXPECT_TRUE(waitUntil([this] {
        return m_settings->textSize.category() == ContentSizeCategory::AccessibilityLarge
            && m_settings->reduceMotion;
    })) << "the portal's text scaling 2.0 and animations off were not applied";

    // A factor of 1.0 maps to Large.
    changeSetting(kScaling, 1.0);
    EXPECT_TRUE(waitUntil([this] { return m_settings->textSize.category() == ContentSizeCategory::Large; }));
    changeSetting(kAnimations, true);
    EXPECT_TRUE(waitUntil([this] { return !m_settings->reduceMotion; }));
}

} // namespace
} // namespace velomi
