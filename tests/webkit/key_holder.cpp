// Holds Ctrl+Alt+Space as another program would: a passive grab on the X11 root window, with
// and without the lock keys. Prints "held" once it holds every variant, "refused" when some
// other client has it, then keeps it until killed (or ends, with --probe).
// Usage: key_holder [--probe]
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

static bool refused = false;
static int onError(Display*, XErrorEvent* e) {
  if (e->error_code == BadAccess) refused = true;
  return 0;
}

int main(int argc, char** argv) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 2;
  XSetErrorHandler(onError);
  const KeyCode space = XKeysymToKeycode(d, XK_space);
  for (unsigned lock : {0u, unsigned(LockMask), unsigned(Mod2Mask), unsigned(LockMask | Mod2Mask)})
    XGrabKey(d, space, ControlMask | Mod1Mask | lock, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync);
  XSync(d, False);
  std::puts(refused ? "refused" : "held");
  std::fflush(stdout);
  if (argc > 1 && std::strcmp(argv[1], "--probe") == 0) return refused ? 1 : 0;
  for (;;) pause();
}
