// Single instance on linux: a lock held for the life of the process marks the running
// instance (flock on a file in the user's runtime folder), taken by the first check and kept.
// Requests travel the desktop's own way: the instance owns a well-known name on the session
// bus with the standard org.freedesktop.Application interface (Activate, ActivateAction
// "show" / "hide" / "toggle"), and a later start calls it with the activation token it was
// started with, so that a Wayland compositor lets the window take the focus. Without a
// session bus, its X11 window id waits in a file beside the lock for the next start, which
// maps, raises and focuses that window.
#include "platform/single_instance.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <gio/gio.h>
#include <gtk/gtk.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/posix/session_bus.h"

namespace instance {
namespace {

// The user's runtime folder; without one, a private folder in /tmp that must be ours alone:
// a folder another user made there could redirect or block our files.
std::string folder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime) return runtime;
  std::string tmp = "/tmp/vantrell-" + std::to_string(getuid());
  mkdir(tmp.c_str(), 0700);
  struct stat st;
  if (lstat(tmp.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0)
    return tmp;
  const char* home = std::getenv("HOME");
  return home && *home ? home : ".";
}

std::string lockPath(const std::string& name) { return folder() + "/" + name + ".lock"; }
std::string windowPath(const std::string& name) { return folder() + "/" + name + ".window"; }

int heldLock = -1;  // the instance's mark, open for the rest of the process

// Takes the instance's lock and keeps it. Probing and letting go would leave a moment in
// which a crowd of starts each sees the lock free and nobody owns it afterwards.
bool claim(const std::string& name) {
  if (heldLock >= 0) return true;
  int fd = open(lockPath(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  heldLock = fd;
  return true;
}

// A window id that no longer names a window (the other instance closing, a stale file) is
// an X error on our own connection: noted, never fatal.
bool xFailed = false;
int noteXError(Display*, XErrorEvent*) {
  xFailed = true;
  return 0;
}

void activateWindow(unsigned long window) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return;
  auto previous = XSetErrorHandler(noteXError);
  xFailed = false;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) && !xFailed) {
    XMapRaised(display, window);  // also restores a minimised window
    // Window managers hand focus on request; without one, take it directly.
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;  // from a pager-like source: honoured as a user request
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display, False);
    if (!xFailed && XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable)
      XSetInputFocus(display, window, RevertToParent, CurrentTime);
  }
  XSync(display, False);
  XSetErrorHandler(previous);
  XCloseDisplay(display);
}

// The running instance's window id; it records it once its window exists, which may be a
// moment after it took the lock.
unsigned long recordedWindow(const std::string& name) {
  for (int i = 0; i < 100; ++i) {
    unsigned long window = 0;
    std::ifstream(windowPath(name)) >> window;
    if (window) return window;
    usleep(50000);
  }
  return 0;
}

// --- the session bus ---

constexpr const char* applicationInterface = "org.freedesktop.Application";

// The desktop's name for the program: reverse-DNS, as the interface requires.
std::string busName(const std::string& name) { return "org.vantrell." + name; }
std::string objectPath(const std::string& name) { return "/org/vantrell/" + name; }

void (*requestHandler)(Request, const std::string&) = nullptr;
bool waiting = false;  // a request that came before the handler
Request waitingRequest = Request::Show;
std::string waitingToken;

void deliver(Request request, const std::string& token) {
  if (requestHandler) {
    requestHandler(request, token);
    return;
  }
  waiting = true;
  waitingRequest = request;
  waitingToken = token;
}

// The token a start was given: Wayland's activation token, else X11's startup id.
std::string tokenOf(GVariant* platformData) {
  const char* token = nullptr;
  if (g_variant_lookup(platformData, "activation-token", "&s", &token) && *token) return token;
  if (g_variant_lookup(platformData, "desktop-startup-id", "&s", &token) && *token) return token;
  return {};
}

void onMethod(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method, GVariant* parameters,
              GDBusMethodInvocation* invocation, gpointer) {
  GVariant* platformData = nullptr;
  Request request = Request::Show;
  if (g_strcmp0(method, "Activate") == 0) {
    g_variant_get(parameters, "(@a{sv})", &platformData);
  } else if (g_strcmp0(method, "Open") == 0) {
    g_variant_get(parameters, "(^a&s@a{sv})", nullptr, &platformData);
  } else if (g_strcmp0(method, "ActivateAction") == 0) {
    const char* action = nullptr;
    g_variant_get(parameters, "(&s@av@a{sv})", &action, nullptr, &platformData);
    if (g_strcmp0(action, "hide") == 0) {
      request = Request::Hide;
    } else if (g_strcmp0(action, "toggle") == 0) {
      request = Request::Toggle;
    } else if (g_strcmp0(action, "show") != 0) {
      g_variant_unref(platformData);
      g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.InvalidArgs",
                                                 "no such action");
      return;
    }
  }
  const std::string token = platformData ? tokenOf(platformData) : std::string();
  if (platformData) g_variant_unref(platformData);
  g_dbus_method_invocation_return_value(invocation, nullptr);
  deliver(request, token);
}

// The instance's name on the bus, held once its object answers. False when there is no bus
// or the name is someone else's: later starts then find the window by its file.
bool ownName(const std::string& name) {
  GDBusConnection* bus = posixbus::session();
  if (!bus) return false;
  static GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(
      "<node><interface name='org.freedesktop.Application'>"
      "<method name='Activate'><arg type='a{sv}' name='platform_data' direction='in'/></method>"
      "<method name='Open'><arg type='as' name='uris' direction='in'/>"
      "<arg type='a{sv}' name='platform_data' direction='in'/></method>"
      "<method name='ActivateAction'><arg type='s' name='action_name' direction='in'/>"
      "<arg type='av' name='parameter' direction='in'/><arg type='a{sv}' name='platform_data' direction='in'/>"
      "</method></interface></node>",
      nullptr);
  static const GDBusInterfaceVTable vtable = {onMethod, nullptr, nullptr, {}};
  if (!g_dbus_connection_register_object(bus, objectPath(name).c_str(), node->interfaces[0], &vtable, nullptr, nullptr,
                                         nullptr))
    return false;
  GVariant* reply = g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
      g_variant_new("(su)", busName(name).c_str(), 4u /* DBUS_NAME_FLAG_DO_NOT_QUEUE */), G_VARIANT_TYPE("(u)"),
      G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
  if (!reply) return false;
  guint32 result = 0;
  g_variant_get(reply, "(u)", &result);
  g_variant_unref(reply);
  return result == 1;  // DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER
}

// Hands the request to the instance that owns the name. It takes the name a moment after
// the lock, so a start that finds the lock taken and the name free tries again for a while.
bool askOverBus(const std::string& name, Request request) {
  GDBusConnection* bus = posixbus::session();
  if (!bus) return false;
  GVariantBuilder data;
  g_variant_builder_init(&data, G_VARIANT_TYPE_VARDICT);
  if (const char* token = std::getenv("XDG_ACTIVATION_TOKEN"); token && *token)
    g_variant_builder_add(&data, "{sv}", "activation-token", g_variant_new_string(token));
  if (const char* id = std::getenv("DESKTOP_STARTUP_ID"); id && *id)
    g_variant_builder_add(&data, "{sv}", "desktop-startup-id", g_variant_new_string(id));
  GVariant* platformData = g_variant_ref_sink(g_variant_builder_end(&data));
  const char* action = request == Request::Hide ? "hide" : request == Request::Toggle ? "toggle" : nullptr;
  bool asked = false;
  for (int attempt = 0; attempt < 100 && !asked; ++attempt) {
    GVariant* parameters = action ? g_variant_new("(s@av@a{sv})", action,
                                                  g_variant_new_array(G_VARIANT_TYPE_VARIANT, nullptr, 0), platformData)
                                  : g_variant_new("(@a{sv})", platformData);
    GError* error = nullptr;
    GVariant* reply =
        g_dbus_connection_call_sync(bus, busName(name).c_str(), objectPath(name).c_str(), applicationInterface,
                                    action ? "ActivateAction" : "Activate", parameters, nullptr,
                                    G_DBUS_CALL_FLAGS_NO_AUTO_START, 5000, nullptr, &error);
    if (reply) {
      g_variant_unref(reply);
      asked = true;
    } else {
      const bool nobodyYet = g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
                             g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER);
      g_error_free(error);
      if (!nobodyYet) break;
      usleep(20000);
    }
  }
  g_variant_unref(platformData);
  return asked;
}

}  // namespace

bool findRunning(const std::string& name, Request request) {
  if (claim(name)) {
    if (request == Request::Hide) return true;  // none runs: nothing to hide, nothing to start
    unlink(windowPath(name).c_str());  // a window of an earlier run is nobody's now
    ownName(name);
    return false;
  }
  if (access(lockPath(name).c_str(), F_OK) != 0) return false;  // no guard possible here: run
  if (request == Request::StartHidden) return true;             // it runs: there already
  if (askOverBus(name, request)) return true;
  // The instance is not on this bus: its window, by the file it left. Only bringing it
  // forward is possible from here.
  if (request != Request::Hide)
    if (unsigned long window = recordedWindow(name)) activateWindow(window);
  return true;
}

void onRequest(void (*handler)(Request, const std::string&)) {
  requestHandler = handler;
  if (handler && waiting) {
    waiting = false;
    handler(waitingRequest, waitingToken);
  }
}

bool registerRunning(const std::string& name, intptr_t window) {
  claim(name);
  // Written beside and renamed over, so a later start never reads half a number.
  const std::string path = windowPath(name), part = path + "." + std::to_string(getpid());
  int fd = open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  const std::string text = std::to_string(static_cast<unsigned long>(window)) + "\n";
  bool written = write(fd, text.data(), text.size()) == ssize_t(text.size());
  written = close(fd) == 0 && written && rename(part.c_str(), path.c_str()) == 0;
  if (!written) unlink(part.c_str());
  return written;
}

void showMessage(const std::string& text, const std::string& caption) {
  if (!gtk_init_check(nullptr, nullptr)) {  // no display: the terminal is all there is
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return;
  }
  GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_OTHER, GTK_BUTTONS_OK, "%s",
                                             text.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), caption.c_str());
  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
}

}  // namespace instance
