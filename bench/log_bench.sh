#!/usr/bin/env bash
# `log -n 50` against the plain tools, end to end: the tool has to read the
# whole log once (to check that it is UTF-8 throughout), so on a large file
# it is held against `cat FILE > /dev/null`, and on a small one, where
# starting the process is most of the cost, against `tail -n 50 FILE`.
# Generates the logs in a temporary folder (one large file at a time, removed
# after use), runs the tool and the plain tool in alternation, so that load
# from elsewhere on the machine touches both alike, and prints the median time
# of each, the median of the paired ratios (or differences) and the peak RSS
# of one run of each.
#
# Usage: bench/log_bench.sh [BUILD_DIR]   (default: build/native)
# Environment: SIZE_MB (2048), SMALL_KB (1024), ROUNDS (7), SMALL_RUNS (50,
# runs per timing on the small file), TEXT (space-separated subset of: ascii
# mixed cjk; default "ascii mixed"), TMPDIR (where the files go; the large
# file needs SIZE_MB of disk, and as much free memory to stay page-cached).
# Needs bash, a C compiler, awk, cat, tail and /usr/bin/time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/native}" && pwd)
tool="$build/rared-avi"
size_mb=${SIZE_MB:-2048}
small_kb=${SMALL_KB:-1024}
rounds=${ROUNDS:-7}
small_runs=${SMALL_RUNS:-50}
texts=${TEXT:-"ascii mixed"}
[ -x "$tool" ] || { echo "no $tool: build first (scripts/build.sh native)" >&2; exit 2; }

# `log` asks the running application for its status first (and waits about
# 250 ms for one that is not running), so the stand-in application
# (bench/pipe/stand_in.c, started by bench/pipe/stand_in.sh) answers it at
# once, as a running application would. The tool finds the log under
# LOCALAPPDATA.
. "$root/bench/pipe/stand_in.sh"
. "$root/bench/pipe/paired.sh"
export LOCALAPPDATA="$tmp/local"
mkdir -p "$LOCALAPPDATA/Rariverid"
start_stand_in 10 10
log="$LOCALAPPDATA/Rariverid/rariverid.log"

# make_log KIND KB: a log of KB kibibytes of lines like the application's.
# ascii: plain ASCII lines; mixed: one accented word in each line; cjk: lines
# mostly of three-byte characters. A 1 MiB block is doubled up, then repeated.
make_log() {
  local kind=$1 kb=$2
  LC_ALL=C awk -v kind="$kind" 'BEGIN {
    n = 0
    while (n < 1048576) {
      if (kind == "cjk") line = sprintf("2026-12-16T15:00:%02d.%03dZ INFO 文档桌面的围栏已经改变 编号 %d 标题 工作文件夹 位置 十 二十 三百\n", i % 60, i % 1000, i)
      else if (kind == "mixed") line = sprintf("2026-12-16T15:00:%02d.%03dZ INFO  fence.changed id=%d title=Büro rect=10,20,300,200\n", i % 60, i % 1000, i)
      else line = sprintf("2026-12-16T15:00:%02d.%03dZ INFO  fence.changed id=%d title=Office rect=10,20,300,200\n", i % 60, i % 1000, i)
      printf "%s", line
      n += length(line)
      i++
    }
  }' >"$tmp/block"
  cp "$tmp/block" "$tmp/piece"
  local piece_kb=$(( $(wc -c <"$tmp/piece") / 1024 ))
  while ((piece_kb * 2 <= kb && piece_kb < 65536)); do
    cat "$tmp/piece" "$tmp/piece" >"$tmp/piece2" && mv "$tmp/piece2" "$tmp/piece"
    piece_kb=$((piece_kb * 2))
  done
  : >"$log"
  local have=0
  while ((have + piece_kb <= kb)); do cat "$tmp/piece" >>"$log"; have=$((have + piece_kb)); done
  # The rest, up to the last whole line.
  if ((have < kb)); then head -c $(((kb - have) * 1024)) "$tmp/piece" | sed '$d' >>"$log"; fi
  rm -f "$tmp/block" "$tmp/piece"
  cat "$log" >/dev/null  # into the page cache
}

# check: the tool prints what tail prints.
check() {
  "$tool" log -n 50 >"$tmp/tool.out"
  tail -n 50 "$log" >"$tmp/tail.out"
  cmp -s "$tmp/tool.out" "$tmp/tail.out" || { echo "log -n 50 differs from tail -n 50 on $1" >&2; exit 1; }
}

echo "large ${size_mb} MiB, small ${small_kb} KiB, rounds $rounds; load: $(uptime | sed 's/.*load average/load average/')"
# An empty log: what the tool costs before it reads anything (starting, the
# status request, finding the paths), against starting tail.
: >"$log"
check empty
compare "empty" "$small_runs" diff "$tool" log -n 50 -- tail -n 50 "$log"
for kind in $texts; do
  case "$kind" in ascii | mixed | cjk) ;; *) echo "unknown text: $kind" >&2; exit 2 ;; esac
  make_log "$kind" "$small_kb"
  check "$kind, small"
  compare "$kind ${small_kb}K" "$small_runs" diff "$tool" log -n 50 -- tail -n 50 "$log"
  make_log "$kind" $((size_mb * 1024))
  check "$kind, large"
  compare "$kind ${size_mb}M" 1 ratio "$tool" log -n 50 -- cat "$log"
  rm -f "$log"
done
echo "load after: $(uptime | sed 's/.*load average/load average/')"
