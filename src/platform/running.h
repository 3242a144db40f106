// The windows of programs that run already: a start of a program the user has open brings
// its window back rather than starting a second copy.
#pragma once
#include <string>

namespace running {

// Brings forward a top-level window of a running process (other than this one) whose program
// file is `program`, restored when minimised, as the active window. True when one was found
// and asked forward; false when none was, or where the windows of other programs cannot be
// reached (a Wayland session, no display): the caller then starts the program as usual.
// win32: the top-level windows of processes whose image is `program`; X11: the window
// manager's client list, each window's _NET_WM_PID and that process's executable.
bool bringForward(const std::string& program);

}  // namespace running
