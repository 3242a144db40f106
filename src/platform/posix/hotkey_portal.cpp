// The global shortcuts portal. Each of its calls answers with a request object whose
// Response signal carries the result; the calls here wait for that answer on a main context
// of their own, so that nothing else of the program (the page, the window) runs in between.
// Only the portal's own name may deliver the answers and the Activated signal.
#include "platform/posix/hotkey_portal.h"

#include <unistd.h>

#include "platform/posix/session_bus.h"

namespace hotkey::portal {
namespace {

constexpr const char* portalName = "org.freedesktop.portal.Desktop";
constexpr const char* portalPath = "/org/freedesktop/portal/desktop";
constexpr const char* shortcutsInterface = "org.freedesktop.portal.GlobalShortcuts";
constexpr const char* shortcutId = "toggle";
constexpr unsigned answerWaitSeconds = 120;  // the desktop may ask the user

std::string heldSession;  // the session holding the bound shortcut
// The id of the one Activated subscription, made by the first successful bind and kept afterwards;
// 0 until then.
guint activatedSubscription = 0;
int tokens = 0;

// The process id plus a counter: pid 4242's third token is "vantrell4242_3". The portal builds
// request and session paths from these tokens.
std::string newToken() { return "vantrell" + std::to_string(getpid()) + "_" + std::to_string(++tokens); }

// Where the portal puts a request: the caller's unique name without its ":" and with "_"
// for ".", then the caller's token.
std::string requestPath(GDBusConnection* bus, const std::string& token) {
  // Skips the leading ":" of the unique name, so ":1.42" with token t gives ".../request/1_42/t".
  std::string sender = g_dbus_connection_get_unique_name(bus) + 1;
  for (char& c : sender)
    if (c == '.') c = '_';
  return std::string(portalPath) + "/request/" + sender + "/" + token;
}

// Filled by the Response handler in ask. When the call fails or the wait times out, done stays
// false and response keeps its 2.
struct Answer {
  bool done = false;
  guint32 response = 2;         // 0 granted, 1 cancelled by the user, 2 refused otherwise
  GVariant* results = nullptr;  // a{sv}, owned
};

// Calls METHOD, whose options carry TOKEN, and waits for its request's Response.
Answer ask(GDBusConnection* bus, const char* method, GVariant* parameters, const std::string& token) {
  Answer answer;
  bool timedOut = false;
  // Pushed as the thread default before subscribing, so the Response handler runs only in this
  // function's loop and not on the GTK loop.
  GMainContext* context = g_main_context_new();
  g_main_context_push_thread_default(context);
  // Subscribes at the predicted path before making the call, so a Response sent right after the
  // reply cannot slip past.
  const guint subscription = g_dbus_connection_signal_subscribe(
      bus, portalName, "org.freedesktop.portal.Request", "Response", requestPath(bus, token).c_str(), nullptr,
      G_DBUS_SIGNAL_FLAGS_NONE,
      [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
         gpointer data) {
        auto* a = static_cast<Answer*>(data);
        // Only the first well-formed Response counts, so results is never overwritten or leaked.
        if (a->done || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ua{sv})"))) return;
        g_variant_get(parameters, "(u@a{sv})", &a->response, &a->results);
        a->done = true;
      },
      &answer, nullptr);
  // The 5-second limit covers only the reply that names the request; the user's answer is awaited
  // below. A failed call skips the wait and leaves done false.
  GVariant* reply = g_dbus_connection_call_sync(bus, portalName, portalPath, shortcutsInterface, method, parameters,
                                                G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
  if (reply) {
    g_variant_unref(reply);
    GSource* timer = g_timeout_source_new_seconds(answerWaitSeconds);
    g_source_set_callback(
        timer,
        [](gpointer flag) -> gboolean {
          *static_cast<bool*>(flag) = true;
          return G_SOURCE_REMOVE;
        },
        &timedOut, nullptr);
    g_source_attach(timer, context);
    while (!answer.done && !timedOut) g_main_context_iteration(context, TRUE);
    // Destroyed before returning, because its callback points at this frame's timedOut.
    g_source_destroy(timer);
    g_source_unref(timer);
  }
  // Unsubscribes before returning, so no late Response can write into this frame's answer.
  g_dbus_connection_signal_unsubscribe(bus, subscription);
  g_main_context_pop_thread_default(context);
  g_main_context_unref(context);
  return answer;
}

GVariant* withToken(const std::string& token, const char* key2 = nullptr, const std::string& value2 = {}) {
  GVariantBuilder options;
  g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
  if (key2) g_variant_builder_add(&options, "{sv}", key2, g_variant_new_string(value2.c_str()));
  return g_variant_builder_end(&options);
}

void closeSession(GDBusConnection* bus, const std::string& session) {
  // Asynchronous and with no callback, so neither bind nor unbind waits for Close.
  g_dbus_connection_call(bus, portalName, session.c_str(), "org.freedesktop.portal.Session", "Close", nullptr, nullptr,
                         G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
}

// The session handle of CreateSession's results: a string, or an object path in older portals.
std::string sessionOf(GVariant* results) {
  // Any type is looked up. The test below keeps both string forms and turns anything else into "",
  // which bind counts as Refused.
  GVariant* handle = results ? g_variant_lookup_value(results, "session_handle", nullptr) : nullptr;
  if (!handle) return {};
  std::string s =
      g_variant_is_of_type(handle, G_VARIANT_TYPE_STRING) || g_variant_is_of_type(handle, G_VARIANT_TYPE_OBJECT_PATH)
          ? g_variant_get_string(handle, nullptr)
          : "";
  g_variant_unref(handle);
  return s;
}

// Whether BindShortcuts' results hold our shortcut.
bool holdsShortcut(GVariant* results) {
  GVariant* shortcuts = results ? g_variant_lookup_value(results, "shortcuts", G_VARIANT_TYPE("a(sa{sv})")) : nullptr;
  if (!shortcuts) return false;
  bool found = false;
  GVariantIter iter;
  g_variant_iter_init(&iter, shortcuts);
  const gchar* id = nullptr;
  while (!found && g_variant_iter_next(&iter, "(&s@a{sv})", &id, nullptr)) found = g_strcmp0(id, shortcutId) == 0;
  g_variant_unref(shortcuts);
  return found;
}

void onActivated(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                 gpointer) {
  // Checks the signature before borrowing strings. Presses for another session, such as a replaced
  // one, or for another id are dropped.
  if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(osta{sv})"))) return;
  const gchar *session = nullptr, *id = nullptr;
  g_variant_get(parameters, "(&o&sta{sv})", &session, &id, nullptr, nullptr);
  if (heldSession == session && g_strcmp0(id, shortcutId) == 0) deliver(1);
}

}  // namespace

bool available() {
  // Probed once per process by reading the interface's version property. The answer is cached even
  // when no bus was found.
  static const bool offered = [] {
    GDBusConnection* bus = posixbus::session();
    if (!bus) return false;
    GVariant* version =
        g_dbus_connection_call_sync(bus, portalName, portalPath, "org.freedesktop.DBus.Properties", "Get",
                                    g_variant_new("(ss)", shortcutsInterface, "version"), G_VARIANT_TYPE("(v)"),
                                    G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
    if (version) g_variant_unref(version);
    return version != nullptr;
  }();
  return offered;
}

Outcome bind(const std::string& trigger, const std::string& description) {
  GDBusConnection* bus = posixbus::session();
  if (!bus) return Outcome::Unsupported;
  const std::string createToken = newToken();
  // One request carries two tokens: the first names the request path that ask waits on, the second
  // asks for the session handle.
  Answer created =
      ask(bus, "CreateSession", g_variant_new("(@a{sv})", withToken(createToken, "session_handle_token", newToken())),
          createToken);
  // Without an answer, done is false and the result is Unsupported; a granted answer with no
  // usable handle is Refused.
  const std::string session = created.response == 0 ? sessionOf(created.results) : "";
  if (created.results) g_variant_unref(created.results);
  if (!created.done) return Outcome::Unsupported;
  if (session.empty()) return Outcome::Refused;

  GVariantBuilder properties;
  g_variant_builder_init(&properties, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&properties, "{sv}", "description", g_variant_new_string(description.c_str()));
  g_variant_builder_add(&properties, "{sv}", "preferred_trigger", g_variant_new_string(trigger.c_str()));
  GVariantBuilder shortcuts;
  g_variant_builder_init(&shortcuts, G_VARIANT_TYPE("a(sa{sv})"));
  g_variant_builder_add(&shortcuts, "(s@a{sv})", shortcutId, g_variant_builder_end(&properties));
  const std::string bindToken = newToken();
  Answer bound = ask(bus, "BindShortcuts",
                     g_variant_new("(o@a(sa{sv})s@a{sv})", session.c_str(), g_variant_builder_end(&shortcuts), "",
                                   withToken(bindToken)),
                     bindToken);
  // Held only when the portal granted the request and its results list our id; a grant without our
  // id counts as a refusal.
  const bool held = bound.done && bound.response == 0 && holdsShortcut(bound.results);
  if (bound.results) g_variant_unref(bound.results);
  if (!held) {
    // The new session is closed on failure, so a previously held one keeps working.
    closeSession(bus, session);
    return bound.done ? Outcome::Refused : Outcome::Unsupported;
  }
  // The old session is closed only once the new one holds the shortcut.
  if (!heldSession.empty()) closeSession(bus, heldSession);
  heldSession = session;
  if (!activatedSubscription)  // on the default main context: presses arrive on the GTK loop
    activatedSubscription =
        g_dbus_connection_signal_subscribe(bus, portalName, shortcutsInterface, "Activated", portalPath, nullptr,
                                           G_DBUS_SIGNAL_FLAGS_NONE, onActivated, nullptr, nullptr);
  return Outcome::Installed;
}

void unbind() {
  // The Activated subscription stays in place; onActivated drops presses from then on because
  // heldSession is empty.
  if (GDBusConnection* bus = posixbus::session(); bus && !heldSession.empty()) closeSession(bus, heldSession);
  heldSession.clear();
}

}  // namespace hotkey::portal
