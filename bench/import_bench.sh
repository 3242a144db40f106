#!/usr/bin/env bash
# Importing the installed programs through the shipped page on the WebKitGTK host: a desktop
# of COUNT programs (200 unless IMPORT_BENCH_COUNT says otherwise; desktop entries with theme
# icons, picture-file icons and none), listed (Programs listInstalled as the dialog calls it),
# the dialog opened, its icons loaded, and all of them imported. Meanwhile a probe asks the window every 5 ms
# for a do-nothing $call, as a click would: how long each waited for its answer (its timer's
# lateness, which is the import's turn it waited behind, plus the call) is reported as median,
# 95th percentile and longest. Median of ROUNDS starts (3 unless IMPORT_BENCH_ROUNDS says).
# Usage: bench/import_bench.sh [STAGEDIR]   (needs a display; run under xvfb-run otherwise)
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../tests/checks.sh"
stage=${1:-build/linux/stage}
count=${IMPORT_BENCH_COUNT:-200}
rounds=${IMPORT_BENCH_ROUNDS:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/data/applications"
icons=(accessories-text-editor utilities-terminal web-browser system-file-manager applications-games
       multimedia-video-player preferences-system help-browser)
for d in icons mime glib-2.0; do ln -s "/usr/share/$d" "$work/data/$d"; done
cp "$(find /usr/share/icons/Adwaita -name '*.png' -size +1k | head -n 1)" "$work/picture.png"
for i in $(seq "$count"); do
  case $((i % 3)) in
    0) icon="Icon=${icons[$((i % ${#icons[@]}))]}" ;;
    1) icon="Icon=$work/picture.png" ;;
    2) icon="" ;;
  esac
  printf '[Desktop Entry]\nType=Application\nName=Program %03d\nName[zh_CN]=程序 %03d\nExec=true --n %d %%U\n%s\nCategories=%s;\n' \
    "$i" "$i" "$i" "$icon" "$([ $((i % 2)) = 0 ] && echo Utility || echo Office)" > "$work/data/applications/p$i.desktop"
done

for r in $(seq "$rounds"); do
  fresh_program "$work/run" "$stage"
  start_program "$work/run" "$here/import_bench.js" XDG_DATA_HOME="$work/data" XDG_DATA_DIRS="$work/data" \
    XDG_CURRENT_DESKTOP=GNOME
  waitfor "$out" 'REPORT done' 300 || { cat "$out" >&2; exit 1; }
  stop "$program"
  sed -n 's/.*REPORT \(figures .*\)/\1/p' "$out" >> "$work/figures"
  items=$(sqlite3 "$work/run/prog/Bin/Data.db" 'select count(*) from itemList')
  [ "$items" = "$count" ] || { echo "round $r: $items items instead of $count" >&2; exit 1; }
done
echo "$count programs, median of $rounds starts (ms):"
python3 - "$work/figures" <<'PY'
import statistics, sys
rows = [dict(kv.split("=") for kv in line.split()[1:]) for line in open(sys.argv[1])]
for key, label in [("list", "listInstalled"), ("open", "dialog open (list drawn)"), ("icons", "the list's icons loaded"), ("import", "import of all"),
                   ("probeMedian", "do-nothing $call during the import: median wait"),
                   ("probeP95", "  95th percentile"), ("probeMax", "  longest"), ("probes", "  probes answered")]:
    print("  %-50s %8.1f" % (label, statistics.median(float(r[key]) for r in rows)))
PY
