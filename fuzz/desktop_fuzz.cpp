// Fuzzes reading a dropped launcher: any bytes as a .desktop file give a shortcut or none.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/shortcuts.h"

namespace {
char folder[] = "/tmp/vantrell-fuzz-desktop-XXXXXX";
std::string file;
void removeFolder() { std::filesystem::remove_all(folder); }
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!mkdtemp(folder)) abort();
  atexit(removeFolder);
  file = std::string(folder) + "/launcher.desktop";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (FILE* f = std::fopen(file.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  shortcuts::Shortcut link;
  shortcuts::read(file, link);
  return 0;
}
