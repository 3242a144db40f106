// Single instance on linux: a lock held for the life of the process marks the running
// instance (flock on a file in the user's runtime folder), taken by the first check and kept;
// its X11 window id waits in a file beside it for the next start, which maps, raises and
// focuses that window.
#include "platform/single_instance.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <gtk/gtk.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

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

}  // namespace

bool findRunning(const std::string& name) {
  if (claim(name)) {
    unlink(windowPath(name).c_str());  // a window of an earlier run is nobody's now
    return false;
  }
  if (access(lockPath(name).c_str(), F_OK) != 0) return false;  // no guard possible here: run
  if (unsigned long window = recordedWindow(name)) activateWindow(window);
  return true;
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
