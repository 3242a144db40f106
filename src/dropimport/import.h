// The dropped-file import and what it carries: the description of a file as an item, the
// built-in default icon and the check of the page's callback name.
#pragma once
#include <cstddef>
#include <string>

namespace dropimport {
// The page's function that receives dropped items (Drag registerCallback); none at start.
void setCallbackName(const std::string& name);
}  // namespace dropimport

// Hands a dropped file to the page's callback as an item description (describeFile), or a
// backup file of ours as {"backup":PATH} for the page to offer its import; traced
// and dropped when there is no browser yet, no callback, or a callback name that is script.
void importDroppedFile(const std::string& path);

// A 48 x 48, 8-bit RGBA PNG of a blank page: the icon when none can be extracted.
extern const unsigned char default_icon[];
extern const std::size_t default_icon_size;

// An item's folder and file from a target path: route up to and including the last
// separator, exec after it; with no separator, or one at the very end, exec is the whole path.
void splitTarget(const std::string& path, std::string& route, std::string& exec);

// A file (a path of this system) as an item description, JSON text, with its icon staged as
// icon-0.png: what a drop hands the page. `name`, when given, names the item in place of the
// file's own name (still made unique). Empty when the file offers no item (an empty name, a
// shortcut that cannot be read).
std::string describeFile(const std::string& path, const std::string& name = {});

// The icon an item made from the file would get, as PNG bytes of the image-list kind's size
// (see icons.h) at the screen's scale: the shortcut's own icon, else its target's, else the
// default icon.
std::string fileIconPng(const std::string& path, int kind);

// Whether a callback name may be put into script as it is: identifiers of ASCII letters,
// digits, "_" and "$" (not starting with a digit), joined by single dots.
bool isPlainCallbackName(const std::string& name);
