// The main window on linux: an undecorated GTK window (the page draws its own title bar)
// holding a GtkOverlay. The browser host puts its browser into the overlay; the splash
// panel lies over it until the page hides it. GDK scales by itself (GDK_SCALE, the desktop's
// setting): every coordinate here is logical, those read from the X server are divided.
//
// Divided into: state; the splash panel (CSS for colours and fonts); activation (which window
// is in front, bringing ours there); the window's signal handlers; the operations, which run on
// the GTK thread (posted there when called elsewhere).
#include "platform/main_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <gdk/gdkwayland.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "platform/posix/handles.h"

namespace mainwindow {
namespace {

struct State {
  GtkWidget* window = nullptr;
  GtkWidget* overlay = nullptr;
  GtkWidget* splash = nullptr;
  GtkWidget* logo = nullptr;
  Handlers handlers;
  int clientWidth = -1, clientHeight = -1;
  int x = 0, y = 0;  // where the window is, or was last asked to go: moves follow each other fast
  bool destroyingSent = false;
  bool running = false;
};
State state;

bool onGtkThread() { return g_main_context_is_owner(g_main_context_default()) || !state.running; }

// Runs fn on the GTK thread: directly there, else from the main loop.
void onThread(std::function<void()> fn) {
  if (onGtkThread()) {
    fn();
    return;
  }
  auto* task = new std::function<void()>(std::move(fn));
  g_idle_add(
      [](gpointer data) -> gboolean {
        auto* f = static_cast<std::function<void()>*>(data);
        (*f)();
        delete f;
        return G_SOURCE_REMOVE;
      },
      task);
}

std::string hex(uint32_t c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%06x", c & 0xFFFFFF);
  return buf;
}

// Colours and fonts by CSS; fonts with Chinese glyphs follow the preferred one.
void applyStyle(const Layout& l) {
  const std::string fonts =
      "\"" + l.fontName + "\", \"Microsoft YaHei\", \"WenQuanYi Zen Hei\", \"Noto Sans CJK SC\", sans-serif";
  const std::string css = "#vantrell-splash { background-color: " + hex(l.background) +
                          "; }\n"
                          "#vantrell-title { color: " +
                          hex(l.title.color) + "; font-family: " + fonts +
                          "; font-weight: normal; font-size: " + std::to_string(l.title.fontHeight) +
                          "px; }\n"
                          "#vantrell-status { color: " +
                          hex(l.status.color) + "; font-family: " + fonts +
                          "; font-weight: normal; font-size: " + std::to_string(l.status.fontHeight) + "px; }\n";
  g_autoptr(GtkCssProvider) provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

GtkWidget* makeLabel(GtkWidget* fixed, const Label& label, const char* name) {
  GtkWidget* w = gtk_label_new(label.text.c_str());
  gtk_widget_set_name(w, name);
  gtk_widget_set_size_request(w, label.place.width, label.place.height);
  gtk_label_set_xalign(GTK_LABEL(w), 0.5f);
  gtk_label_set_yalign(GTK_LABEL(w), 0.0f);
  gtk_fixed_put(GTK_FIXED(fixed), w, label.place.x, label.place.y);
  return w;
}

void makeSplash(const Layout& l) {
  applyStyle(l);
  // An event box paints its background; the fixed container places the controls.
  state.splash = gtk_event_box_new();
  gtk_widget_set_name(state.splash, "vantrell-splash");
  GtkWidget* fixed = gtk_fixed_new();
  gtk_container_add(GTK_CONTAINER(state.splash), fixed);
  state.logo = gtk_image_new();
  gtk_widget_set_size_request(state.logo, l.logo.width, l.logo.height);
  gtk_fixed_put(GTK_FIXED(fixed), state.logo, l.logo.x, l.logo.y);
  makeLabel(fixed, l.title, "vantrell-title");
  makeLabel(fixed, l.status, "vantrell-status");
  gtk_overlay_add_overlay(GTK_OVERLAY(state.overlay), state.splash);
}

bool onWaylandDisplay(GdkDisplay* display) { return display && GDK_IS_WAYLAND_DISPLAY(display); }

// --- activation ---

// The active window: the window manager's _NET_ACTIVE_WINDOW, or without one the top-level
// window holding the input focus (`ours` when the focus is anywhere inside it).
Window activeWindow(Display* display, Window ours) {
  const Window root = DefaultRootWindow(display);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom property = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  if (XGetWindowProperty(display, root, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
          Success &&
      type == XA_WINDOW && format == 32 && count == 1) {
    const Window active = *reinterpret_cast<Window*>(data);
    XFree(data);
    return active;
  }
  if (data) XFree(data);
  Window focus = None;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  for (Window w = focus; w && w != root && w != PointerRoot;) {
    if (w == ours) return ours;
    Window parent = None, rootReturn = None, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(display, w, &rootReturn, &parent, &children, &n)) break;
    if (children) XFree(children);
    w = parent;
  }
  return focus;
}

void activate(Display* display, Window window, Time time) {
  XMapRaised(display, window);
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = 2;  // from a pager-like source
  event.xclient.data.l[1] = long(time);
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  // Without a window manager nobody answers that: take the focus directly once mapped.
  if (!gdk_x11_screen_supports_net_wm_hint(gdk_screen_get_default(),
                                           gdk_atom_intern_static_string("_NET_ACTIVE_WINDOW"))) {
    XSync(display, False);
    gdk_x11_display_error_trap_push(gdk_display_get_default());
    XSetInputFocus(display, window, RevertToParent, time);
    gdk_x11_display_error_trap_pop_ignored(gdk_display_get_default());
  }
  XFlush(display);
}

// The browser takes the keyboard inside the window, unless something in it has it already.
void focusBrowser() {
  if (gtk_window_get_focus(GTK_WINDOW(state.window))) return;
  GList* children = gtk_container_get_children(GTK_CONTAINER(state.overlay));
  for (GList* c = children; c; c = c->next) {
    GtkWidget* child = GTK_WIDGET(c->data);
    if (child != state.splash && gtk_widget_get_can_focus(child)) {
      gtk_widget_grab_focus(child);
      break;
    }
  }
  g_list_free(children);
}

// --- signal handlers ---

void onSizeAllocate(GtkWidget*, GdkRectangle* area, gpointer) {
  if (area->width == state.clientWidth && area->height == state.clientHeight) return;
  state.clientWidth = area->width;
  state.clientHeight = area->height;
  if (state.handlers.sizeChanged) state.handlers.sizeChanged(area->width, area->height);
}

gboolean onConfigure(GtkWidget*, GdkEventConfigure* event, gpointer) {
  state.x = event->x;
  state.y = event->y;
  return FALSE;
}

void onDestroy(GtkWidget*, gpointer) {
  if (!state.destroyingSent && state.handlers.destroying) {
    state.destroyingSent = true;
    state.handlers.destroying();
  }
  state.window = nullptr;
  if (gtk_main_level() > 0) gtk_main_quit();
}

}  // namespace

bool create(const Layout& l, const Handlers& handlers) {
  if (!gtk_init_check(nullptr, nullptr)) return false;
  state.handlers = handlers;
  state.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(state.window), l.caption.c_str());
  gtk_window_set_decorated(GTK_WINDOW(state.window), FALSE);
  gtk_window_set_default_size(GTK_WINDOW(state.window), l.window.width, l.window.height);
  gtk_window_move(GTK_WINDOW(state.window), l.window.x, l.window.y);
  state.x = l.window.x;
  state.y = l.window.y;
  state.overlay = gtk_overlay_new();
  gtk_container_add(GTK_CONTAINER(state.window), state.overlay);
  makeSplash(l);
  g_signal_connect(state.overlay, "size-allocate", G_CALLBACK(onSizeAllocate), nullptr);
  g_signal_connect(state.window, "destroy", G_CALLBACK(onDestroy), nullptr);
  g_signal_connect(state.window, "configure-event", G_CALLBACK(onConfigure), nullptr);
  if (l.hidden) {
    gtk_widget_show_all(state.overlay);
    gtk_widget_realize(state.window);  // there for the browser, not shown
  } else {
    gtk_widget_show_all(state.window);
  }
  // The window exists on the display before anyone is told of it.
  while (gtk_events_pending()) gtk_main_iteration();
  if (handlers.created) handlers.created();
  return true;
}

void setLogo(const Image& image) {
  if (image.width <= 0 || image.height <= 0 || !state.logo) return;
  auto* copy = new std::vector<uint8_t>(image.rgba);
  g_autoptr(GdkPixbuf) pixbuf = gdk_pixbuf_new_from_data(
      copy->data(), GDK_COLORSPACE_RGB, TRUE, 8, image.width, image.height, image.width * 4,
      [](guchar*, gpointer data) { delete static_cast<std::vector<uint8_t>*>(data); }, copy);
  gtk_image_set_from_pixbuf(GTK_IMAGE(state.logo), pixbuf);
}

// GTK lays the splash out again at a new scale by itself.
void setLayout(const Layout&) {}

int runLoop() {
  if (!state.window) return 0;
  state.running = true;
  gtk_main();
  state.running = false;
  return 0;
}

intptr_t handle() {
  GdkWindow* w = state.window ? gtk_widget_get_window(state.window) : nullptr;
  return w && GDK_IS_X11_WINDOW(w) ? intptr_t(gdk_x11_window_get_xid(w)) : 0;
}

intptr_t browserParent() { return reinterpret_cast<intptr_t>(state.overlay); }

Rect bounds() {
  Rect r{state.x, state.y, 0, 0};
  if (state.window) gtk_window_get_size(GTK_WINDOW(state.window), &r.width, &r.height);
  return r;
}

void screenSize(int& width, int& height) {
  GdkDisplay* display = gdk_display_get_default();
  GdkMonitor* monitor = display ? gdk_display_get_primary_monitor(display) : nullptr;
  if (!monitor && display) monitor = gdk_display_get_monitor(display, 0);
  GdkRectangle area = {0, 0, 0, 0};
  if (monitor) gdk_monitor_get_geometry(monitor, &area);
  width = area.width;
  height = area.height;
}

namespace {

// The X server's RandR monitors, as the desktop's settings (and `xrandr --setmonitor`) define
// them; GDK lists only those that are an output of their own, so a screen divided into
// monitors would read as one.
std::vector<Rect> randrMonitors(Display* display) {
  std::vector<Rect> out;
  int major = 0, minor = 0, events = 0, errors = 0;
  if (!XRRQueryExtension(display, &events, &errors) || !XRRQueryVersion(display, &major, &minor) ||
      major * 100 + minor < 105)
    return out;
  int n = 0;
  XRRMonitorInfo* listed = XRRGetMonitors(display, DefaultRootWindow(display), True, &n);
  for (int i = 0; listed && i < n; ++i) out.push_back({listed[i].x, listed[i].y, listed[i].width, listed[i].height});
  if (listed) XRRFreeMonitors(listed);
  return out;
}

// The part of the desktop the window manager leaves to windows (_NET_WORKAREA of the current
// desktop); the whole screen when it says nothing.
Rect workArea(Display* display) {
  const Window root = DefaultRootWindow(display);
  Rect whole{0, 0, DisplayWidth(display, DefaultScreen(display)), DisplayHeight(display, DefaultScreen(display))};
  auto cardinals = [&](const char* name) {
    std::vector<long> values;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, root, XInternAtom(display, name, False), 0, 1024, False, XA_CARDINAL, &type,
                           &format, &count, &after, &data) == Success &&
        type == XA_CARDINAL && format == 32)
      values.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
    if (data) XFree(data);
    return values;
  };
  const std::vector<long> desktop = cardinals("_NET_CURRENT_DESKTOP"), areas = cardinals("_NET_WORKAREA");
  const size_t at = desktop.empty() ? 0 : size_t(desktop[0]) * 4;
  if (areas.size() < at + 4) return whole;
  return {int(areas[at]), int(areas[at + 1]), int(areas[at + 2]), int(areas[at + 3])};
}

// GDK's scale factor: of the window, else of the display's first monitor.
int scaleFactor() {
  if (state.window && gtk_widget_get_realized(state.window)) return gtk_widget_get_scale_factor(state.window);
  GdkDisplay* display = gdk_display_get_default();
  GdkMonitor* monitor = display ? gdk_display_get_monitor(display, 0) : nullptr;
  const int scale = monitor ? gdk_monitor_get_scale_factor(monitor) : 1;
  return scale > 0 ? scale : 1;
}

// The X server counts device pixels; GDK's coordinates are those divided by its scale.
Rect logical(const Rect& r, int scale) { return {r.x / scale, r.y / scale, r.width / scale, r.height / scale}; }

Rect intersection(const Rect& a, const Rect& b) {
  const int x = std::max(a.x, b.x), y = std::max(a.y, b.y);
  const int right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
  if (right <= x || bottom <= y) return a;  // the work area is elsewhere: the monitor is all there is
  return {x, y, right - x, bottom - y};
}

}  // namespace

std::vector<Monitor> monitors() {
  std::vector<Monitor> out;
  GdkDisplay* display = gdk_display_get_default();
  if (!display || !GDK_IS_X11_DISPLAY(display)) return out;  // a compositor places windows itself
  Display* x = gdk_x11_display_get_xdisplay(display);
  const int scale = scaleFactor();
  const Rect work = workArea(x);
  for (const Rect& area : randrMonitors(x))
    out.push_back({logical(area, scale), logical(intersection(area, work), scale), 96 * scale});
  if (!out.empty()) return out;
  for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i) {
    GdkMonitor* monitor = gdk_display_get_monitor(display, i);
    GdkRectangle area, available;
    gdk_monitor_get_geometry(monitor, &area);
    gdk_monitor_get_workarea(monitor, &available);
    out.push_back({{area.x, area.y, area.width, area.height},
                   {available.x, available.y, available.width, available.height},
                   96 * gdk_monitor_get_scale_factor(monitor)});
  }
  return out;
}

bool pointerPosition(int& x, int& y) {
  GdkDisplay* display = gdk_display_get_default();
  if (!display || onWaylandDisplay(display)) return false;
  GdkSeat* seat = gdk_display_get_default_seat(display);
  GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
  if (!pointer) return false;
  gdk_device_get_position(pointer, nullptr, &x, &y);
  return true;
}

bool visible() { return state.window && gtk_widget_get_visible(state.window); }

int dpi() { return 96 * scaleFactor(); }
bool scalesItself() { return true; }

void hideSplash() {
  onThread([] {
    if (state.splash) gtk_widget_hide(state.splash);
    if (state.window) focusBrowser();  // the page shows: what the user types goes to it
  });
}

void setTitle(const std::string& title) {
  onThread([title] {
    if (state.window) gtk_window_set_title(GTK_WINDOW(state.window), title.c_str());
  });
}

void setBounds(const Rect& r) {
  onThread([r] {
    if (!state.window) return;
    gtk_window_move(GTK_WINDOW(state.window), r.x, r.y);
    state.x = r.x;
    state.y = r.y;
    gtk_window_resize(GTK_WINDOW(state.window), r.width > 0 ? r.width : 1, r.height > 0 ? r.height : 1);
  });
}

void moveTo(int x, int y) {
  onThread([x, y] {
    if (!state.window) return;
    gtk_window_move(GTK_WINDOW(state.window), x, y);
    state.x = x;
    state.y = y;
  });
}

void hide() {
  onThread([] {
    if (state.window) gtk_widget_hide(state.window);
  });
}

void minimize() {
  onThread([] {
    if (state.window) gtk_window_iconify(GTK_WINDOW(state.window));
  });
}

void runOnWindowThread(void (*fn)(void*), void* arg) {
  if (onGtkThread()) {
    fn(arg);
    return;
  }
  struct Call {
    void (*fn)(void*);
    void* arg;
    GMutex lock;
    GCond ran;
    bool done = false;
  } call{fn, arg, {}, {}};
  g_mutex_init(&call.lock);
  g_cond_init(&call.ran);
  g_main_context_invoke(nullptr, [](gpointer p) -> gboolean {
    auto* c = static_cast<Call*>(p);
    c->fn(c->arg);
    g_mutex_lock(&c->lock);
    c->done = true;
    g_cond_signal(&c->ran);
    g_mutex_unlock(&c->lock);
    return G_SOURCE_REMOVE;
  }, &call);
  g_mutex_lock(&call.lock);
  while (!call.done) g_cond_wait(&call.ran, &call.lock);
  g_mutex_unlock(&call.lock);
  g_mutex_clear(&call.lock);
  g_cond_clear(&call.ran);
}

bool onWayland() { return onWaylandDisplay(gdk_display_get_default()); }

bool placesItself() { return !onWayland(); }

// The compositor moves the window for as long as the button that began the drag is held;
// GDK names that press to it (a Wayland move must follow a press of the user's).
void dragMove() {
  onThread([] {
    if (!state.window || !onWayland()) return;
    GdkWindow* w = gtk_widget_get_window(state.window);
    GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    if (!w || !pointer) return;
    int x = 0, y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    gdk_window_begin_move_drag_for_device(w, pointer, 1, x, y, GDK_CURRENT_TIME);
  });
}

// The desktop's idea of the active window, asked of the X server: GTK's own focus flag is
// off while a key grab holds the keyboard, which is just when the hotkey asks. A Wayland
// compositor tells only the window itself, through GTK.
bool inFront() {
  if (!state.window || !gtk_widget_get_visible(state.window)) return false;
  GdkWindow* w = gtk_widget_get_window(state.window);
  if (!w || (gdk_window_get_state(w) & GDK_WINDOW_STATE_ICONIFIED)) return false;
  if (!GDK_IS_X11_WINDOW(w)) return gtk_window_is_active(GTK_WINDOW(state.window));
  const Window ours = gdk_x11_window_get_xid(w);
  return activeWindow(gdk_x11_display_get_xdisplay(gdk_window_get_display(w)), ours) == ours;
}

void bringForward(const std::string& activationToken) {
  onThread([activationToken] {
    if (!state.window) return;
    gtk_widget_show(state.window);
    gtk_window_deiconify(GTK_WINDOW(state.window));
    GdkWindow* w = gtk_widget_get_window(state.window);
    if (!w || !GDK_IS_X11_WINDOW(w)) {
      // The compositor gives the focus to a window that shows a token from the start the
      // user made; GTK presents it with the token.
      if (!activationToken.empty()) gtk_window_set_startup_id(GTK_WINDOW(state.window), activationToken.c_str());
      gtk_window_present(GTK_WINDOW(state.window));
      return;
    }
    // Asked for by a key the user pressed: requested as a pager does, which window managers
    // grant (an application's own request may be refused as stealing focus).
    activate(gdk_x11_display_get_xdisplay(gdk_window_get_display(w)), gdk_x11_window_get_xid(w),
             gdk_x11_get_server_time(w));
    focusBrowser();
    // The start that asked is done starting: the desktop's busy cursor for it ends.
    if (!activationToken.empty()) gdk_notify_startup_complete_with_id(activationToken.c_str());
  });
}

void close() {
  onThread([] {
    if (state.window) gtk_widget_destroy(state.window);
  });
}

}  // namespace mainwindow
