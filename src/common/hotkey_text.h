// Key combinations as people write them ("Ctrl+Alt+Space", "ctrl + shift + k", "Win+F5")
// read into a hotkey::Combination, and the one spelling the program writes back.
#pragma once
#include <string>

#include "platform/hotkey.h"

// False for anything that is not modifiers and exactly one key joined by '+': an unknown
// name, a modifier twice, no key, two keys. A key other than F1..F24 also needs Ctrl, Alt or
// Win, since a system-wide plain or shifted key would be taken from every other program.
bool parseHotkey(const std::string& text, hotkey::Combination& out);

// "Ctrl+Alt+Shift+Win+Key", modifiers always in that order.
std::string hotkeyText(const hotkey::Combination& keys);
