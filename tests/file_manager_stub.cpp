// A stand-in file manager on the session bus: owns org.freedesktop.FileManager1 and writes
// each ShowItems call's addresses, one a line, to the file named first on its command line.
// Runs until killed. For tests only, on a private bus (dbus-run-session).
#include <gio/gio.h>

#include <cstdio>

namespace {

const char* logPath = nullptr;

const char* introspection =
    "<node><interface name='org.freedesktop.FileManager1'>"
    "<method name='ShowItems'><arg type='as' name='uris' direction='in'/>"
    "<arg type='s' name='startupId' direction='in'/></method>"
    "</interface></node>";

void onCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method, GVariant* parameters,
            GDBusMethodInvocation* invocation, gpointer) {
  if (g_strcmp0(method, "ShowItems") == 0) {
    g_autoptr(GVariantIter) uris = nullptr;
    const gchar* startup = nullptr;
    g_variant_get(parameters, "(as&s)", &uris, &startup);
    if (FILE* f = std::fopen(logPath, "a")) {
      const gchar* uri = nullptr;
      while (g_variant_iter_next(uris, "&s", &uri)) std::fprintf(f, "%s\n", uri);
      std::fclose(f);
    }
  }
  g_dbus_method_invocation_return_value(invocation, nullptr);
}

void onBus(GDBusConnection* bus, const gchar*, gpointer) {
  static const GDBusInterfaceVTable vtable = {onCall, nullptr, nullptr, {}};
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(introspection, nullptr);
  g_dbus_connection_register_object(bus, "/org/freedesktop/FileManager1", node->interfaces[0], &vtable, nullptr,
                                    nullptr, nullptr);
  g_dbus_node_info_unref(node);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  logPath = argv[1];
  g_bus_own_name(G_BUS_TYPE_SESSION, "org.freedesktop.FileManager1", G_BUS_NAME_OWNER_FLAGS_NONE, onBus, nullptr,
                 nullptr, nullptr, nullptr);
  g_main_loop_run(g_main_loop_new(nullptr, FALSE));
}
