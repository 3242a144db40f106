// The hotkey on linux: a passive grab of the key on the X11 root window, once for each
// combination of the lock keys (CapsLock, NumLock, both), since X matches the modifier state
// exactly. Presses reach a GDK filter on the root window, on the GTK main loop. A grab held
// by another client fails with BadAccess, which the GDK error trap reports synchronously.
// Where the desktop offers the global shortcuts portal (the one way on Wayland), the
// combination goes there instead; with neither, install says so and holds nothing.
#include "platform/hotkey.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <vector>

#include "platform/posix/hotkey_portal.h"

namespace hotkey {
namespace {

constexpr unsigned relevantMask = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;

struct Grab {
  KeyCode code = 0;
  unsigned mask = 0;
};

bool holding = false;
Grab held;
void (*onPressed)() = nullptr;
bool filterAdded = false;
bool keyDown = false;  // a held key repeats its press without a release between
Time lastPress = 0;

GdkDisplay* x11Display() {
  GdkDisplay* display = gdk_display_get_default();
  return display && GDK_IS_X11_DISPLAY(display) ? display : nullptr;
}

KeySym keysymOf(const std::string& key) {
  if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z') return XK_a + (key[0] - 'A');
  if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') return XK_0 + (key[0] - '0');
  if (key.size() >= 2 && key[0] == 'F') {
    const int n = std::atoi(key.c_str() + 1);
    return n >= 1 && n <= 24 ? XK_F1 + (n - 1) : NoSymbol;
  }
  static const struct {
    const char* name;
    KeySym sym;
  } named[] = {{"Space", XK_space},       {"Tab", XK_Tab},         {"Enter", XK_Return},     {"Esc", XK_Escape},
               {"Backspace", XK_BackSpace}, {"Insert", XK_Insert}, {"Delete", XK_Delete},   {"Home", XK_Home},
               {"End", XK_End},           {"PageUp", XK_Page_Up},  {"PageDown", XK_Page_Down}, {"Up", XK_Up},
               {"Down", XK_Down},         {"Left", XK_Left},       {"Right", XK_Right}};
  for (const auto& n : named)
    if (key == n.name) return n.sym;
  return NoSymbol;
}

unsigned maskOf(unsigned modifiers) {
  return ((modifiers & Ctrl) ? ControlMask : 0) | ((modifiers & Alt) ? Mod1Mask : 0) |
         ((modifiers & Shift) ? ShiftMask : 0) | ((modifiers & Win) ? Mod4Mask : 0);
}

// The modifier bit NumLock sets in this keyboard map (usually Mod2), or 0.
unsigned numLockMask(Display* display) {
  const KeyCode numLock = XKeysymToKeycode(display, XK_Num_Lock);
  XModifierKeymap* map = XGetModifierMapping(display);
  unsigned mask = 0;
  if (map && numLock) {
    for (int m = 0; m < 8; ++m)
      for (int k = 0; k < map->max_keypermod; ++k)
        if (map->modifiermap[m * map->max_keypermod + k] == numLock) mask = 1u << m;
  }
  if (map) XFreeModifiermap(map);
  return mask;
}

std::vector<unsigned> lockVariants(Display* display) {
  const unsigned numLock = numLockMask(display);
  if (!numLock) return {0, LockMask};
  return {0, LockMask, numLock, numLock | LockMask};
}

void ungrab(GdkDisplay* display, const Grab& g) {
  Display* x = gdk_x11_display_get_xdisplay(display);
  gdk_x11_display_error_trap_push(display);
  for (unsigned lock : lockVariants(x)) XUngrabKey(x, g.code, g.mask | lock, DefaultRootWindow(x));
  gdk_x11_display_error_trap_pop_ignored(display);
}

// All four grabs or none: a combination that works only with NumLock off is no hotkey.
bool grab(GdkDisplay* display, const Grab& g) {
  Display* x = gdk_x11_display_get_xdisplay(display);
  gdk_x11_display_error_trap_push(display);
  for (unsigned lock : lockVariants(x))
    XGrabKey(x, g.code, g.mask | lock, DefaultRootWindow(x), False, GrabModeAsync, GrabModeAsync);
  if (gdk_x11_display_error_trap_pop(display) == 0) return true;
  ungrab(display, g);  // lets go only of what this client holds
  return false;
}

GdkFilterReturn onRootEvent(GdkXEvent* native, GdkEvent*, gpointer) {
  const XEvent* e = static_cast<XEvent*>(native);
  if (!holding || (e->type != KeyPress && e->type != KeyRelease) || e->xkey.keycode != held.code)
    return GDK_FILTER_CONTINUE;
  if (e->type == KeyRelease) {
    keyDown = false;
    return GDK_FILTER_REMOVE;
  }
  if ((e->xkey.state & relevantMask) != held.mask) return GDK_FILTER_CONTINUE;
  // A press while the key is down is its repeat; a release lost on the way costs one second.
  const bool repeat = keyDown && e->xkey.time - lastPress < 1000;
  keyDown = true;
  lastPress = e->xkey.time;
  if (!repeat) deliver(1);
  return GDK_FILTER_REMOVE;
}

// The shortcuts spec's form of a combination: "CTRL+ALT+space", keys by their keysym names.
std::string triggerOf(unsigned modifiers, KeySym sym) {
  std::string trigger;
  if (modifiers & Ctrl) trigger += "CTRL+";
  if (modifiers & Alt) trigger += "ALT+";
  if (modifiers & Shift) trigger += "SHIFT+";
  if (modifiers & Win) trigger += "LOGO+";
  return trigger + XKeysymToString(sym);
}

bool viaPortal = false;
std::string heldTrigger;

Outcome installByPortal(const Combination& keys, void (*pressed)(), const std::string& description) {
  const KeySym sym = keysymOf(keys.key);
  if (sym == NoSymbol) return Outcome::UnknownKey;
  const std::string trigger = triggerOf(keys.modifiers, sym);
  if (!(holding && trigger == heldTrigger)) {
    const Outcome outcome = portal::bind(trigger, description);
    if (outcome != Outcome::Installed) return outcome;
  }
  viaPortal = holding = true;
  heldTrigger = trigger;
  onPressed = pressed;
  return Outcome::Installed;
}

}  // namespace

Outcome install(const Combination& keys, void (*pressed)(), const std::string& description) {
  if (portal::available()) return installByPortal(keys, pressed, description);
  GdkDisplay* display = x11Display();
  if (!display) return Outcome::Unsupported;
  const KeySym sym = keysymOf(keys.key);
  const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(gdk_x11_display_get_xdisplay(display), sym);
  if (!code) return Outcome::UnknownKey;
  const Grab wanted{code, maskOf(keys.modifiers)};
  if (holding && wanted.code == held.code && wanted.mask == held.mask) {
    onPressed = pressed;
    return Outcome::Installed;
  }
  if (!grab(display, wanted)) return Outcome::Taken;
  if (holding) ungrab(display, held);
  held = wanted;
  holding = true;
  keyDown = false;
  onPressed = pressed;
  if (!filterAdded) {
    gdk_window_add_filter(gdk_get_default_root_window(), onRootEvent, nullptr);
    filterAdded = true;
  }
  return Outcome::Installed;
}

void uninstall() {
  GdkDisplay* display = x11Display();
  if (holding && viaPortal)
    portal::unbind();
  else if (holding && display)
    ungrab(display, held);
  holding = false;
}

void deliver(int id) {
  if (holding && id == 1 && onPressed) onPressed();
}

}  // namespace hotkey
