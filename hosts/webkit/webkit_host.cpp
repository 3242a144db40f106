// WebKitGTK host library, part 1: start-up. The data and cache folders of the settings record,
// and a web process started early. The exports that need no view are ../common/host_objects.cpp;
// the view side lives in webkit_view.cpp.
#include "webkit_host.h"

#include <glib.h>

namespace wk {
namespace {

std::string dataDir, cacheDir;

std::string absolutePath(const char* path) {
  if (!path || !*path) return {};
  g_autofree char* full = g_canonicalize_filename(path, nullptr);
  return full;
}

}  // namespace

const std::string& dataDirectory() { return dataDir; }
const std::string& cacheDirectory() { return cacheDir; }

}  // namespace wk

using namespace wk;

// --- start-up ---

// Fields 0 and 1 name the data and cache folders, relative to the working directory.
EXPORT int32_t ELIB_CALL elibBasisInterface(int32_t version, const host::Settings* settings, void* handler,
                                            int32_t zero) {
  takeBasisInterface(version, settings, handler, zero);
  if (settings) {
    dataDir = absolutePath(settings->field[0]);
    cacheDir = absolutePath(settings->field[1]);
  }
  raiseCommandLineOnce();
  startWebProcess();
  return 1;
}
