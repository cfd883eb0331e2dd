#!/usr/bin/env bash
# The tool against the floor, end to end through a real socket: the same work
# done by rared-avi and by a minimal C client (bench/pipe/floor.c), both served
# by a stand-in application that answers at once (bench/pipe/stand_in.c). Runs
# the two in alternation, so that load from elsewhere on the machine touches
# both alike, and prints for each kind of work the median time of each, the
# median of the paired ratios and the peak RSS of one run of each.
#
# Usage: bench/pipe_bench.sh [BUILD_DIR]   (default: build/native)
# Environment: ITEMS (100000), FENCES (1000), ROUNDS (7), WORK (space-separated
# subset of: version status glob fences), CC (cc).
# Needs a POSIX shell, a C compiler, awk and /usr/bin/time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/native}" && pwd)
tool="$build/rared-avi"
items=${ITEMS:-100000}
fences=${FENCES:-1000}
rounds=${ROUNDS:-7}
work=${WORK:-"version status glob fences"}
[ -x "$tool" ] || { echo "no $tool: build first (scripts/build.sh native)" >&2; exit 2; }

. "$root/bench/pipe/stand_in.sh"
${CC:-cc} -O2 -o "$tmp/floor" "$root/bench/pipe/floor.c"
socket="$tmp/Rariverid"
start_stand_in "$items" "$fences"

now() { date +%s%N; }
# Runs a command COUNT times, output discarded; prints the nanoseconds taken.
timed() {
  local count=$1; shift
  local start end
  start=$(now)
  for ((k = 0; k < count; k++)); do "$@" >/dev/null; done
  end=$(now)
  echo $((end - start))
}
peak_kb() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1; }

# compare NAME COUNT TOOL-COMMAND... -- FLOOR-COMMAND...
compare() {
  local name=$1 count=$2; shift 2
  local tool_cmd=() floor_cmd=()
  while [ "$1" != "--" ]; do tool_cmd+=("$1"); shift; done
  shift
  floor_cmd=("$@")
  # A first run of each warms the caches and checks that both work.
  "${tool_cmd[@]}" >"$tmp/tool.out" || { echo "$name: the tool failed:" >&2; cat "$tmp/tool.out" >&2; return 1; }
  "${floor_cmd[@]}" >/dev/null || { echo "$name: the floor failed" >&2; return 1; }
  : >"$tmp/pairs"
  for ((r = 0; r < rounds; r++)); do
    if ((r % 2)); then
      f=$(timed "$count" "${floor_cmd[@]}"); t=$(timed "$count" "${tool_cmd[@]}")
    else
      t=$(timed "$count" "${tool_cmd[@]}"); f=$(timed "$count" "${floor_cmd[@]}")
    fi
    echo "$t $f" >>"$tmp/pairs"
  done
  local tool_kb floor_kb
  tool_kb=$(peak_kb "${tool_cmd[@]}")
  floor_kb=$(peak_kb "${floor_cmd[@]}")
  awk -v name="$name" -v count="$count" -v tkb="$tool_kb" -v fkb="$floor_kb" '
    function median(a, n,   i, j, t) {
      for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
      return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    { n++; tt[n] = $1 / count / 1e6; ff[n] = $2 / count / 1e6; rr[n] = $1 / $2 }
    END {
      printf "%-8s tool %10.3f ms  floor %10.3f ms  ratio %5.2fx  peak RSS tool %7.1f MB  floor %7.1f MB\n",
             name, median(tt, n), median(ff, n), median(rr, n), tkb / 1024, fkb / 1024
    }' "$tmp/pairs"
}

echo "items $items, fences $fences, rounds $rounds; load: $(uptime | sed 's/.*load average/load average/')"
for w in $work; do
  case "$w" in
    version) compare version 50 "$tool" --version -- /bin/true ;;
    status)  compare status 50 "$tool" status -- "$tmp/floor" "$socket" status ;;
    glob)    compare glob 1 "$tool" item move --glob '*.txt' --to inbox -- "$tmp/floor" "$socket" glob .txt ;;
    fences)  compare fences 1 "$tool" fence set --all iconSize 48 -- "$tmp/floor" "$socket" fences ;;
    *) echo "unknown work: $w" >&2; exit 2 ;;
  esac
done
