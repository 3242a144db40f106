#!/usr/bin/env bash
# Removes what install.sh put in place, as listed in installed-files in the program folder:
# the program's files, the vantrell command, the desktop entry and the icon, then the folders
# that this leaves empty. The user's data in the program folder (Bin/ with Data.db, the
# icons of items in App/icons/, the browser's data under Cef3-Library/, cookies.txt) stays,
# so that installing again finds it. With --purge the whole program folder goes, data included.
# Usage: uninstall.sh [--purge]   (from the program folder or from the unpacked package)
set -euo pipefail

purge=no quiet=no
for a in "$@"; do
  case $a in
    --purge) purge=yes ;;
    --quiet) quiet=yes ;;  # install.sh, replacing an earlier installation
    *) echo "usage: uninstall.sh [--purge]" >&2; exit 2 ;;
  esac
done

here=$(cd "$(dirname "$0")" && pwd)
if [ -f "$here/installed-files" ]; then
  dest=$here
else
  data=${XDG_DATA_HOME:-}
  case $data in /*) ;; *) data=$HOME/.local/share ;; esac
  dest=$data/vantrell
fi
list=$dest/installed-files

if [ -f "$list" ]; then
  mapfile -t entries < "$list"  # the list is one of the files it names
  # Files first; then the folders, longest path first so that a folder comes after what it
  # holds, each removed only if nothing is left in it.
  for f in "${entries[@]}"; do
    case $f in
      */) ;;
      /*) if [ -f "$f" ] || [ -L "$f" ]; then rm -f -- "$f"; fi ;;
    esac
  done
  for f in "${entries[@]}"; do
    case $f in /*/) printf '%d\t%s\n' "${#f}" "$f" ;; esac
  done | sort -rn | cut -f2- | while IFS= read -r d; do rmdir -- "$d" 2>/dev/null || true; done
  [ $quiet = yes ] || echo "Vantrell is uninstalled."
elif [ $purge = no ]; then
  echo "uninstall.sh: Vantrell is not installed in $dest" >&2
  exit 1
fi

if [ $purge = yes ]; then
  # Only a folder that is Vantrell's: never the data folder itself or a path that ends elsewhere.
  case $dest in
    */vantrell) [ -d "$dest" ] && [ ! -L "$dest" ] && rm -rf -- "$dest" ;;
  esac
  [ $quiet = yes ] || echo "Its data in $dest is removed as well."
elif [ -d "$dest" ] && [ $quiet = no ]; then
  echo "Your data stays in $dest (remove it with: uninstall.sh --purge)."
fi
