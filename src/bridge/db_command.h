// The page's DB commands: categories and items of the program's store, and the item icon
// files App/icons/icon-N.png that go with them.
//   getMenuList, getItemList       the two lists (see list_reply.h)
//   addItem {"name","webpage","param","exec","route","className","icon"}  the item, and the
//                                  staged icon-0.png moved to icon-ICON.png: "ok" or "error"
//   addExecNum {"name"}            one more start of the item: "ok" or "error"
//   addMenu {"ID","className"}, renameMenu {"className","newName"} (its items follow),
//   modifyMenuID {"className","ID"}, removeMenu {"className","delIconStr"} (its items, their
//   aliases and picks and the icon files listed go too; an automatic backup is made first when
//   it has items), modifyItem {"oldName","name","route","exec","param"},
//   modifyItemMenu {"name","className"}, removeItem {"name","icon"}
//                                  "ok" when the change reached the store, else "error" and
//                                  nothing changed
// Any other command: "ok", nothing done. Icon numbers come from the page: only decimal numbers
// ever name an icon file, so that no value can lead a rename or a delete out of the folder.
#pragma once
#include <string>

#include "common/json_map.h"

std::string dbCommand(const std::string& fnName, const JsonMap& params);

// True for an absolute local path whose file-name part is a usable file name.
bool isValidFilePath(const std::string& path);
