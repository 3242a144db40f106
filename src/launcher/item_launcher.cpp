// ItemLauncher: the target and its command line, then a program start or the shell.
#include "launcher/item_launcher.h"

#include "common/paths.h"
#include "common/trace.h"
#include "platform/launch.h"
#include "platform/running.h"

namespace {

bool startsWithNoCase(const std::string& s, const char* prefix) {
  for (size_t i = 0; prefix[i]; ++i) {
    if (i >= s.size()) return false;
    char c = s[i] >= 'A' && s[i] <= 'Z' ? char(s[i] - 'A' + 'a') : s[i];
    if (c != prefix[i]) return false;
  }
  return true;
}

// Blank: ASCII spaces and the full-width space (program code page) only.
bool isBlank(const std::string& s) {
  const std::string wide = "　";
  // An empty string runs no loop and counts as blank, so an empty target is refused before
  // anything starts.
  for (size_t i = 0; i < s.size();) {
    if (s[i] == ' ') {
      ++i;
    } else if (s.compare(i, wide.size(), wide) == 0) {
      i += wide.size();
    } else {
      return false;
    }
  }
  return true;
}

// Both seams start at the system's functions; the setters put these back when handed null.
ItemLauncher::ShellStarter shellStarter = launch::shellExecute;
ItemLauncher::WindowFinder windowFinder = running::bringForward;

}  // namespace

void ItemLauncher::setShellStarter(ShellStarter starter) { shellStarter = starter ? starter : launch::shellExecute; }

void ItemLauncher::setWindowFinder(WindowFinder finder) { windowFinder = finder ? finder : running::bringForward; }

// "C:\a\b.exe" gives "C:\a\"; a bare name without separator gives empty, which startProcess and
// the launch layer treat as the caller's own directory.
std::string ItemLauncher::workingDirectoryOf(const std::string& file) {
  size_t cut = paths::lastSeparator(file);
  return cut == std::string::npos ? std::string() : file.substr(0, cut + 1);
}

// Leading blanks are kept: "  -x" becomes "   -x", unlike commandText and start, which trim them.
std::string ItemLauncher::commandLineOf(const std::string& arguments) {
  return arguments.find_first_not_of(' ') == std::string::npos ? std::string() : " " + arguments;
}

void ItemLauncher::prepare(const std::string& route, const std::string& exec, const std::string& param,
                           const std::string& webpage) {
  const bool needsScheme =
      webpage == "1" && !startsWithNoCase(route, "http://") && !startsWithNoCase(route, "https://");
  // Variables make an item survive a move to another machine or user.
  command_ = (needsScheme ? "http://" : "") + launch::expandVariables(route) + exec;
  arguments_ = launch::expandVariables(param);
  webpage_ = webpage == "1";
}

// A web page is returned unquoted; otherwise "  -a" adds " -a" after the quoted command.
std::string ItemLauncher::commandText() const {
  if (webpage_) return command_;
  const size_t start = arguments_.find_first_not_of(' ');
  return launch::quoteArgument(command_) + (start == std::string::npos ? "" : " " + arguments_.substr(start));
}

ItemLauncher::Outcome ItemLauncher::start(const std::string& route, const std::string& exec, const std::string& param,
                                          const std::string& webpage, Mode mode) {
  prepare(route, exec, param, webpage);
  // Reset here because start can return before launchTarget clears it.
  badArguments_ = false;
  if (isBlank(command_)) return Outcome::Failed;
  // Folders, documents and web pages open as always; only a program has windows of its own.
  if (mode == Mode::BringBack && !webpage_ && launch::isProgram(command_) && windowFinder(command_)) {
    traceInfo("切换到已运行的程序 -> " + command_);
    return Outcome::BroughtBack;
  }
  // BringBack without a running window and New both start through relaunch.
  if (mode != Mode::AsAdministrator) return relaunch() ? Outcome::Started : Outcome::Failed;
  const size_t start = arguments_.find_first_not_of(' ');
  const std::string parameters = start == std::string::npos ? "" : arguments_.substr(start);
  switch (shellStarter("runas", command_, parameters, workingDirectoryOf(command_))) {
    case launch::ShellOutcome::Started:
      traceInfo("以管理员身份执行 -> " + command_ + " " + parameters);
      return Outcome::Started;
    // A refusal is traced as info only and reported as Refused, not Failed.
    case launch::ShellOutcome::Refused:
      traceInfo("以管理员身份执行被用户取消 -> " + command_);
      return Outcome::Refused;
    case launch::ShellOutcome::Failed:
      break;
  }
  traceError("以管理员身份执行失败 -> " + command_ + " " + parameters);
  return Outcome::Failed;
}

bool ItemLauncher::launch(const std::string& route, const std::string& exec, const std::string& param,
                          const std::string& webpage) {
  prepare(route, exec, param, webpage);
  return relaunch();
}

// Uses whatever the last prepare left; before any prepare the command is empty, so this returns
// false.
bool ItemLauncher::relaunch() { return launchTarget(command_, commandLineOf(arguments_)); }

bool ItemLauncher::launchTarget(const std::string& file, const std::string& commandLine) {
  badArguments_ = false;
  if (isBlank(file)) return false;
  const std::string directory = workingDirectoryOf(file);
  const int pid = startProcess(file, commandLine, directory);
  // Such a program must not go to the desktop's open action, so this returns before shellOpen.
  badArguments_ = pid == launch::unusableArguments;
  if (badArguments_) {
    traceError("执行文件参数无法解析 -> " + file + " " + commandLine);
    return false;
  }
  // Only a pid of 0 falls back to the desktop's open action, with the same command line and
  // directory.
  const bool started = pid != 0 || launch::shellOpen(file, commandLine, directory);
  if (started)
    traceInfo("执行文件 -> " + file + " " + commandLine);
  else
    traceError("执行文件失败 -> " + file + " " + commandLine);
  return started;
}

int ItemLauncher::startProcess(const std::string& file, const std::string& commandLine, std::string workingDirectory) {
  // An empty directory is derived from the file; it stays empty when the file has no separator.
  if (workingDirectory.empty()) workingDirectory = workingDirectoryOf(file);
  return launch::startProcess(file, commandLine, workingDirectory);
}
