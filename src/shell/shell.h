// The application shell: the program's start-up and its main window's handlers.
#pragma once

// Runs the program: start-up, then the message loop until the main window is gone. With
// "--show", "--hide" or "--toggle" a start asks that of the running instance (and starts
// one for --show and --toggle when none runs). Returns the process exit code.
int runProgram(int argc, char** argv);

// Opens the main window with its splash panel (or, `hidden`, made but not shown until the
// hotkey or a later start shows it); its created handler registers the instance, connects the
// store and creates the browser. False when the window could not be made.
bool openMainWindow(bool hidden);
