// Process set-up on linux. There is no COM here; the graphics are GTK's, started where there is a
// display; trimming hands freed heap back.
#include "platform/process.h"

#include <gtk/gtk.h>
#include <malloc.h>
#include <unistd.h>

#include <climits>

namespace process {

std::string programFile() {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  return std::string(path, n > 0 ? size_t(n) : 0);
}

std::string programDirectory() {
  const std::string p = programFile();
  size_t cut = p.find_last_of('/');
  return cut == std::string::npos || cut == 0 ? "/" : p.substr(0, cut);
}

void setWorkingDirectory(const std::string& path) {
  if (chdir(path.c_str()) != 0) return;  // paths stay absolute where it matters
}

void initialiseCom() {}

// GTK once, where a display can be had, so that what needs it (icons, the clipboard, the
// choosers) works in any process that starts the graphics, tests included.
void startGraphics() {
  static const bool started = gtk_init_check(nullptr, nullptr);
  (void)started;
}

void trimWorkingSet() { malloc_trim(0); }

}  // namespace process
