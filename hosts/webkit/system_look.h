// Whether the desktop asks for a dark or a light look, for the page: WebKitGTK's
// prefers-color-scheme answers "light" whatever GTK uses, so the host finds out itself.
#pragma once
#include <string>

namespace wk {

// "dark", "light", or "" where the desktop says nothing. In order: the settings portal's
// color-scheme (where a desktop runs one; never started for this), then GTK's own dark
// choices: the prefer-dark setting, a GTK_THEME of a ":dark" variant, a theme named "-dark".
std::string systemLook();

// Of a portal color-scheme value (1 prefers dark, 2 light, 0 says nothing) and GTK's settings.
std::string lookOf(int portalScheme, bool preferDark, const std::string& gtkThemeEnv, const std::string& themeName);

}  // namespace wk
