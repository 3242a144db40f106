// The desktop's global shortcuts portal (org.freedesktop.portal.GlobalShortcuts), the one
// way to a system-wide key on Wayland: a session on the portal holds one shortcut, bound with
// the combination as its preferred trigger; the desktop may ask the user once, and may
// refuse. Its Activated signal calls hotkey::deliver on the GTK main loop.
#pragma once
#include <string>

#include "platform/hotkey.h"

namespace hotkey::portal {

// True when the session bus has a portal that offers global shortcuts.
bool available();

// Binds `trigger` (the shortcuts spec's form, "CTRL+ALT+space"), in a new session that
// replaces the held one only once bound. Waits for the portal's answer (the user's, when the
// desktop asks). Installed, Refused, or Unsupported when the portal did not answer.
Outcome bind(const std::string& trigger, const std::string& description);

void unbind();

}  // namespace hotkey::portal
