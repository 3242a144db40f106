# Checks shared by the end-to-end scripts, which source this file, and the fresh program
# folder the page tests start from. Each check prints "ok   NAME" or "FAIL NAME" with what
# differed; a failure sets fail=1, which the script ends with.
fail=0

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
