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
. "$root/bench/pipe/paired.sh"
${CC:-cc} -O2 -o "$tmp/floor" "$root/bench/pipe/floor.c"
socket="$tmp/Rariverid"
start_stand_in "$items" "$fences"

echo "items $items, fences $fences, rounds $rounds; load: $(uptime | sed 's/.*load average/load average/')"
for w in $work; do
  case "$w" in
    version) compare version 50 ratio "$tool" --version -- /bin/true ;;
    status)  compare status 50 ratio "$tool" status -- "$tmp/floor" "$socket" status ;;
    glob)    compare glob 1 ratio "$tool" item move --glob '*.txt' --to inbox -- "$tmp/floor" "$socket" glob .txt ;;
    fences)  compare fences 1 ratio "$tool" fence set --all iconSize 48 -- "$tmp/floor" "$socket" fences ;;
    *) echo "unknown work: $w" >&2; exit 2 ;;
  esac
done
