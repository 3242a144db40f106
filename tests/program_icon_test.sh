#!/usr/bin/env bash
# The program carries its own icon: an icon group, resource 1, with one image for each size
# the shell asks for, read back from Vantrell.exe with the mingw resource tools.
# Usage: program_icon_test.sh OBJDUMP PROGRAM ICO
set -u
objdump=$1 program=$2 ico=$3
. "$(dirname "$0")/checks.sh"
# objdump -p lists the resource tree: types three spaces in, their names five.
tree=$("$objdump" -p "$program" | sed -n '/The .rsrc Resource Directory section/,$p' | tr -d , | awk '
  /^[0-9a-f]+   Entry: ID:/ { type = $4 }
  /^[0-9a-f]+     Entry: ID:/ { names[type] = names[type] " " $4 }
  END { for (t in names) print t ":" names[t] }' | sort)
check "an icon group, resource 1" "0x00000e: 0x000001" "$(echo "$tree" | grep '^0x00000e:')"
check "one icon image for each size" "4" "$(echo "$tree" | grep '^0x000003:' | wc -w | awk '{print $1 - 1}')"
check "the sizes drawn" "16 32 48 256" "$(identify -format '%w ' "$ico" | tr ' ' '\n' | sort -n | xargs)"
exit $fail
