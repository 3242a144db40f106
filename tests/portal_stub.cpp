// A stand-in desktop portal on the session bus that answers every file chooser: it owns
// org.freedesktop.portal.Desktop, and each FileChooser OpenFile call is answered, through the
// portal's request object, with the files named on the command line. It writes each call's
// title, one a line, to the file named first. Runs until killed. For tests only, on a
// private bus (dbus-run-session). Usage: portal_stub LOG FILE...
#include <gio/gio.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const char* logPath = nullptr;
std::vector<std::string> answer;  // file:// addresses

const char* introspection =
    "<node><interface name='org.freedesktop.portal.FileChooser'>"
    "<method name='OpenFile'><arg type='s' name='parent_window' direction='in'/>"
    "<arg type='s' name='title' direction='in'/><arg type='a{sv}' name='options' direction='in'/>"
    "<arg type='o' name='handle' direction='out'/></method>"
    "<property name='version' type='u' access='read'/>"
    "</interface></node>";

struct Pending {
  GDBusConnection* bus;
  std::string sender, path;
};

// The answer, once the caller has its request's path: the portal's Response signal on it.
gboolean respond(gpointer data) {
  auto* p = static_cast<Pending*>(data);
  GVariantBuilder uris;
  g_variant_builder_init(&uris, G_VARIANT_TYPE("as"));
  for (const std::string& u : answer) g_variant_builder_add(&uris, "s", u.c_str());
  GVariantBuilder results;
  g_variant_builder_init(&results, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&results, "{sv}", "uris", g_variant_builder_end(&uris));
  g_dbus_connection_emit_signal(p->bus, p->sender.c_str(), p->path.c_str(), "org.freedesktop.portal.Request",
                                "Response", g_variant_new("(u@a{sv})", 0u, g_variant_builder_end(&results)), nullptr);
  delete p;
  return G_SOURCE_REMOVE;
}

void onCall(GDBusConnection* bus, const gchar* sender, const gchar*, const gchar*, const gchar* method,
            GVariant* parameters, GDBusMethodInvocation* invocation, gpointer) {
  if (g_strcmp0(method, "OpenFile") != 0) {
    g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.UnknownMethod", method);
    return;
  }
  const gchar *parent = nullptr, *title = nullptr;
  g_autoptr(GVariant) options = nullptr;
  g_variant_get(parameters, "(&s&s@a{sv})", &parent, &title, &options);
  if (FILE* f = std::fopen(logPath, "a")) {
    std::fprintf(f, "%s\n", title);
    std::fclose(f);
  }
  const gchar* token = "stub";
  g_variant_lookup(options, "handle_token", "&s", &token);
  // The request's path, as the portal documents it: the caller's unique name without its
  // ":" and with "_" for ".", then the caller's token.
  std::string name = sender + 1;
  for (char& c : name)
    if (c == '.') c = '_';
  auto* pending = new Pending{bus, sender, "/org/freedesktop/portal/desktop/request/" + name + "/" + token};
  g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", pending->path.c_str()));
  g_timeout_add(100, respond, pending);
}

GVariant* onGetProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GError**, gpointer) {
  return g_variant_new_uint32(3);
}

void onBus(GDBusConnection* bus, const gchar*, gpointer) {
  static const GDBusInterfaceVTable vtable = {onCall, onGetProperty, nullptr, {}};
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(introspection, nullptr);
  g_dbus_connection_register_object(bus, "/org/freedesktop/portal/desktop", node->interfaces[0], &vtable, nullptr,
                                    nullptr, nullptr);
  g_dbus_node_info_unref(node);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  logPath = argv[1];
  for (int i = 2; i < argc; ++i) {
    g_autofree char* uri = g_filename_to_uri(argv[i], nullptr, nullptr);
    if (uri) answer.emplace_back(uri);
  }
  g_bus_own_name(G_BUS_TYPE_SESSION, "org.freedesktop.portal.Desktop", G_BUS_NAME_OWNER_FLAGS_NONE, onBus, nullptr,
                 nullptr, nullptr, nullptr);
  g_main_loop_run(g_main_loop_new(nullptr, FALSE));
}
