// The page's Programs commands: programs added without dragging, through the desktop's file
// chooser or from the programs installed on the desktop (its application menu on linux, the
// Start Menu on Windows).
//   chooseFiles                   the desktop's open dialog: {"count":N,"paths":[...]}, none
//                                 when the user cancelled
//   listInstalled                 {"count":N,"programs":[{"path","name","group","target",
//                                 "arguments","stored"},...]}, sorted by name; "stored" is "1"
//                                 when an item of the same target and arguments is stored
//   programIcon {"path"}          the listed program's 32 x 32 icon as hexadecimal PNG bytes
//   commandLine {"route","exec","param","webpage"}  the item's target and arguments quoted as
//                                 the system's command lines need them
//   importFile {"path","name"}    the file as an item description, as a drop hands it over,
//                                 its icon staged as icon-0.png (the page adds one file before
//                                 it imports the next), or why not ("无法导入：…")
// The page imports the chosen programs one importFile (then DB addItem) at a time, in batches
// of a few milliseconds with its progress painted in between. Any other command: "".
#pragma once
#include <string>

#include "common/json_map.h"

std::string programsCommand(const std::string& fnName, const JsonMap& params);
