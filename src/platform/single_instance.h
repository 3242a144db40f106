// One running instance per user. A running instance marks itself with a named object that
// lives as long as its process, and leaves its window where a later start finds it. A later
// start hands its request to the running instance and ends.
#pragma once
#include <cstdint>
#include <string>

namespace instance {

// What a later start asks of the running instance: a plain start brings its window forward;
// "--show", "--hide" and "--toggle" on the command line ask for those by name (a key the
// user binds in the desktop's settings where no global hotkey can be had).
// StartHidden is the start the session makes at login ("--autostart"): with none running this
// process goes on with its window in the background; with one running nothing is asked of it.
enum class Request { Show, Hide, Toggle, StartHidden };

// True when another instance runs and `request` has been handed to it (waiting a few
// seconds for it when that instance is still starting), or when the request is Hide and
// none runs: nothing to hide, nothing to start. False when none runs: this process then
// holds the mark, so of any number of simultaneous starts exactly one goes on.
bool findRunning(const std::string& name, Request request);

// Marks this process as the running instance and records its window. False when the window
// could not be recorded (the mark itself still stands).
bool registerRunning(const std::string& name, intptr_t window);

// Where the running instance takes the requests of later starts that reach it rather than
// its window (linux: over the session bus), on the main window's thread, with the activation
// token the desktop gave that start (empty when none). A request that came before this was
// set is handed over now.
void onRequest(void (*handler)(Request request, const std::string& activationToken));

// The one message the program shows the user.
void showMessage(const std::string& text, const std::string& caption);

}  // namespace instance
