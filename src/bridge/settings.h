// The program's own settings, kept in Bin/Settings.json beside the store (a flat JSON
// object; today one member, "hotkey"), and the system-wide hotkey they name, which shows and
// hides the main window. The page reads and writes them through the Settings commands:
//   getSettings              getSettingsReply, below
//   setSettings {"hotkey"}   setSettingsReply, below
// Any other command: "".
#pragma once
#include <string>

#include "common/json_map.h"

constexpr const char* defaultHotkey = "Ctrl+Alt+Space";

std::string settingsCommand(const std::string& fnName, const JsonMap& params);

// Installs the hotkey of the settings file (the default without one); `pressed` runs on the
// main window's thread at each press. A hotkey that cannot be had is kept for the page, to be
// told to the user once. Until this runs (vantrell-call, tests) settings are only stored.
void startHotkey(void (*pressed)());

// getSettings: {"hotkey":TEXT,"state":"on"|"taken"|"refused"|"unsupported"|"off",
// "toggle":COMMAND}, and the start's "notice" the first time after a failure, and
// "storeNotice" the first time after a damaged store was healed. COMMAND starts this program
// with --toggle: what the user binds in the desktop's keyboard settings.
std::string getSettingsReply();

// setSettings {"hotkey":TEXT}: {"result":"ok","hotkey":CANONICAL} once the new
// hotkey is held and stored, else {"result":"error","msg":WHY} with nothing changed.
std::string setSettingsReply(const JsonMap& params);

// Path of the settings file.
std::string settingsPath();
// The settings file's text as it stands (empty without one): what a backup keeps.
std::string settingsText();

// Where the window stood when it last closed (the member "window", "x,y"): false when no place
// is kept. The page's centred start goes there instead, when the window fits on the screen.
bool savedWindowPlace(int& x, int& y);
void saveWindowPlace(int x, int y);
