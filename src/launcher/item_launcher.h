// ItemLauncher: starts what an item points at. It tries the target as a program first and
// hands it to the desktop's "open" action when that fails; the only decision of its own is
// the "http://" prefix for web-page items whose address has no scheme.
#pragma once
#include <string>

class ItemLauncher {
public:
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

  // What launchTarget derives: the file's folder, up to and including its last separator.
  static std::string workingDirectoryOf(const std::string& file);
  // The command line for stored arguments: a blank and the arguments, or nothing when they
  // hold only blanks.
  static std::string commandLineOf(const std::string& arguments);

private:
  std::string command_;
  std::string arguments_;
  bool badArguments_ = false;
};
