// The page's Backup commands: the launcher saved to one file, read back, and restored (see
// store/backup.h for the file), and the automatic backups in Bin/backups.
//   export {"path"}          writes the backup: "ok", or why not; the page's own settings
//                            ("pageLook", "pageLearnPicks", "pageHideAfterStart",
//                            "pageFuzzyPinyin", "pageDoublePinyin"), when given, go with it
//   read {"path"}            {"version","time","categories","items","icons"} (time in seconds
//                            since 1970), or why the file is no backup this version can read
//   import {"path","mode"}   mode "merge" or "replace"; the store as it was is saved as an
//                            automatic backup first, then the whole import is one change:
//                            {"categories","items","skipped","notes":[...]} of what came in
//                            and what was left out and why, or why nothing changed; a replace
//                            adds the page's settings the backup holds
//   begin {"job",...}        the same export ("job":"export") or import ("job":"import") on a
//                            thread of its own, the window answering meanwhile: "ok" once
//                            it runs, or why not (one job at a time)
//   progress                 {"running":true} while it runs; then once {"running":false,
//                            "reply":REPLY}, REPLY as export or import answers
//   chooseExport             the desktop's save dialog: {"path"}, the path empty when cancelled
//   chooseImport             the desktop's open dialog for backup files: {"path"} likewise
//   newest                   the newest sound automatic backup: {"path", and read's members},
//                            the path empty when there is none
#pragma once
#include <string>

#include "common/json_map.h"

std::string backupCommand(const std::string& fnName, const JsonMap& params);

// Today's automatic backup, unless it is there (at a start, and after each change: the first
// of a day writes it). Nothing happens after a damaged store was replaced at connect: the
// backups of the sound store stay the newest, for the user to restore.
void keepDailyBackup();

// One more automatic backup before a change that destroys; false when it could not be made.
bool backupBeforeChange(const std::string& change);
