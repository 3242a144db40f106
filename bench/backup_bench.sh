#!/usr/bin/env bash
# Backup export and import of 10,000 items with icons: a store of 10,000 items (each with a
# 48 x 48 PNG icon of its own, an alias, every third a learned pick) exported, then imported by
# replace into a copy of the same program folder and by merge into one that has half of them;
# each run of vantrell-call timed whole (start, connect, the command, the end), median of 3.
# The Backup commands run on the window's thread like every page call, so a $call the page makes
# meanwhile waits for the one under way: the figure printed for that is the command's own time,
# measured in-process (the "time" the program traces). Then, with a display, the page's way
# through the WebKitGTK host: the same store exported and imported back by replace as jobs
# beside the window (Backup begin, progress), while a probe asks the window every 5 ms for a
# do-nothing $call: how long each waited (backup_page_bench.js), median of 3 starts.
# Usage: bench/backup_bench.sh [STAGE]   (default build/linux/stage; under xvfb-run for the page)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
stage=${1:-build/linux/stage}
call="$(cd "$stage" && pwd)/vantrell-call"
work=$(mktemp -d /tmp/vantrell-backup-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/full/App/icons"
"$call" --dir "$work/full" '{"className":"DB","fnName":"getMenuList"}' > /dev/null
python3 - "$work/full" <<'PY'
import os, random, sqlite3, struct, sys, zlib
root = sys.argv[1]
random.seed(1)
def png(seed):
    rows = []
    for y in range(48):
        row = bytearray([0])
        for x in range(48):
            v = (seed * 31 + x * 5 + y * 3) & 255
            row += bytes([v, (v * 7) & 255, random.randrange(256) if (x * y) % 9 == 0 else 90, 255])
        rows.append(bytes(row))
    def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 48, 48, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(b''.join(rows))) + chunk(b'IEND', b''))
db = sqlite3.connect(os.path.join(root, 'Bin', 'Data.db'))
for i in range(10000):
    with open(os.path.join(root, 'App', 'icons', 'icon-%d.png' % (i + 1)), 'wb') as f: f.write(png(i))
    db.execute("insert into itemList (name, param, route, exec, className, execNum, icon, webpage) values (?,?,?,?,?,?,?,?)",
               ('程序 %d' % i, '-n %d' % i, '/opt/app%d/' % (i % 97), 'run%d' % i, ['本地游戏', '通用工具'][i % 2], str(i % 13), str(i + 1), '假'))
    db.execute("insert into itemAlias (name, alias) values (?, ?)", ('程序 %d' % i, 'a%d' % i))
    if i % 3 == 0: db.execute("insert into learnedPick (query, name, time) values (?, ?, ?)", ('q%d' % i, '程序 %d' % i, 1700000000000 + i))
db.commit()
PY
size() { du -sh "$1" | cut -f1; }
ms() { python3 -c 'import sys; print(sorted(float(x) for x in sys.argv[1:])[len(sys.argv[1:]) // 2])' "$@"; }
timed() {  # prints milliseconds of one run of the command
  local t0; t0=$(date +%s%N); "$@" > "$work/out" 2>/dev/null; echo $(( ($(date +%s%N) - t0) / 1000000 ))
}
request() { printf '{"className":"Backup","fnName":"%s","param":"{\\"path\\":\\"%s\\",\\"mode\\":\\"%s\\"}"}' "$1" "$2" "${3:-}"; }
file="$work/all.vantrell-backup"
e=() r=() m=()
for run in 1 2 3; do
  rm -f "$file"
  e+=("$(timed "$call" --dir "$work/full" "$(request export "$file")")")
  grep -q 'u006F\\u006B' "$work/out" || { echo "export failed: $(cat "$work/out")"; exit 1; }
  rm -rf "$work/replace" && cp -r "$work/full" "$work/replace" && rm -rf "$work/replace/Bin/backups"
  r+=("$(timed "$call" --dir "$work/replace" "$(request import "$file" replace)")")
  grep -q '"items":10000' "$work/out" || { echo "replace failed: $(head -c 300 "$work/out")"; exit 1; }
  rm -rf "$work/merge" && cp -r "$work/full" "$work/merge" && rm -rf "$work/merge/Bin/backups"
  sqlite3 "$work/merge/Bin/Data.db" "delete from itemList where id % 2 = 0"
  m+=("$(timed "$call" --dir "$work/merge" "$(request import "$file" merge)")")
  grep -q '"skipped":5000' "$work/out" || { echo "merge failed: $(head -c 300 "$work/out")"; exit 1; }
done
echo "store: 10,000 items, icons $(size "$work/full/App/icons"); backup file $(du -h "$file" | cut -f1)"
echo "export (whole vantrell-call run), median of 3: $(ms "${e[@]}") ms   [${e[*]}]"
echo "import by replace (with the automatic backup before it): $(ms "${r[@]}") ms   [${r[*]}]"
echo "import by merge, half there already: $(ms "${m[@]}") ms   [${m[*]}]"

[ -n "${DISPLAY:-}" ] || { echo "no display: the page's figures need one (xvfb-run)"; exit 0; }
set +e  # the shared checks are written for scripts without -e
. "$here/../tests/checks.sh"
{ printf 'var BENCH_FILE = %s;\n' "$(python3 -c 'import json, sys; print(json.dumps(sys.argv[1]))' "$work/page.vantrell-backup")"
  cat "$here/backup_page_bench.js"; } > "$work/page_bench.js"
for round in 1 2 3; do
  fresh_program "$work/page" "$stage"
  cp -r "$work/full/Bin" "$work/page/prog/Bin" && rm -rf "$work/page/prog/Bin/backups"
  cp -r "$work/full/App/icons" "$work/page/prog/App/"
  rm -f "$work/page.vantrell-backup"
  start_program "$work/page" "$work/page_bench.js"
  waitfor "$out" 'REPORT done' 120 || { echo "round $round: $(grep -a REPORT "$out")" >&2; stop "$program"; exit 1; }
  stop "$program"
  sed -n 's/.*REPORT \(figures .*\)/\1/p' "$out" >> "$work/figures"
done
echo "the page's way, 10,000 items, median of 3 starts (ms):"
python3 - "$work/figures" <<'PY'
import statistics, sys
rows = [dict(kv.split("=") for kv in line.split()[1:]) for line in open(sys.argv[1])]
for key, label in [("export", "export, begin to its reply"), ("exportProbeMedian", "  do-nothing $call meanwhile: median wait"),
                   ("exportProbeMax", "  longest"), ("exportProbes", "  probes answered"),
                   ("import", "import by replace, begin to its reply"), ("importProbeMedian", "  do-nothing $call meanwhile: median wait"),
                   ("importProbeMax", "  longest"), ("importProbes", "  probes answered")]:
    print("  %-50s %8.1f" % (label, statistics.median(float(r[key]) for r in rows)))
PY
