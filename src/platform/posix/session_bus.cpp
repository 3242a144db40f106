/*
 * Connects to the user's session bus only when an address is set or the runtime folder holds a bus
 * socket, so no bus is launched.
 */
#include "platform/posix/session_bus.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace posixbus {

GDBusConnection* session() {
  // The static keeps the first answer, null included, for the whole process.
  static GDBusConnection* bus = []() -> GDBusConnection* {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st;
    const bool socketThere =
        runtime && *runtime && stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
    if (!(address && *address) && !socketThere) return nullptr;
    return g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  }();
  return bus;
}

}  // namespace posixbus
