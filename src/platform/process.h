// The process's own set-up: where the program lives, its working directory, COM on win32, the
// graphics (GDI+ on win32, GTK on linux), and trimming the working set.
#pragma once
#include <string>

namespace process {

std::string programFile();       // the program file's full path
std::string programDirectory();  // the program file's folder, no trailing separator
void setWorkingDirectory(const std::string& path);
void initialiseCom();     // apartment model, for the calling thread
void startGraphics();     // GDI+ on win32, GTK on linux (where a display can be had): started once
void trimWorkingSet();    // asks the system to drop as many pages as it can

}  // namespace process
