// Single instance on linux: a lock held for the life of the process marks the running
// instance (flock on a file in the user's runtime folder); its X11 window id waits in a file
// beside it for the next start, which maps, raises and focuses that window.
#include "platform/single_instance.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <gtk/gtk.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Another process holds the lock when we cannot take it.
bool lockedElsewhere(const std::string& name) {
  int fd = open(lockPath(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
  close(fd);  // closing gives back a lock we took for the test
  return held;
}

void activateWindow(unsigned long window) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return;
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
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable)
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
  XCloseDisplay(display);
}

int heldLock = -1;  // open for the rest of the process

}  // namespace

bool findRunning(const std::string& name) {
  if (!lockedElsewhere(name)) return false;
  unsigned long window = 0;
  std::ifstream(windowPath(name)) >> window;
  if (window) activateWindow(window);
  return true;
}

bool registerRunning(const std::string& name, intptr_t window) {
  if (heldLock < 0) {
    heldLock = open(lockPath(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (heldLock >= 0) flock(heldLock, LOCK_EX | LOCK_NB);
  }
  int fd = open(windowPath(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  const std::string text = std::to_string(static_cast<unsigned long>(window)) + "\n";
  bool written = write(fd, text.data(), text.size()) == ssize_t(text.size());
  return close(fd) == 0 && written;
}

void showMessage(const std::string& text, const std::string& caption) {
  if (!gtk_init_check(nullptr, nullptr)) return;
  GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_OTHER, GTK_BUTTONS_OK, "%s",
                                             text.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), caption.c_str());
  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
}

}  // namespace instance
