#pragma once

namespace velomi {

// Opens the phone-number module and loads its library (the metadata and the regular expressions
// it compiles) on a thread of its own once the first frame is up, so that a person's first keystroke finds it
// ready and the start never waits for it. The module's and the library's once-only starts make a use from
// another thread during the load wait for it rather than load it twice.
class PhoneNumberLibraryLoad {
public:
    // Starts the thread; later calls do nothing.
    static void begin();
    // Returns once the load is over (at once when it never began); call before the process ends.
    static void wait();
};

} // namespace velomi
