#pragma once

namespace velomi {

// Loads fontconfig's configuration and Qt's font database on a thread of their own while the
// application starts, so that the first text measured finds them ready instead of spending some
// ten milliseconds loading them on the GUI thread. Without begin() the other calls do nothing.
class FontDatabaseWarmUp {
public:
    // Starts loading fontconfig's configuration; needs no application object. Call once, from the
    // GUI thread, before the QGuiApplication is made.
    static void begin();
    // The QGuiApplication exists: the thread may now fill Qt's font database as well.
    static void applicationDidStart();
    // Returns once the warm-up is over (at once when it never began); the font database's first
    // user calls it so the two never load the same configuration twice. Call before the
    // QGuiApplication goes.
    static void wait();
};

} // namespace velomi
