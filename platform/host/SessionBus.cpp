#include "platform/host/SessionBus.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace velomi {

namespace {

constexpr char kAddressVariable[] = "DBUS_SESSION_BUS_ADDRESS";
// A path that never exists: connecting fails at once with no process started.
constexpr char kNoBusAddress[] = "unix:path=/nonexistent/velomi/no-session-bus";

bool isSocket(const std::string& path)
{
    struct stat info { };
    return stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

} // namespace

void keepSessionBusFromAutolaunching()
{
    const char* address = std::getenv(kAddressVariable);
    if (address && *address)
        return;
    // libdbus finds the session's bus here by itself before it would autolaunch one.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime && isSocket(std::string(runtime) + "/bus"))
        return;
    setenv(kAddressVariable, kNoBusAddress, 1);
}

} // namespace velomi
