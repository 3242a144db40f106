# Checks shared by the end-to-end scripts, which source this file. Each check prints
# "ok   NAME" or "FAIL NAME" with what differed; a failure sets fail=1, which the script
# ends with.
fail=0

check() {  # name, expected, actual
  if [ "$2" == "$3" ]; then echo "ok   $1"; else echo "FAIL $1"; echo "  expected: $2"; echo "  actual:   $3"; fail=1; fi
}

has() {  # name, line, file: the file holds exactly that line
  if grep -qxF -- "$2" "$3"; then echo "ok   $1"; else echo "FAIL $1: no line '$2' in $3"; fail=1; fi
}
