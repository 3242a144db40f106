// ItemLauncher: starts what an item points at. It tries the target as a program first and
// hands it to the desktop's "open" action when that fails; the only decision of its own is
// the "http://" prefix for web-page items whose address has no scheme. A start may instead
// bring back the window of the program when it runs already, always start a new copy, or
// start the program as administrator.
#pragma once
#include <string>

#include "platform/launch.h"

class ItemLauncher {
public:
  enum class Mode {
    BringBack,        // a program that has a window already: that window, else a start
    New,              // always a start
    AsAdministrator,  // the desktop's "runas" (win32)
  };
  enum class Outcome { Started, BroughtBack, Refused, Failed };

  // start() in its mode; a refusal (the user said no when asked) is no failure and traces no error.
  Outcome start(const std::string& route, const std::string& exec, const std::string& param, const std::string& webpage,
                Mode mode);

  // True when something was started: the program, or the desktop's handler of the target.
  bool launch(const std::string& route, const std::string& exec, const std::string& param, const std::string& webpage);
  // The first half of launch: the target and its arguments, nothing started.
  void prepare(const std::string& route, const std::string& exec, const std::string& param, const std::string& webpage);
  bool relaunch();
  bool launchTarget(const std::string& file, const std::string& commandLine);
  int startProcess(const std::string& file, const std::string& commandLine, std::string workingDirectory);

  const std::string& command() const { return command_; }
  // Whether the last launch failed because its arguments could not be split into words.
  bool badArguments() const { return badArguments_; }
  const std::string& arguments() const { return arguments_; }
  // The prepared target as one command line, quoted as this system's command lines need it
  // (a web page: its address).
  std::string commandText() const;

  // The seams through which starts leave the launcher: the desktop's action with a verb and the
  // search for a running program's window. Tests record them; null puts the system's back.
  using ShellStarter = launch::ShellOutcome (*)(const std::string& verb, const std::string& file,
                                                const std::string& parameters, const std::string& workingDirectory);
  using WindowFinder = bool (*)(const std::string& program);
  static void setShellStarter(ShellStarter starter);
  static void setWindowFinder(WindowFinder finder);

  // What launchTarget derives: the file's folder, up to and including its last separator.
  static std::string workingDirectoryOf(const std::string& file);
  // The command line for stored arguments: a blank and the arguments, or nothing when they
  // hold only blanks.
  static std::string commandLineOf(const std::string& arguments);

private:
  std::string command_;
  std::string arguments_;
  bool webpage_ = false;
  bool badArguments_ = false;
};
