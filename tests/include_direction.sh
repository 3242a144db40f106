#!/usr/bin/env bash
# Checks that includes under src/ follow the one-way stack of folders:
#   shell -> bridge -> {host, store, launcher, dropimport, http} -> sqlite -> common -> platform
# A file may include headers of its own folder and of folders below it, never above.
# Folders of one level may use one another one way only (the drop import runs script in the
# host's page): a pair that includes each other is refused. Also checks that core code holds no platform conditional: outside
# platform/, only the separator (common/paths.h) and the calling convention
# (host/host_abi.h) test _WIN32. Prints each offence and fails when there is one.
# Usage: include_direction.sh SRC_DIR
set -uo pipefail
src=${1:?usage: include_direction.sh SRC_DIR}

level() {
  case $1 in
    platform) echo 0 ;;
    common) echo 1 ;;
    sqlite) echo 2 ;;
    host|store|launcher|dropimport|http) echo 3 ;;
    bridge) echo 4 ;;
    shell) echo 5 ;;
    *) echo -1 ;;
  esac
}

bad=0
declare -A uses=()  # "from to" for each include between two folders of one level
while IFS= read -r file; do
  rel=${file#"$src"/}
  from=${rel%%/*}
  from_level=$(level "$from")
  if [ "$from_level" -lt 0 ]; then
    echo "$rel: folder '$from' has no place in the stack"
    bad=1
    continue
  fi
  while IFS= read -r line; do
    target=${line#*\"}
    target=${target%%\"*}
    to=${target%%/*}
    [ "$to" = "$target" ] && continue  # no folder: a generated or local header
    [ "$to" = "$from" ] && continue
    to_level=$(level "$to")
    if [ "$to_level" -lt 0 ] || [ "$to_level" -gt "$from_level" ] \
       || { [ "$from" = platform ] && [ "$to" != platform ]; }; then
      echo "$rel includes $target: $from may not depend on $to"
      bad=1
    elif [ "$to_level" -eq "$from_level" ]; then
      uses["$from $to"]=$rel
    fi
  done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file")
done < <(find "$src" -mindepth 2 \( -name '*.h' -o -name '*.cpp' \) | sort)

# Two folders of one level that include each other.
for pair in "${!uses[@]}"; do
  read -r a b <<<"$pair"
  if [[ "$a" < "$b" ]] && [ -n "${uses["$b $a"]:-}" ]; then
    echo "$a and $b include each other (${uses[$pair]}, ${uses["$b $a"]}): one of them must own the other's part"
    bad=1
  fi
done

# Platform conditionals: platform/ implements them; two macros are allowed elsewhere.
while IFS= read -r hit; do
  rel=${hit#"$src"/}
  case ${rel%%:*} in
    platform/*|common/paths.h|host/host_abi.h) ;;
    *) echo "$rel: a platform conditional outside platform/"; bad=1 ;;
  esac
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*(if|ifdef|ifndef|elif)\b.*_WIN32' "$src" --include='*.h' --include='*.cpp' | sort)

[ "$bad" -eq 0 ] && echo "includes follow the stack, one way; no platform conditional outside platform/"
exit "$bad"
