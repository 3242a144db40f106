#!/usr/bin/env bash
# Installs Vantrell for the current user from this unpacked package: the program folder
# under $XDG_DATA_HOME/vantrell (~/.local/share/vantrell), the command ~/.local/bin/vantrell,
# a desktop entry and the icon in the XDG folders. Everything it puts in place is written to
# installed-files in the program folder, so that uninstall.sh removes exactly that.
#
# The program keeps the user's data in its own folder (Bin/Data.db, App/icons/, the browser's
# data under Cef3-Library/, cookies.txt): installing over an earlier installation replaces the
# program's files and leaves that data as it is.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# A relative XDG_DATA_HOME is invalid and ignored, as the XDG base directory rules say.
data=${XDG_DATA_HOME:-}
case $data in /*) ;; *) data=$HOME/.local/share ;; esac
dest=$data/vantrell
bin=$HOME/.local/bin
command=$bin/vantrell
desktop=$data/applications/vantrell.desktop
icon=$(cd "$here" && find icons -name vantrell.png | head -n 1)

[ -x "$here/program/Vantrell" ] && [ -n "$icon" ] || { echo "install.sh: run it from the unpacked package" >&2; exit 1; }
# Someone else's command of that name is left alone; ours is a link to the program.
if [ -e "$command" ] || [ -L "$command" ]; then
  if [ "$(readlink "$command" 2>/dev/null)" != "$dest/Vantrell" ]; then
    echo "install.sh: $command exists and is not Vantrell's; move it away and run install.sh again" >&2
    exit 1
  fi
fi

# An earlier installation: its files go first (the user's data stays), so that nothing it
# had and this one has not is left behind.
if [ -f "$dest/installed-files" ]; then
  bash "$here/uninstall.sh" --quiet
fi

made=()
make_dir() {  # mkdir -p that notes each folder it creates
  local d=$1 missing=()
  while [ ! -d "$d" ]; do missing=("$d" "${missing[@]}"); d=$(dirname "$d"); done
  for d in "${missing[@]}"; do mkdir "$d" && made+=("$d/"); done
}
files=()
put() {  # source, target: copied in place of what was there (a running program keeps its old file)
  make_dir "$(dirname "$2")"
  cp --remove-destination -P "$1" "$2"
  files+=("$2")
}

make_dir "$dest"
while IFS= read -r f; do
  put "$here/program/$f" "$dest/$f"
done < <(cd "$here/program" && find . \( -type f -o -type l \) -printf '%P\n' | sort)
# The program's own folders, the empty ones included (it writes its icons into App/icons).
program_dirs=()
while IFS= read -r d; do
  make_dir "$dest/$d"
  program_dirs+=("$dest/$d/")
done < <(cd "$here/program" && find . -mindepth 1 -type d -printf '%P\n' | sort)
put "$here/uninstall.sh" "$dest/uninstall.sh"
put "$here/README" "$dest/README"

make_dir "$bin"
ln -sfn "$dest/Vantrell" "$command"
files+=("$command")

put "$here/$icon" "$data/$icon"

# Exec holds the path quoted as a desktop entry wants it: inside double quotes, \ " ` $
# escaped with a backslash, % doubled, then every backslash doubled once more.
exec_path=$dest/Vantrell
exec_path=${exec_path//\\/\\\\} exec_path=${exec_path//\"/\\\"} exec_path=${exec_path//\`/\\\`}
exec_path=${exec_path//\$/\\\$} exec_path=${exec_path//%/%%}
exec_path="\"$exec_path\"" exec_path=${exec_path//\\/\\\\}
make_dir "$(dirname "$desktop")"
cat > "$desktop" <<EOF
[Desktop Entry]
Type=Application
Name=Vantrell
Comment=Programs, documents, folders and web pages in one small window
Exec=$exec_path
Icon=vantrell
Terminal=false
Categories=Utility;
StartupWMClass=Vantrell
EOF
files+=("$desktop")

# The list uninstall.sh works from: files, then (ending in /) the folders it removes when
# they are left empty: the program's own, and those this script had to make.
{
  printf '%s\n' "${files[@]}" "$dest/installed-files"
  printf '%s\n' "$dest/" "${program_dirs[@]}" "${made[@]+"${made[@]}"}" | awk '!seen[$0]++'
} > "$dest/installed-files"

# Icon caches look at the theme folder's time to notice a new icon.
touch "$data/icons/hicolor" 2>/dev/null || true

echo "Vantrell is installed in $dest."
case ":$PATH:" in
  *":$bin:"*) echo "Start it from the applications menu or with the command: vantrell" ;;
  *) echo "Start it from the applications menu or with: $command ($bin is not on your PATH)" ;;
esac
echo "Remove it with: $dest/uninstall.sh   (your data stays unless you add --purge)"
