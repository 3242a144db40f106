// The windows of running programs on linux, through the X server: the window manager's
// _NET_CLIENT_LIST (the top-level windows it manages), each window's _NET_WM_PID, and the
// executable /proc names for that process. The window is activated as a pager asks for it, which
// window managers grant and which brings a minimised window back. A Wayland compositor shows
// no client the windows of others: there nothing is found and the program starts as usual.
#include "platform/running.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <vector>

namespace running {
namespace {

// The values of a 32-bit-format property (delivered as longs), empty when it is not there.
std::vector<unsigned long> cardinals(Display* display, Window window, const char* name, Atom type) {
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> out;
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 4096, False, type, &actual, &format,
                         &count, &after, &data) == Success &&
      actual == type && format == 32)
    out.assign(reinterpret_cast<unsigned long*>(data), reinterpret_cast<unsigned long*>(data) + count);
  if (data) XFree(data);
  return out;
}

// The top-level windows: the window manager's list, or without one the root's mapped children.
std::vector<Window> topLevelWindows(Display* display) {
  const Window root = DefaultRootWindow(display);
  std::vector<Window> windows;
  for (unsigned long w : cardinals(display, root, "_NET_CLIENT_LIST", XA_WINDOW)) windows.push_back(Window(w));
  if (!windows.empty()) return windows;
  Window rootReturn = None, parent = None, *children = nullptr;
  unsigned int n = 0;
  if (XQueryTree(display, root, &rootReturn, &parent, &children, &n)) {
    for (unsigned int i = 0; i < n; ++i) {
      XWindowAttributes attributes;
      if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
          !attributes.override_redirect)
        windows.push_back(children[i]);
    }
  }
  if (children) XFree(children);
  return windows;
}

std::string executableOf(unsigned long pid) {
  char path[PATH_MAX];
  const ssize_t n = readlink(("/proc/" + std::to_string(pid) + "/exe").c_str(), path, sizeof path - 1);
  return std::string(path, n > 0 ? size_t(n) : 0);
}

void activate(Display* display, Window window) {
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = 2;  // from a pager-like source: the user asked for it
  // The time of the user's last key press or click that GDK saw: the one that asked for this.
  event.xclient.data.l[1] = long(gdk_x11_display_get_user_time(gdk_display_get_default()));
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  // Without a window manager nobody answers that: map, raise and focus it directly.
  if (!gdk_x11_screen_supports_net_wm_hint(gdk_screen_get_default(),
                                           gdk_atom_intern_static_string("_NET_ACTIVE_WINDOW"))) {
    GdkDisplay* gdkDisplay = gdk_display_get_default();
    gdk_x11_display_error_trap_push(gdkDisplay);
    XMapRaised(display, window);
    XSync(display, False);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    gdk_x11_display_error_trap_pop_ignored(gdkDisplay);
  }
  XFlush(display);
}

}  // namespace

bool bringForward(const std::string& program) {
  GdkDisplay* gdkDisplay = gdk_display_get_default();
  if (!gdkDisplay || !GDK_IS_X11_DISPLAY(gdkDisplay)) return false;
  // The program's own path, links resolved as /proc resolves them.
  char* resolved = realpath(program.c_str(), nullptr);
  if (!resolved) return false;
  const std::string target = resolved;
  free(resolved);
  Display* display = gdk_x11_display_get_xdisplay(gdkDisplay);
  const unsigned long self = static_cast<unsigned long>(getpid());
  // A window may go while we look: its errors are ignored.
  gdk_x11_display_error_trap_push(gdkDisplay);
  Window found = None;
  for (Window w : topLevelWindows(display)) {
    const std::vector<unsigned long> pid = cardinals(display, w, "_NET_WM_PID", XA_CARDINAL);
    if (pid.size() == 1 && pid[0] != self && executableOf(pid[0]) == target) {
      found = w;
      break;
    }
  }
  gdk_x11_display_error_trap_pop_ignored(gdkDisplay);
  if (found == None) return false;
  activate(display, found);
  return true;
}

}  // namespace running
