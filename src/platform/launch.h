// Starting things for the user: programs, the desktop's "open" action for documents, folders
// and web addresses, and the file manager showing one file.
#pragma once
#include <string>

namespace launch {

// Starts `file` as a program with `commandLine` (the text after the program's own name,
// leading blank included) in `workingDirectory` (the caller's own when empty). Returns the new
// process id, 0 when no process was made. Nothing waits for the process.
int startProcess(const std::string& file, const std::string& commandLine, const std::string& workingDirectory);

// What startProcess gives when `file` is a program but its command line cannot be split into
// arguments (linux: an unmatched quote). Nothing was started, and the desktop's "open" must
// not stand in for it: that would run or open the program without the arguments asked for.
constexpr int unusableArguments = -1;

// The desktop's "open" action on a file, folder or address: true when the desktop took it
// (win32: ShellExecuteA's result above 32; linux: a handler was started).
bool shellOpen(const std::string& file, const std::string& parameters, const std::string& workingDirectory);

// Environment variables in a route or parameter text, as people write paths here: win32 the
// system's own expansion (%USERPROFILE%); linux $NAME, ${NAME} and a leading ~ for $HOME. A
// variable that is not set stays as written.
std::string expandVariables(const std::string& text);

// Shows `path` selected in the file manager; its outcome is not known.
void showInFileManager(const std::string& path);

// Whether `file` is a program this system starts itself (win32: an .exe or .com file that is
// there; linux: a regular file we may execute). Documents, folders and addresses are not.
bool isProgram(const std::string& file);

// A start through the desktop with a verb. A start the user refused when asked (win32: "no"
// to the administrator prompt) is no failure of ours: the caller tells nobody.
enum class ShellOutcome { Started, Refused, Failed };

// The desktop's action `verb` on `file` with `parameters` (the text after the program's
// name, as a command line holds it). win32: ShellExecuteExA, where "runas" starts a program
// as administrator. linux: "open" only; every other verb fails.
ShellOutcome shellExecute(const std::string& verb, const std::string& file, const std::string& parameters,
                          const std::string& workingDirectory);

// Whether programs can be started as administrator here (the "runas" verb): win32 only.
bool canElevate();

// `word` as one argument of a command line: win32 as CommandLineToArgvW reads it (in double
// quotes when it holds a blank, trailing backslashes doubled inside them); linux as a shell
// reads it (single quotes when it holds anything the shell would take apart).
std::string quoteArgument(const std::string& word);

}  // namespace launch
