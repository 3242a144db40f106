#!/usr/bin/env bash
# The installed programs on Windows, listed and imported as the page does it, through
# vantrell-call under Wine: shortcuts written by the shell's link object into the Start Menu's
# Programs folders of the prefix (the user's and all users', one in a group folder, names with
# double-byte characters whose second byte is "\"), and one shortcut that is not a shortcut.
# Each listed program is imported (Programs importFile, then DB addItem into one category): the
# items carry their targets, arguments and 48 x 48 icons, the broken one is skipped with the
# reason, and a second listing marks every imported program as stored.
# Usage: installed_windows_test.sh WORKDIR EMULATOR MAKE_LINK VANTRELL_CALL
set -u
work=$1 emulator=$2 make_link=$3 call=$4
. "$(dirname "$0")/checks.sh"
rm -rf "$work" && mkdir -p "$work/store/App/icons"  # a program folder: the icons go into App/icons

# The Start Menu folders of the prefix, as Windows paths and as this system's.
winvar() { "$emulator" cmd /c echo "%$1%" | tr -d '\r'; }
prefix=${VANTRELL_WINEPREFIX:-$(dirname "$emulator")/wineprefix}
unix() { local p=${1#?:}; printf '%s/drive_c%s' "$prefix" "${p//\\//}"; }
user="$(winvar APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs"
common="$(winvar ProgramData)\\Microsoft\\Windows\\Start Menu\\Programs"
rm -rf "$(unix "$user")/Vantrell 测试" "$(unix "$common")/Vantrell 测试" "$(unix "$common")/坏的快捷方式.lnk"
mkdir -p "$(unix "$user")/Vantrell 测试/工具" "$(unix "$common")/Vantrell 测试"

"$emulator" "$make_link" "$user\\Vantrell 测试\\记事本.lnk" 'C:\windows\notepad.exe'
"$emulator" "$make_link" "$user\\Vantrell 测试\\工具\\淺色 编辑.lnk" 'C:\windows\regedit.exe' '/s 淺.reg'
"$emulator" "$make_link" "$common\\Vantrell 测试\\版本.lnk" 'C:\windows\system32\winver.exe' '' \
  'C:\windows\notepad.exe' 0
printf 'not a shortcut' > "$(unix "$common")/坏的快捷方式.lnk"

list() { "$emulator" "$call" --dir "$work/store" '{"className":"Programs","fnName":"listInstalled"}' | tr -d '\r'; }
# Ours of the listed programs, one line each: name|group|target|arguments|stored.
ours() {
  python3 -c '
import json, sys
for p in json.load(sys.stdin)["data"]["programs"]:
    if p["group"] == "Vantrell 测试" or p["name"] == "坏的快捷方式":
        print("|".join([p["name"], p["group"], p["target"], p["arguments"], p["stored"]]))'
}
listed=$(list)
check "our shortcuts are listed, by name, with their Start Menu folder" \
  '坏的快捷方式||||0
淺色 编辑|Vantrell 测试|C:\windows\regedit.exe|/s 淺.reg|0
版本|Vantrell 测试|C:\windows\system32\winver.exe||0
记事本|Vantrell 测试|C:\windows\notepad.exe||0' "$(ours <<< "$listed" | LC_ALL=C sort)"

# The page's import: each program described as a drop is, then added with the next icon number.
echo "$listed" > "$work/listed.json"
skipped=$(python3 - "$work/listed.json" "$work/store" "$emulator" "$call" <<'PY'
import json, subprocess, sys
listed, store, run = sys.argv[1], sys.argv[2], sys.argv[3:]
def call(cls, fn, param):
    request = json.dumps({"className": cls, "fnName": fn, "param": json.dumps(param, ensure_ascii=False)}, ensure_ascii=False)
    out = subprocess.run(run + ["--dir", store, request], capture_output=True, text=True).stdout
    return json.loads(out)["data"]
icon = 1
for p in json.load(open(listed, encoding="utf-8"))["data"]["programs"]:
    if p["group"] != "Vantrell 测试" and p["name"] != "坏的快捷方式":
        continue
    d = call("Programs", "importFile", {"path": p["path"], "name": p["name"]})
    if not isinstance(d, dict):
        print(p["name"] + " " + d.split(" ")[0])
        continue
    item = {k: d[k] for k in ("name", "param", "route", "exec")}
    item.update(webpage="0", className="通用工具", icon=str(icon))
    if call("DB", "addItem", item) == "ok":
        icon += 1
PY
)
check "the shortcut that cannot be read is skipped with the reason" "坏的快捷方式 无法导入：快捷方式无法读取" "$skipped"
check "the others are items, with their targets and arguments" '淺色 编辑|C:\windows\|regedit.exe|/s 淺.reg|通用工具
版本|C:\windows\system32\|winver.exe||通用工具
记事本|C:\windows\|notepad.exe||通用工具' \
  "$(sqlite3 "$work/store/Bin/Data.db" 'select name, route, exec, param, className from itemList order by name')"
sizes=$(for n in $(sqlite3 "$work/store/Bin/Data.db" 'select icon from itemList'); do
  identify -format '%wx%h\n' "$work/store/App/icons/icon-$n.png" 2>&1; done | sort | uniq -c | sed 's/^ *//')
check "each with a 48 x 48 icon" "3 48x48" "$sizes"
check "a second listing marks them stored" '坏的快捷方式||||0
淺色 编辑|Vantrell 测试|C:\windows\regedit.exe|/s 淺.reg|1
版本|Vantrell 测试|C:\windows\system32\winver.exe||1
记事本|Vantrell 测试|C:\windows\notepad.exe||1' "$(list | ours | LC_ALL=C sort)"
exit $fail
