#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: native, under
# AddressSanitizer + UndefinedBehaviorSanitizer (then a short pass of every
# fuzz target), and the Windows build under wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh
bash scripts/check-layers.sh
jobs=$(nproc)

run() {
  local kind="$1"
  echo "=== $kind: build"
  bash scripts/build.sh "$kind"
  echo "=== $kind: test"
  ctest --test-dir "build/$kind" --output-on-failure -j "$jobs" --timeout 600
}

run native
run sanitize
echo "=== fuzz: a fixed number of inputs per target"
bash scripts/fuzz.sh --runs 3000
run windows
