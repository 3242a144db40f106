// The page's Window commands: place, move, hide, minimise and close the main window. Each
// answers "" (so does any other command).
//   init {"title","width","height","left","top"}  hides the splash, sets the title, places the
//       window (at least 420 x 300 logical pixels, in the pixels of the monitor's scale;
//       "auto" centres it, or puts it where the user left it while it fits on the screen)
//   move {"movementX","movementY"}  moves the window by the pointer's movement (logical
//       pixels, as the page counts), or hands the drag to a compositor that places windows
//       itself; the one command not traced
//   close, hide, min
#pragma once
#include <string>

#include "common/json_map.h"

std::string windowCommand(const std::string& fnName, const JsonMap& params);

// x of a window `width` wide centred on a screen `screenWidth` wide, truncated toward zero.
int centred(int screenWidth, int width);
