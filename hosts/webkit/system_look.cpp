#include "system_look.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include <gtk/gtk.h>

namespace wk {
namespace {

bool endsWith(std::string text, const std::string& tail) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The portal's org.freedesktop.appearance color-scheme, or 0. ReadOne is the newer call,
// Read the older one (its value wrapped once more). No portal is started for the question,
// and one that is slow to answer says nothing.
int portalColorScheme() {
  // Only a bus the desktop has: GIO would otherwise launch one of its own for the display
  // (and leave its files in the user's home), which no portal is on.
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat st;
  const bool socketThere =
      runtime && *runtime && stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
  if (!(address && *address) && !socketThere) return 0;
  g_autoptr(GDBusConnection) bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus) return 0;
  for (const char* method : {"ReadOne", "Read"}) {
    g_autoptr(GVariant) reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop", "org.freedesktop.portal.Settings",
        method, g_variant_new("(ss)", "org.freedesktop.appearance", "color-scheme"), G_VARIANT_TYPE("(v)"),
        G_DBUS_CALL_FLAGS_NO_AUTO_START, 500, nullptr, nullptr);
    if (!reply) continue;
    g_autoptr(GVariant) value = nullptr;
    g_variant_get(reply, "(v)", &value);
    while (value && g_variant_is_of_type(value, G_VARIANT_TYPE_VARIANT)) {
      GVariant* inner = g_variant_get_variant(value);
      g_variant_unref(value);
      value = inner;
    }
    if (value && g_variant_is_of_type(value, G_VARIANT_TYPE_UINT32)) return int(g_variant_get_uint32(value));
    return 0;
  }
  return 0;
}

}  // namespace

std::string lookOf(int portalScheme, bool preferDark, const std::string& gtkThemeEnv, const std::string& themeName) {
  if (portalScheme == 1) return "dark";
  if (portalScheme == 2) return "light";
  if (preferDark || endsWith(gtkThemeEnv, ":dark") || endsWith(themeName, "-dark")) return "dark";
  return "";
}

std::string systemLook() {
  gboolean preferDark = FALSE;
  g_autofree char* themeName = nullptr;
  if (GtkSettings* settings = gtk_settings_get_default())
    g_object_get(settings, "gtk-application-prefer-dark-theme", &preferDark, "gtk-theme-name", &themeName, nullptr);
  const char* env = std::getenv("GTK_THEME");
  return lookOf(portalColorScheme(), preferDark, env ? env : "", themeName ? themeName : "");
}

}  // namespace wk
