// The kill test's Windows side: runs vantrell-call addItem again and again, each run ended by
// TerminateProcess at a random moment within about twice the time one run takes, as Windows ends a
// program that is killed from the task manager. A run counts as acknowledged when its reply
// reached standard output before the end. Writes the acknowledged names, one per line, to
// OUTDIR/acknowledged and prints the counts; terminate_test.sh checks the store.
// Usage: terminate_runner CALL_EXE DIR OUTDIR RUNS
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// One argument quoted the way the C runtime splits a command line back into argv.
std::string quoteArgument(const std::string& arg) {
  std::string out = "\"";
  size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, '\\');
  return out + "\"";
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: terminate_runner CALL_EXE DIR OUTDIR RUNS\n");
    return 2;
  }
  const std::string call = argv[1], dir = argv[2], outDir = argv[3];
  const int runs = std::atoi(argv[4]);
  std::srand(GetTickCount());
  std::ofstream acknowledged(outDir + "/acknowledged", std::ios::binary);
  int killed = 0, finished = 0;
  // Moments spread over twice one whole run's time here, so that about half the runs are
  // ended and half finish whatever the machine's speed (a fixed floor would leave a fast
  // machine few ended runs). Runs 0 to 2 are never ended: 2 is timed.
  DWORD spread = 20;
  for (int i = 0; i <= runs; ++i) {
    const std::string name = "item" + std::to_string(i);
    const std::string request =
        "{\"className\":\"DB\",\"fnName\":\"addItem\",\"param\":\"{\\\"name\\\":\\\"" + name +
        "\\\",\\\"webpage\\\":\\\"0\\\",\\\"route\\\":\\\"/r/\\\",\\\"exec\\\":\\\"e\\\",\\\"className\\\":"
        "\\\"tools\\\",\\\"icon\\\":\\\"0\\\"}\"}";
    std::string commandLine = quoteArgument(call) + " --dir " + quoteArgument(dir) + " " + quoteArgument(request);
    const std::string outPath = outDir + "/" + std::to_string(i);
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE out = CreateFileA(outPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) return 2;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = out;
    startup.hStdError = out;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &process)) {
      CloseHandle(out);
      std::fprintf(stderr, "cannot start %s\n", call.c_str());
      return 2;
    }
    CloseHandle(out);
    // The first run makes the store (the template, then the tables find by typing adds) and the
    // second the day's automatic backup, both slower than the rest; the third gives the time a
    // run takes.
    if (i < 3) {
      DWORD start = GetTickCount();
      WaitForSingleObject(process.hProcess, INFINITE);
      if (i == 2) spread = std::max<DWORD>(spread, 2 * (GetTickCount() - start));
      CloseHandle(process.hThread);
      CloseHandle(process.hProcess);
      continue;
    }
    DWORD wait = DWORD(std::rand() % (spread + 1));
    if (WaitForSingleObject(process.hProcess, wait) == WAIT_TIMEOUT) TerminateProcess(process.hProcess, 9);
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // The reply is the envelope with "ok" written as escapes; only a run that finished printed it.
    if (readFile(outPath).find("u006F") != std::string::npos) {
      acknowledged << name << "\n";
      ++finished;
    } else {
      ++killed;
    }
  }
  std::printf("runs %d (kills within 0-%lu ms), killed while running %d, acknowledged %d\n", runs,
              static_cast<unsigned long>(spread), killed, finished);
  return 0;
}
