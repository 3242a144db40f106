// vantrell-call [--dir DIR] REQUEST
// Runs one request text through the page-call dispatcher, with the program folder DIR
// (default: the current directory), and prints the reply envelope in UTF-8. The folder's
// store Bin/Data.db is connected first, written from the template when missing.
// REQUEST arrives in the system code page, as a page call's text does.
#include <cstdio>
#include <cstring>
#include <string>

#include "bridge/dispatch.h"
#include "common/globals.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/item_store.h"

int main(int argc, char** argv) {
  std::string dir = ".";
  int i = 1;
  if (i + 1 < argc && std::strcmp(argv[i], "--dir") == 0) {
    dir = argv[i + 1];
    i += 2;
  }
  if (i + 1 != argc) {
    std::fprintf(stderr, "usage: vantrell-call [--dir DIR] REQUEST\n");
    return 2;
  }
  setRunDirectory(files::absolutePath(dir));
  itemStore = ItemStore(runDirectory);
  itemStore.connect();
  std::string reply = dispatchRequest(argv[i]);
  const std::string out = text::convert(reply, text::CodePage::System, text::CodePage::Utf8);
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fputc('\n', stdout);
  return 0;
}
