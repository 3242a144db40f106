// corpus_replay DIR CORPUS OUT
// Runs a corpus of page-call texts through the dispatcher, in order, with the store of the
// program folder DIR, and writes each reply envelope in UTF-8 to OUT (corpus_test.js compares
// the replies and the store of the two targets).
//
// CORPUS and OUT hold records "<byte count>\n<bytes>\n", so any text fits, NUL and line
// breaks included. A request arrives in UTF-8 and is handed over in the system code page, as
// the host hands a page call's text; one that code page cannot hold is answered by the record
// "skipped" instead (on win32; UTF-8 holds everything).
//
// Starting programs, showing files and the file chooser are inert, and an HTTP transfer answers
// with what it was given (defined below, in place of the platform's): a POST's body, or else
// the percent-decoded request target after its first "/". So Network replies carry chosen
// bytes, and nothing reaches outside this process or waits for a person.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "bridge/dispatch.h"
#include "common/globals.h"
#include "platform/file_chooser.h"
#include "platform/files.h"
#include "platform/http.h"
#include "platform/launch.h"
#include "platform/text.h"
#include "store/item_store.h"

// Every function of the platform's launch file is defined here, so the linker never takes
// that file in (it would report each one twice).
namespace launch {
std::string expandVariables(const std::string& text) { return text; }
int startProcess(const std::string&, const std::string&, const std::string&) { return 1; }
bool shellOpen(const std::string&, const std::string&, const std::string&) { return true; }
void showInFileManager(const std::string&) {}
bool isProgram(const std::string&) { return false; }
ShellOutcome shellExecute(const std::string&, const std::string&, const std::string&, const std::string&) {
  return ShellOutcome::Started;
}
bool canElevate() { return false; }
std::string quoteArgument(const std::string& word) { return word; }
}  // namespace launch

namespace chooser {
std::vector<std::string> chooseFiles(const std::string&, const Words&) { return {}; }
std::string chooseFile(const std::string&, const std::string&, const std::string&, const Words&) { return {}; }
std::string chooseSaveFile(const std::string&, const std::string&, const std::string&, const std::string&,
                           const Words&) {
  return {};
}
}  // namespace chooser

namespace httpio {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

Response transfer(const Request& request) {
  Response answer;
  answer.opened = true;
  if (request.sendBody) {
    answer.body = request.body;
    return answer;
  }
  const std::string& p = request.path;
  const size_t slash = p.find('/');
  for (size_t i = slash == std::string::npos ? p.size() : slash + 1; i < p.size(); ++i) {
    const int hi = i + 2 < p.size() ? hexValue(p[i + 1]) : -1, lo = hi >= 0 ? hexValue(p[i + 2]) : -1;
    if (p[i] == '%' && lo >= 0) {
      answer.body += char(hi * 16 + lo);
      i += 2;
    } else {
      answer.body += p[i];
    }
  }
  return answer;
}
void setRequestObserver(RequestObserver) {}

}  // namespace httpio

namespace {

bool nextRecord(const std::string& in, size_t& at, std::string& record) {
  const size_t line = in.find('\n', at);
  if (line == std::string::npos) return false;
  size_t size = 0;
  for (size_t i = at; i < line; ++i) {
    if (in[i] < '0' || in[i] > '9') return false;
    size = size * 10 + size_t(in[i] - '0');
  }
  if (line + 1 + size > in.size()) return false;
  record = in.substr(line + 1, size);
  at = line + 1 + size + 1;
  return true;
}

void writeRecord(std::FILE* out, const std::string& record) {
  std::fprintf(out, "%zu\n", record.size());
  std::fwrite(record.data(), 1, record.size(), out);
  std::fputc('\n', out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: corpus_replay DIR CORPUS OUT\n");
    return 2;
  }
  std::ifstream file(argv[2], std::ios::binary);
  const std::string corpus((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::FILE* out = std::fopen(argv[3], "wb");
  if (!file || !out) {
    std::fprintf(stderr, "corpus_replay: cannot read %s or write %s\n", argv[2], argv[3]);
    return 2;
  }
  setRunDirectory(files::absolutePath(argv[1]));
  itemStore = ItemStore(runDirectory);
  itemStore.connect();
  size_t at = 0;
  std::string request;
  while (nextRecord(corpus, at, request)) {
    const std::string system = text::convert(request, text::CodePage::Utf8, text::CodePage::System);
    if (text::convert(system, text::CodePage::System, text::CodePage::Utf8) != request) {
      writeRecord(out, "skipped");
      continue;
    }
    writeRecord(out, text::convert(dispatchRequest(system), text::CodePage::System, text::CodePage::Utf8));
  }
  std::fclose(out);
  return at == corpus.size() ? 0 : 1;
}
