// The dropped-file import (importDroppedFile, declared with the navigation filter) and what
// it carries: the built-in default icon and the check of the page's callback name.
#pragma once
#include <cstddef>
#include <string>

// A 48 x 48, 8-bit RGBA PNG of a blank page: the icon when none can be extracted.
extern const unsigned char default_icon[];
extern const std::size_t default_icon_size;

// Whether a callback name may be put into script as it is: identifiers of ASCII letters,
// digits, "_" and "$" (not starting with a digit), joined by single dots.
bool isPlainCallbackName(const std::string& name);
