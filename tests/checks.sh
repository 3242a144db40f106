# What the end-to-end scripts share; they source this file. Each check prints "ok   NAME" or
# "FAIL NAME" with what differed; a failure sets fail=1, which the script ends with. Besides
# the checks: the fresh program folder the page tests start from, a display of a test's own,
# the page script with its prelude, and the "REPORT" lines a page script writes to the
# program's output.
fail=0
checks_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# The screen of a display of a test's own: tests/screen-size, which ctest passes on as well.
SCREEN_SIZE=${SCREEN_SIZE:-$(cat "$checks_dir/screen-size")}

check() {  # name, expected, actual
  if [ "$2" == "$3" ]; then echo "ok   $1"; else echo "FAIL $1"; echo "  expected: $2"; echo "  actual:   $3"; fail=1; fi
}

has() {  # name, line, file: the file holds exactly that line
  if grep -qxF -- "$2" "$3"; then echo "ok   $1"; else echo "FAIL $1: no line '$2' in $3"; fail=1; fi
}

# A fresh install of the staged program STAGE in WORK/prog (no store, no browser data), an
# instance lock folder of its own (WORK/runtime), and a tool WORK/tools/count.sh that adds
# its first argument to WORK/started.log each time it is started.
fresh_program() {  # work, stage
  rm -rf "$1" && mkdir -p "$1" && cp -r "$2" "$1/prog"
  rm -rf "$1/prog/Bin" "$1/prog/Cef3-Library/Data" "$1/prog/Cef3-Library/Cache"
  mkdir -p "$1/tools" "$1/runtime" && chmod 700 "$1/runtime"
  printf '#!/bin/sh\necho "$1" >> "%s"\n' "$1/started.log" > "$1/tools/count.sh"
  chmod +x "$1/tools/count.sh"
}

# Runs COMMAND on an X display of its own (Xvfb, a SCREEN_SIZE screen) with a window manager.
own_display() {  # command...
  xvfb-run -a -s "-screen 0 ${SCREEN_SIZE}x24" "$checks_dir/with_wm.sh" "$@"
}

# The program runs one page script (VANTRELL_WEBKIT_TEST_SCRIPT): SCRIPT after the helpers of
# webkit/prelude.js, as one file in WORK, whose path this prints.
page_script() {  # work, script
  local page
  page="$(cd "$1" && pwd)/page-$(basename "$2")"
  cat "$checks_dir/webkit/prelude.js" "$2" > "$page" && echo "$page"
}

# The fresh program of WORK (fresh_program) started with the page script SCRIPT, its output
# in WORK/stdout: sets $out and $program. Further NAME=VALUE arguments join its environment.
start_program() {  # work, script, [NAME=VALUE...]
  out="$1/stdout"
  env XDG_RUNTIME_DIR="$1/runtime" VANTRELL_WEBKIT_TEST_SCRIPT="$(page_script "$1" "$2")" "${@:3}" \
    "$1/prog/Vantrell" > "$out" 2>&1 &
  program=$!
}

# The program's window made the active one, as a person clicks it; prints its id.
activate_window() {
  local wid
  # the window may be mapped a moment after the page reports; activating none would wait forever
  for _ in $(seq 50); do
    wid=$(xdotool search --onlyvisible --name '^Vantrell$' | head -n 1)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] && timeout 10 xdotool windowactivate --sync "$wid" 2>/dev/null
  echo "$wid"
}

# What the page script reported first as NAME, in the program's output FILE.
report() {  # file, name
  sed -n "s/.*REPORT $2 //p" "$1" | head -n 1
}

# How many reports NAME the output FILE holds, with or without a value after the name.
count() {  # file, name
  grep -c -e "REPORT $2\$" -e "REPORT $2 " "$1"
}

# Waits until FILE holds TEXT; fails after SECONDS (30 unless given).
waitfor() {  # file, text, [seconds]
  for _ in $(seq $((${3:-30} * 10))); do grep -qF -- "$2" "$1" 2>/dev/null && return 0; sleep 0.1; done
  return 1
}

# Waits until the output FILE holds N reports NAME; fails after SECONDS (15 unless given).
waitcount() {  # file, name, n, [seconds]
  for _ in $(seq $((${4:-15} * 10))); do [ "$(count "$1" "$2")" -ge "$3" ] && return 0; sleep 0.1; done
  return 1
}

# Waits until NAME has an owner on the session bus; fails after SECONDS (10 unless given).
waitbus() {  # name, [seconds]
  for _ in $(seq $((${2:-10} * 10))); do
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
      --method org.freedesktop.DBus.NameHasOwner "$1" 2>/dev/null | grep -q true && return 0
    sleep 0.1
  done
  return 1
}

# Ends processes this shell started and waits for them.
stop() {  # pid...
  local p
  kill "$@" 2>/dev/null
  for p in "$@"; do wait "$p" 2>/dev/null; done
  return 0
}

# Fills the store FILE (the template's, as the program wrote it) with a fifth category,
# "恢复 測試", and 200 items in it: about a dozen pages of 4 KB.
fill_store() {  # file
  sqlite3 "$1" "insert into menuList values (5, '恢复 測試');
    with recursive n(i) as (select 1 union all select i + 1 from n where i < 200)
    insert into itemList(name, param, route, exec, className, execNum, icon, webpage)
    select '项目 ' || i, '-n ' || i, '/opt/程序/', 'run' || i, '恢复 測試', '0', i, '假' from n"
}
