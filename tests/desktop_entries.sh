# shellcheck shell=bash
# A test desktop's installed programs, sourced by the tests that list or import them: desktop
# entries in WORK/home (XDG_DATA_HOME) and WORK/one, WORK/two (XDG_DATA_DIRS, in that order),
# a dozen of them hidden, not for display, shadowed, for another desktop, with a missing
# TryExec or program, a link, in a subfolder, with localised names, field codes in Exec= and
# icons by theme name and by path (a 64 x 64 picture). Seen from GNOME, five are programs.
desktop_entries() {  # work
  local work=$1
  mkdir -p "$work/home/applications" "$work/one/applications" "$work/two/applications/sub"
  entry() {  # folder, file, lines...
    local file="$work/$1/applications/$2"
    shift 2
    printf '[Desktop Entry]\nType=Application\n' > "$file"
    printf '%s\n' "$@" >> "$file"
  }
  entry home editor.desktop 'Name=Editor' 'Name[zh_CN]=编辑器' 'Exec=true %F' 'Icon=accessories-text-editor' \
    'Categories=Utility;TextEditor;'
  entry home shadowed.desktop 'Name=Mine' 'Exec=true --mine'
  entry one shadowed.desktop 'Name=Theirs' 'Exec=true --theirs'
  entry one hidden.desktop 'Name=Hidden' 'Exec=true' 'Hidden=true'
  entry one nodisplay.desktop 'Name=NoDisplay' 'Exec=true' 'NoDisplay=true'
  entry one tryexec.desktop 'Name=TryExec' 'Exec=true' 'TryExec=/no/such/program'
  entry one kde.desktop 'Name=KDE only' 'Exec=true' 'OnlyShowIn=KDE;'
  entry one notgnome.desktop 'Name=Not GNOME' 'Exec=true' 'NotShowIn=GNOME;'
  mkdir -p "$work/my game" && cp /bin/true "$work/my game/run"
  python3 -c 'import sys, zlib, struct
def chunk(kind, data): return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
rows = b"".join(b"\0" + b"\xd0\x30\x30\xff" * 64 for _ in range(64))
sys.stdout.buffer.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 64, 64, 8, 6, 0, 0, 0))
                        + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))' > "$work/game.png"
  entry two game.desktop 'Name=Game' "Exec=\"$work/my game/run\" --level %u" "Icon=$work/game.png" 'Categories=Game;'
  entry two gone.desktop 'Name=Gone' 'Exec=/no/such/program'
  entry two sub/nested.desktop 'Name=Nested' 'Exec=true'
  entry two tools.desktop 'Name=Tools' 'Name[zh_CN]=工具' 'Name[de]=Werkzeuge' 'Exec=true -x' 'Categories=Development;'
  printf '[Desktop Entry]\nType=Link\nName=Web\nURL=https://example.com/\n' > "$work/two/applications/link.desktop"
}

# Three more for the import (after desktop_entries): an uninstaller, a game's help in the games'
# category, and the tools again under an English name in their category.
extra_entries() {  # work
  local work=$1
  entry home uninstall.desktop 'Name=Uninstall Game' 'Exec=true --uninstall'
  entry two help.desktop 'Name=Game Help' 'Name[zh_CN]=游戏帮助' 'Exec=true --help' 'Categories=Game;'
  entry one devtools.desktop 'Name=Dev tools' 'Exec=true -x' 'Categories=Development;'
}
