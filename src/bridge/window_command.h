// The page's Window commands: place, move, hide, minimise and close the main window.
#pragma once
#include <string>

#include "common/json_map.h"

std::string windowCommand(const std::string& fnName, const JsonMap& params);

// x of a window `width` wide centred on a screen `screenWidth` wide, truncated toward zero.
int centred(int screenWidth, int width);
