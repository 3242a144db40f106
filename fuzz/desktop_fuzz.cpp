// Fuzzes reading a dropped launcher: any bytes as a .desktop file give a shortcut or none.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/shortcuts.h"

namespace {
std::string file;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char folder[] = "/tmp/vantrell-fuzz-desktop-XXXXXX";
  if (!mkdtemp(folder)) abort();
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
