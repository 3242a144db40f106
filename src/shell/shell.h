// The application shell: the program's start-up and its main window's handlers.
#pragma once

// Runs the program: start-up, then the message loop until the main window is gone.
// Returns the process exit code.
int runProgram();

// Opens the main window with its splash panel; its created handler registers the instance,
// connects the store and creates the browser. False when the window could not be made.
bool openMainWindow();
