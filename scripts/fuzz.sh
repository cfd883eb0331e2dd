#!/usr/bin/env bash
# Builds the libFuzzer targets (build/fuzz, clang, ASan + UBSan) and runs each
# over a copy of its starting corpus.
# Usage: scripts/fuzz.sh [SECONDS]     each target for SECONDS (default 60)
#        scripts/fuzz.sh --runs N      each target for N inputs (the CI pass)
# FUZZ_JOBS targets run side by side (default 1); FUZZ_TARGETS="json glob"
# picks some. New corpus entries go to build/fuzz/corpus/<target> (the starting inputs
# in tests/fuzz/corpus stay as they are); a finding leaves its reproducer in
# build/fuzz/findings/<target>/ and the log in build/fuzz/logs/<target>.log,
# and the script exits 1. Replay one with: build/fuzz/tests/fuzz/fuzz_<target> FILE
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

limit=(-max_total_time=60)
case "${1:-}" in
  "") ;;
  # The same random start makes the short pass the same on every run.
  --runs) limit=(-runs="${2:?--runs needs a count}" -seed=1) ;;
  *[!0-9]*) echo "usage: scripts/fuzz.sh [SECONDS] | --runs N" >&2; exit 2 ;;
  *) limit=(-max_total_time="$1") ;;
esac

dir=build/fuzz
args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DRARED_FUZZ=ON -DBUILD_TESTING=OFF)
if command -v ccache >/dev/null; then args+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S "$root" -B "$dir" -G Ninja "${args[@]}" >/dev/null

targets=(${FUZZ_TARGETS:-json rules config reply command_line values glob log_tail})
cmake --build "$dir" -j "${JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}"

# Per target: the longest input tried and extra options.
declare -A max_len=([json]=16384 [rules]=8192 [config]=16384 [reply]=8192 [command_line]=512 [values]=128
                    [glob]=40 [log_tail]=4096)
declare -A extra=([json]=-dict=tests/fuzz/json.dict [rules]=-dict=tests/fuzz/json.dict
                  [config]=-dict=tests/fuzz/json.dict [reply]=-dict=tests/fuzz/json.dict)

run_one() {
  local t="$1"
  local corpus="$dir/corpus/$t" findings="$dir/findings/$t" log="$dir/logs/$t.log"
  rm -rf "$findings"
  mkdir -p "$corpus" "$findings" "$dir/logs"
  # The fuzzer writes into (and reduces) the corpus it is given: it gets a copy
  # of the starting inputs, never the checked-in folder.
  cp -n "tests/fuzz/corpus/$t/"* "$corpus/"
  local status=0
  "$dir/tests/fuzz/fuzz_$t" "${limit[@]}" -max_len="${max_len[$t]}" -timeout=25 -rss_limit_mb=4096 \
    -artifact_prefix="$findings/" -print_final_stats=1 ${extra[$t]:-} \
    "$corpus" >"$log" 2>&1 || status=$?
  local execs
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  echo "$status" >"$dir/logs/$t.status"
  if ((status != 0)); then
    echo "fuzz_$t: FINDING (exit $status) after ${execs:-?} executions; reproducer in $findings/, log $log"
  else
    echo "fuzz_$t: ${execs:-?} executions, no finding"
  fi
}

parallel=${FUZZ_JOBS:-1}
for t in "${targets[@]}"; do
  rm -f "$dir/logs/$t.status"
  run_one "$t" &
  while (($(jobs -rp | wc -l) >= parallel)); do wait -n || true; done
done
wait
failed=0
for t in "${targets[@]}"; do
  [ "$(cat "$dir/logs/$t.status" 2>/dev/null)" = 0 ] || failed=1
done
if ((failed)); then
  echo "fuzzing found faults: see $dir/findings/" >&2
  exit 1
fi
echo "fuzzing: no finding"
