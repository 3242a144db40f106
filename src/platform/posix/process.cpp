// Process set-up on linux. There is no COM here; the graphics are GTK's, started where there
// is a display; trimming hands freed heap back. A program folder the user may not write to is
// a system install: the user's data goes to the XDG data folder, and the page is shown from a
// folder of links in the runtime folder so that its relative icons/ reach the user's own icons.
#include "platform/process.h"

#include <dirent.h>
#include <glib.h>
#include <gtk/gtk.h>
#include <malloc.h>
#include <sys/stat.h>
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

std::string dataDirectory() {
  static const std::string data = [] {
    std::string program = programDirectory();
    if (access(program.c_str(), W_OK) == 0) return program;
    std::string user = std::string(g_get_user_data_dir()) + "/vantrell";
    g_mkdir_with_parents((user + "/App/icons").c_str(), 0700);
    return user;
  }();
  return data;
}

std::string pageDirectory() {
  const std::string program = programDirectory(), data = dataDirectory();
  std::string page = program + "/App";
  if (data == program) return page;
  // Made afresh: an upgrade of the program may have added or removed files of the page.
  const std::string links = std::string(g_get_user_runtime_dir()) + "/vantrell-page";
  g_mkdir_with_parents(links.c_str(), 0700);
  struct stat st;
  if (lstat(links.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) return page;
  if (DIR* old = opendir(links.c_str())) {
    while (dirent* e = readdir(old))
      if (e->d_type == DT_LNK) unlinkat(dirfd(old), e->d_name, 0);
    closedir(old);
  }
  DIR* files = opendir(page.c_str());
  if (!files) return page;
  bool linked = symlink((data + "/App/icons").c_str(), (links + "/icons").c_str()) == 0;
  while (dirent* e = readdir(files)) {
    const std::string name = e->d_name;
    if (name == "." || name == ".." || name == "icons") continue;
    std::string from = page, to = links;
    from.append(1, '/').append(name);
    to.append(1, '/').append(name);
    linked = linked && symlink(from.c_str(), to.c_str()) == 0;
  }
  closedir(files);
  return linked ? links : page;  // the page without the user's icons rather than no page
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
