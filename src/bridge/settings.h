// The program's own settings, kept in Bin/Settings.json beside the store (a flat JSON
// object: "hotkey", "bringBack", "atPointer", "language", the window's places), the
// system-wide hotkey they name, which shows and hides the main window, and the start with the user's session, which
// the system itself keeps (see platform/autostart.h). The page reads and writes them through
// the Settings commands:
//   getSettings              getSettingsReply, below
//   setSettings {...}        setSettingsReply, below
// Any other command: "".
#pragma once
#include <string>

#include "common/json_map.h"
#include "common/texts.h"
#include "platform/file_chooser.h"

constexpr const char* defaultHotkey = "Ctrl+Alt+Space";

std::string settingsCommand(const std::string& fnName, const JsonMap& params);

// Installs the hotkey of the settings file (the default without one); `pressed` runs on the
// main window's thread at each press. A hotkey that cannot be had is kept for the page, to be
// told to the user once. Until this runs (vantrell-call, tests) settings are only stored.
void startHotkey(void (*pressed)());

// getSettings: {"hotkey":TEXT,"state":"on"|"taken"|"refused"|"unsupported"|"off",
// "toggle":COMMAND,"autostart":"1"|"0","bringBack":"1"|"0","atPointer":"1"|"0",
// "runAs":"1"|"0","language":"zh"|"en","languageChoice":"zh"|"en"|""}, and the start's
// "notice" the first time after a failure, and "storeNotice" the first time after a damaged
// store was healed. COMMAND starts this program with --toggle: what the user binds in the
// desktop's keyboard settings. "autostart" is read from the system each time; "runAs" says
// whether items can start as administrator here; "language" is the language in force,
// "languageChoice" the user's ("" follows the system's).
std::string getSettingsReply();

// setSettings {"hotkey":TEXT,"autostart":"1"|"0","bringBack":"1"|"0",
// "atPointer":"1"|"0","language":"zh"|"en"|""}, each member optional:
// {"result":"ok","hotkey":CANONICAL} once every member given is in force and stored, else
// {"result":"error","msg":WHY} (WHY in the language in force); a hotkey that cannot be had
// changes nothing of the hotkey.
std::string setSettingsReply(const JsonMap& params);

// The language of the settings file ("language": "zh", "en", or absent or "" for the system's)
// put in force for the program's words. Run once the data folder is known.
void applyLanguageSetting();

// The file choosers' words in the language in force, with `accept` on the button that chooses.
chooser::Words chooserWords(texts::Text accept);

// Whether a start of a program that has a window already brings that window back (the
// setting "bringBack", on unless "0").
bool bringingBack();

// What the session's start runs: this program with these arguments. "--hide" keeps the window
// in the background; "--autostart" makes that a start of its own when none runs.
constexpr const char* autostartArguments = "--hide --autostart";
constexpr const char* autostartName = "Vantrell";

// One member of the settings file ("" when absent), and one member written (the rest kept).
std::string settingText(const std::string& key);
bool storeSetting(const std::string& key, const std::string& value);

// Path of the settings file.
std::string settingsPath();
// The settings file's text as it stands (empty without one): what a backup keeps.
std::string settingsText();

// Where the window stood when it last closed (the member "window", "x,y"): false when no place
// is kept. The page's centred start goes there instead, when the window fits on the screen.
bool savedWindowPlace(int& x, int& y);
void saveWindowPlace(int x, int y);
