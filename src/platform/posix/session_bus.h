// The user's session bus, shared by the single-instance guard and the shortcuts portal.
#pragma once
#include <gio/gio.h>

namespace posixbus {

// The session bus when the desktop has one (null otherwise), connected once per process.
// Never started for us: GIO would launch a bus of its own for a display without one, which
// no other program would share.
GDBusConnection* session();

}  // namespace posixbus
