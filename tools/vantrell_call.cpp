// vantrell-call [--dir DIR] REQUEST
// vantrell-call [--dir DIR] --lines
// Runs one request text through the page-call dispatcher, with the program folder DIR
// (default: the current directory), and prints the reply envelope in UTF-8. The folder's
// store Bin/Data.db is connected first, written from the template when missing.
// REQUEST arrives in the system code page, as a page call's text does.
//
// With --lines it serves a page shown in a browser of someone else's (the page tests in
// Chromium): each line read (UTF-8) is a request, answered by one line, its reply envelope;
// a line "navigate ADDRESS" asks the navigation filter instead, as a host asks for each
// navigation, and is answered by the verdict (1 cancels) followed by each script the program
// would run in the page meanwhile (a dropped file's callback), joined by tabs.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "bridge/dispatch.h"
#include "bridge/settings.h"
#include "common/globals.h"
#include "dropimport/navigation.h"
#include "host/page.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/item_store.h"

namespace {

std::string toUtf8(const std::string& system) {
  return text::convert(system, text::CodePage::System, text::CodePage::Utf8);
}

std::string scripts;  // what the program ran in the page during the current line

void keepScript(const std::string& script) { scripts += "\t" + toUtf8(script); }

int serveLines() {
  host::setScriptSink(keepScript);
  std::string line;
  while (std::getline(std::cin, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string request = text::convert(line, text::CodePage::Utf8, text::CodePage::System);
    scripts.clear();
    std::string answer;
    if (request.rfind("navigate ", 0) == 0)
      answer = std::to_string(filterNavigation(request.substr(9))) + scripts;
    else
      answer = toUtf8(dispatchRequest(request));
    std::fwrite(answer.data(), 1, answer.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir = ".";
  int i = 1;
  if (i + 1 < argc && std::strcmp(argv[i], "--dir") == 0) {
    dir = argv[i + 1];
    i += 2;
  }
  if (i + 1 != argc) {
    std::fprintf(stderr, "usage: vantrell-call [--dir DIR] REQUEST | --lines\n");
    return 2;
  }
  setRunDirectory(files::absolutePath(dir));
  applyLanguageSetting();  // as the program's start does: words and a fresh store's names
  itemStore = ItemStore(runDirectory);
  itemStore.connect();
  if (std::strcmp(argv[i], "--lines") == 0) return serveLines();
  std::string reply = dispatchRequest(argv[i]);
  const std::string out = toUtf8(reply);
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fputc('\n', stdout);
  return 0;
}
