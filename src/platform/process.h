// The process's own set-up: where the program lives and where its user's data goes, its
// working directory, COM on win32, the graphics (GDI+ on win32, GTK on linux), and trimming
// the working set.
#pragma once
#include <string>

namespace process {

std::string programFile();       // the program file's full path
std::string programDirectory();  // the program file's folder, no trailing separator
// Where the user's data goes (Bin/, App/icons/, the browser's data under Cef3-Library/), no
// trailing separator: the program's folder wherever this user may write to it, as in every
// portable layout (win32 always). On linux, a folder the user may not write to (a system
// install) puts it in $XDG_DATA_HOME/vantrell, made with App/icons when missing. The cookie
// store is the system's, per user, as WinINet's is: $XDG_DATA_HOME/vantrell/cookies.txt.
std::string dataDirectory();
// The folder of the page the program shows, whose icons/ must be the data's App/icons: the
// program's App folder when the data is beside it; otherwise a folder of the user's runtime
// folder made afresh at each call, with links to the page's files and to the data's icons.
std::string pageDirectory();
void setWorkingDirectory(const std::string& path);
void initialiseCom();     // apartment model, for the calling thread
void startGraphics();     // GDI+ on win32, GTK on linux (where a display can be had): started once
void trimWorkingSet();    // asks the system to drop as many pages as it can

}  // namespace process
