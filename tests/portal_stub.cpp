// A stand-in desktop portal on the session bus that answers every file chooser: it owns
// org.freedesktop.portal.Desktop, and each FileChooser OpenFile or SaveFile call is answered,
// through the portal's request object, with the files named on the command line. It writes each
// call's title, one a line, to the file named first (a SaveFile's with the name it suggested,
// as "TITLE: NAME"). With --shortcuts MODE it also offers global
// shortcuts: CreateSession, then BindShortcuts granted (MODE "grant") or refused ("refuse"),
// each binding written to the log as "bind ID TRIGGER"; a call of the stub's own Press
// method, from the test, sends Activated for the last bound shortcut. Runs until killed.
// For tests only, on a private bus (dbus-run-session).
// Usage: portal_stub [--shortcuts grant|refuse] LOG FILE...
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
    "<method name='SaveFile'><arg type='s' name='parent_window' direction='in'/>"
    "<arg type='s' name='title' direction='in'/><arg type='a{sv}' name='options' direction='in'/>"
    "<arg type='o' name='handle' direction='out'/></method>"
    "<property name='version' type='u' access='read'/>"
    "</interface></node>";

const char* shortcutsIntrospection =
    "<node><interface name='org.freedesktop.portal.GlobalShortcuts'>"
    "<method name='CreateSession'><arg type='a{sv}' name='options' direction='in'/>"
    "<arg type='o' name='handle' direction='out'/></method>"
    "<method name='BindShortcuts'><arg type='o' name='session_handle' direction='in'/>"
    "<arg type='a(sa{sv})' name='shortcuts' direction='in'/><arg type='s' name='parent_window' direction='in'/>"
    "<arg type='a{sv}' name='options' direction='in'/><arg type='o' name='handle' direction='out'/></method>"
    "<property name='version' type='u' access='read'/>"
    "</interface>"
    "<interface name='org.vantrell.test.PortalStub'><method name='Press'/></interface></node>";

std::string shortcutsMode;  // empty: no shortcuts offered
std::string boundSession, boundId;
int sessions = 0;

void log(const std::string& line) {
  if (FILE* f = std::fopen(logPath, "a")) {
    std::fprintf(f, "%s\n", line.c_str());
    std::fclose(f);
  }
}

struct Pending {
  GDBusConnection* bus;
  std::string sender, path;
  guint32 response = 0;
  GVariant* results = nullptr;  // floating until sent; the chooser's files when null
};

// The request's path, as the portal documents it: the caller's unique name without its
// ":" and with "_" for ".", then the caller's token.
std::string requestPath(const gchar* sender, GVariant* options) {
  const gchar* token = "stub";
  g_variant_lookup(options, "handle_token", "&s", &token);
  std::string name = sender + 1;
  for (char& c : name)
    if (c == '.') c = '_';
  return "/org/freedesktop/portal/desktop/request/" + name + "/" + token;
}

// The answer, once the caller has its request's path: the portal's Response signal on it.
gboolean respond(gpointer data) {
  auto* p = static_cast<Pending*>(data);
  if (!p->results) {
    GVariantBuilder uris;
    g_variant_builder_init(&uris, G_VARIANT_TYPE("as"));
    for (const std::string& u : answer) g_variant_builder_add(&uris, "s", u.c_str());
    GVariantBuilder results;
    g_variant_builder_init(&results, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&results, "{sv}", "uris", g_variant_builder_end(&uris));
    p->results = g_variant_builder_end(&results);
  }
  g_dbus_connection_emit_signal(p->bus, p->sender.c_str(), p->path.c_str(), "org.freedesktop.portal.Request",
                                "Response", g_variant_new("(u@a{sv})", p->response, p->results), nullptr);
  delete p;
  return G_SOURCE_REMOVE;
}

void onCall(GDBusConnection* bus, const gchar* sender, const gchar*, const gchar*, const gchar* method,
            GVariant* parameters, GDBusMethodInvocation* invocation, gpointer) {
  if (g_strcmp0(method, "OpenFile") != 0 && g_strcmp0(method, "SaveFile") != 0) {
    g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.UnknownMethod", method);
    return;
  }
  const gchar *parent = nullptr, *title = nullptr;
  g_autoptr(GVariant) options = nullptr;
  g_variant_get(parameters, "(&s&s@a{sv})", &parent, &title, &options);
  const gchar* suggested = nullptr;
  if (g_strcmp0(method, "SaveFile") == 0 && g_variant_lookup(options, "current_name", "&s", &suggested))
    log(std::string(title) + ": " + suggested);
  else
    log(title);
  auto* pending = new Pending{bus, sender, requestPath(sender, options)};
  g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", pending->path.c_str()));
  g_timeout_add(100, respond, pending);
}

GVariant* vardict(const char* key, GVariant* value) {
  GVariantBuilder b;
  g_variant_builder_init(&b, G_VARIANT_TYPE_VARDICT);
  if (key) g_variant_builder_add(&b, "{sv}", key, value);
  return g_variant_builder_end(&b);
}

void onShortcutsCall(GDBusConnection* bus, const gchar* sender, const gchar*, const gchar*, const gchar* method,
                     GVariant* parameters, GDBusMethodInvocation* invocation, gpointer) {
  if (g_strcmp0(method, "Press") == 0) {  // the test's key press
    if (!boundSession.empty())
      g_dbus_connection_emit_signal(
          bus, nullptr, "/org/freedesktop/portal/desktop", "org.freedesktop.portal.GlobalShortcuts", "Activated",
          g_variant_new("(ost@a{sv})", boundSession.c_str(), boundId.c_str(), guint64(0), vardict(nullptr, nullptr)),
          nullptr);
    g_dbus_method_invocation_return_value(invocation, nullptr);
    return;
  }
  g_autoptr(GVariant) options = nullptr;
  auto* pending = new Pending{bus, sender, ""};
  if (g_strcmp0(method, "CreateSession") == 0) {
    g_variant_get(parameters, "(@a{sv})", &options);
    const std::string session = "/org/freedesktop/portal/desktop/session/stub/s" + std::to_string(++sessions);
    pending->results = vardict("session_handle", g_variant_new_string(session.c_str()));
  } else {  // BindShortcuts
    const gchar *session = nullptr, *parent = nullptr;
    g_autoptr(GVariant) shortcuts = nullptr;
    g_variant_get(parameters, "(&o@a(sa{sv})&s@a{sv})", &session, &shortcuts, &parent, &options);
    GVariantIter iter;
    g_variant_iter_init(&iter, shortcuts);
    const gchar* id = nullptr;
    GVariant* properties = nullptr;
    while (g_variant_iter_next(&iter, "(&s@a{sv})", &id, &properties)) {
      const gchar* trigger = "";
      g_variant_lookup(properties, "preferred_trigger", "&s", &trigger);
      log(std::string("bind ") + id + " " + trigger);
      if (shortcutsMode == "grant") {
        boundSession = session;
        boundId = id;
      }
      g_variant_unref(properties);
    }
    if (shortcutsMode == "grant")
      pending->results = vardict("shortcuts", shortcuts);
    else
      pending->response = 2;
    if (!pending->results) pending->results = vardict(nullptr, nullptr);
  }
  pending->path = requestPath(sender, options);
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
  if (shortcutsMode.empty()) return;
  static const GDBusInterfaceVTable shortcutsVtable = {onShortcutsCall, onGetProperty, nullptr, {}};
  GDBusNodeInfo* shortcutsNode = g_dbus_node_info_new_for_xml(shortcutsIntrospection, nullptr);
  for (int i = 0; i < 2; ++i)
    g_dbus_connection_register_object(bus, "/org/freedesktop/portal/desktop", shortcutsNode->interfaces[i],
                                      &shortcutsVtable, nullptr, nullptr, nullptr);
  g_dbus_node_info_unref(shortcutsNode);
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  if (argc > 2 && std::string(argv[1]) == "--shortcuts") {
    shortcutsMode = argv[2];
    first = 3;
  }
  if (argc <= first) return 2;
  logPath = argv[first];
  for (int i = first + 1; i < argc; ++i) {
    g_autofree char* uri = g_filename_to_uri(argv[i], nullptr, nullptr);
    if (uri) answer.emplace_back(uri);
  }
  g_bus_own_name(G_BUS_TYPE_SESSION, "org.freedesktop.portal.Desktop", G_BUS_NAME_OWNER_FLAGS_NONE, onBus, nullptr,
                 nullptr, nullptr, nullptr);
  g_main_loop_run(g_main_loop_new(nullptr, FALSE));
}
