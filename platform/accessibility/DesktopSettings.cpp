/*
 * Keeps an AccessibilitySettings object in step with the desktop's text scaling and animation
 * switch. follow() first applies the environment overrides and marks which keys they hold. Once
 * per process it then subscribes to the portal's SettingChanged signal through a listener object
 * and issues asynchronous reads of both keys. Every reply and signal ends in apply(), which skips
 * overridden keys and maps the value onto the settings. All of this shares one process-wide state.
 */
#include "platform/accessibility/DesktopSettings.h"

#include "platform/accessibility/PortalSettingsListener.h"
#include "platform/foundation/SystemLog.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <array>
#include <cmath>

namespace velomi {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kNamespace = QStringLiteral("org.gnome.desktop.interface");
const QString kTextScaling = QStringLiteral("text-scaling-factor");
const QString kAnimations = QStringLiteral("enable-animations");

struct NamedCategory {
    const char* name;
    ContentSizeCategory category;
    // The body text size at this category; the text scaling factor picks the nearest.
    double bodySize;
};
// Ordered from smallest to largest body size; categoryNamed matches these names and
// categoryForTextScaling compares against these sizes.
constexpr std::array<NamedCategory, 12> kCategories { {
    { "extraSmall", ContentSizeCategory::ExtraSmall, 14 },
    { "small", ContentSizeCategory::Small, 15 },
    { "medium", ContentSizeCategory::Medium, 16 },
    { "large", ContentSizeCategory::Large, 17 },
    { "extraLarge", ContentSizeCategory::ExtraLarge, 19 },
    { "extraExtraLarge", ContentSizeCategory::ExtraExtraLarge, 21 },
    { "extraExtraExtraLarge", ContentSizeCategory::ExtraExtraExtraLarge, 23 },
    { "accessibilityMedium", ContentSizeCategory::AccessibilityMedium, 28 },
    { "accessibilityLarge", ContentSizeCategory::AccessibilityLarge, 33 },
    { "accessibilityExtraLarge", ContentSizeCategory::AccessibilityExtraLarge, 40 },
    { "accessibilityExtraExtraLarge", ContentSizeCategory::AccessibilityExtraExtraLarge, 47 },
    { "accessibilityExtraExtraExtraLarge", ContentSizeCategory::AccessibilityExtraExtraExtraLarge, 53 },
} };
constexpr double kDefaultBodySize = 17;

// The forced flags record which keys an environment override holds, so portal values never
// overwrite them. Setting following stops a second follow() from subscribing again.
struct State {
    bool following = false;
    bool textSizeForced = false;
    bool reduceMotionForced = false;
    // Where the text size and the motion switch go.
    std::shared_ptr<AccessibilitySettings> settings;
    PortalSettingsListener* listener = nullptr; // child of the application object
};

// A function-local static, created on first use and shared by every function in this file.
State& state()
{
    static State s;
    return s;
}

// The portal wraps a value in a variant, and older portals wrap that once more.
QVariant unwrapped(QVariant value)
{
    // Each pass removes one QDBusVariant layer, so a doubly wrapped double comes out as the plain
    // double.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

// Whether a session bus was started for this login: without one, connecting would make libdbus
// start a bus of its own (X11 autolaunch), which is not the desktop's.
bool hasSessionBus()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(QString::fromLocal8Bit(runtime) + QStringLiteral("/bus"));
}

void setReduceMotion(bool on)
{
    // Until follow() has supplied a settings object, values are dropped.
    if (state().settings)
        state().settings->reduceMotion = on;
}

void setTextSize(ContentSizeCategory category)
{
    if (state().settings)
        state().settings->textSize.setCategory(category);
}

void applyOverrides()
{
    // The flags are cleared first, so a variable removed since the last call hands its key back to
    // the desktop.
    state().textSizeForced = false;
    state().reduceMotionForced = false;
    if (const QByteArray name = qgetenv("VELOMI_TEXT_SIZE"); !name.isEmpty()) {
        if (const auto category = DesktopSettings::categoryNamed(QString::fromUtf8(name))) {
            setTextSize(*category);
            state().textSizeForced = true;
        } else {
            systemLog(
                QStringLiteral("VELOMI_TEXT_SIZE=%1 is not a text size (try large or accessibilityMedium); "
                               "following the desktop")
                    .arg(QString::fromUtf8(name)));
        }
    }
    if (const QByteArray value = qgetenv("VELOMI_REDUCE_MOTION"); !value.isEmpty()) {
        if (const auto on = DesktopSettings::parseSwitch(value)) {
            setReduceMotion(*on);
            state().reduceMotionForced = true;
        } else {
            systemLog(QStringLiteral("VELOMI_REDUCE_MOTION=%1 is neither 1 nor 0; following the desktop")
                          .arg(QString::fromUtf8(value)));
        }
    }
}

void read(const QDBusConnection& bus, const QString& key)
{
    auto message = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
    message << kNamespace << key;
    // Parenting the watcher to the listener frees it along with the listener if no reply ever
    // arrives. Before follow() creates the listener, this parent would be null.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message), state().listener);
    QObject::connect(
        watcher, &QDBusPendingCallWatcher::finished, watcher, [key](QDBusPendingCallWatcher* call) {
            // Deferred deletion, because the watcher is still emitting this signal.
            call->deleteLater();
            // No portal, or it does not know the key: the defaults stay.
            const QDBusPendingReply<QDBusVariant> reply = *call;
            if (!reply.isError())
                DesktopSettings::apply(kNamespace, key, reply.value().variant());
        });
}

} // namespace

void DesktopSettings::follow(std::shared_ptr<AccessibilitySettings> settings)
{
    auto& s = state();
    s.settings = std::move(settings);
    applyOverrides();
    // Overrides are already applied, so a repeated call or a missing bus only updates the target
    // settings.
    if (s.following || !hasSessionBus())
        return;
    // Set before the connection check, so a bus that fails to connect is not tried again on later
    // calls.
    s.following = true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // With the application object as parent, the listener lives as long as the application.
    s.listener = new PortalSettingsListener(QCoreApplication::instance());
    // QtDBus matches the slot by its parameter types' names, known only once registered.
    qRegisterMetaType<QDBusVariant>();
    bus.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), s.listener,
        SLOT(settingChanged(QString, QString, QDBusVariant)));
    // Both reads are sent after subscribing, so a change reported while they are pending still
    // reaches apply().
    read(bus, kTextScaling);
    read(bus, kAnimations);
}

ContentSizeCategory DesktopSettings::categoryForTextScaling(double factor)
{
    // Non-finite, zero and negative factors fall back to Large, the category whose body size
    // equals the default.
    if (!std::isfinite(factor) || factor <= 0)
        return ContentSizeCategory::Large;
    // Worked example: factor 1.25 gives 21.25, and the nearest size is 21, extraExtraLarge. With
    // factor 1.5 the value is 25.5, exactly 2.5 from both 23 and 28. Because the comparison is
    // strict, the earlier entry wins the tie and the result is extraExtraExtraLarge.
    const double wanted = kDefaultBodySize * factor;
    const NamedCategory* best = &kCategories.front();
    for (const auto& entry : kCategories)
        if (std::abs(entry.bodySize - wanted) < std::abs(best->bodySize - wanted))
            best = &entry;
    return best->category;
}

std::optional<ContentSizeCategory> DesktopSettings::categoryNamed(const QString& name)
{
    // Matching ignores case and surrounding blanks, so " Large " is accepted.
    for (const auto& entry : kCategories)
        if (name.trimmed().compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0)
            return entry.category;
    return std::nullopt;
}

std::optional<bool> DesktopSettings::parseSwitch(const QByteArray& value)
{
    // Leading and trailing whitespace and letter case are ignored. Any word outside both lists
    // yields nullopt, and the caller logs it.
    const QByteArray v = value.trimmed().toLower();
    if (v == "1" || v == "true" || v == "on" || v == "yes")
        return true;
    if (v == "0" || v == "false" || v == "off" || v == "no")
        return false;
    return std::nullopt;
}

void DesktopSettings::apply(const QString& settingsNamespace, const QString& key, const QVariant& value)
{
    if (settingsNamespace != kNamespace)
        return;
    const QVariant plain = unwrapped(value);
    if (key == kTextScaling && !state().textSizeForced) {
        bool ok = false;
        const double factor = plain.toDouble(&ok);
        // A boolean would also convert to 1 or 0, so it is rejected rather than read as a scaling
        // factor.
        if (ok && plain.userType() != QMetaType::Bool)
            setTextSize(categoryForTextScaling(factor));
    } else if (key == kAnimations && !state().reduceMotionForced && plain.userType() == QMetaType::Bool) {
        // The portal reports whether animations are enabled, so the value is inverted: animations
        // off means reduce motion on.
        setReduceMotion(!plain.toBool());
    }
}

} // namespace velomi
