#pragma once

namespace velomi {

// Without a session bus, libdbus would start one of its own the first time anything asks for it
// (dbus-launch's X11 autolaunch), leaving a daemon and files behind. The app runs without a bus
// instead: where none is named and the session's usual socket is absent, this names one that
// cannot be reached, so every D-Bus user (the settings portal, the accessibility bridge) falls
// back at once. Call before the application object exists.
void keepSessionBusFromAutolaunching();

} // namespace velomi
