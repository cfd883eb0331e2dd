#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: native, under
# AddressSanitizer + UndefinedBehaviorSanitizer (then a short pass of every
# fuzz target), and the Windows build under wine. The native pass runs on a
# copy of the repository alone in a fresh temporary folder, which shows at no
# extra cost that nothing in the build or the tests reads outside the
# repository; the in-tree build/native is left as it is (scripts/build.sh
# native makes it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh all
bash scripts/check-layers.sh
bash scripts/check-format.sh
jobs=$(nproc)

run() {
  local kind="$1"
  echo "=== $kind: build"
  bash scripts/build.sh "$kind"
  echo "=== $kind: test"
  local retry=()
  # wine now and then leaves a finished test process hanging: a test that
  # fails there gets one more run.
  if [ "$kind" = windows ]; then retry=(--repeat until-pass:2); fi
  ctest --test-dir "build/$kind" --output-on-failure -j "$jobs" --timeout 600 "${retry[@]}"
}

# The tracked files as they are in the working tree (changes included, files
# deleted there left out) plus new files not ignored; no build folders.
copy_repository() {
  local into="$1"
  if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$root" ls-files -z --cached --others --exclude-standard |
      while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
      tar -C "$root" --null -T - -cf - | tar -C "$into" -xf -
  else
    tar -C "$root" --exclude=./build -cf - . | tar -C "$into" -xf -
  fi
}

native_alone() {
  local outer
  outer=$(mktemp -d)
  mkdir "$outer/rared-avi"
  echo "=== native: the repository alone in $outer/rared-avi"
  copy_repository "$outer/rared-avi"
  (cd "$outer/rared-avi"; run native)
  rm -rf "$outer"
}

native_alone
run sanitize
echo "=== fuzz: a fixed number of inputs per target"
bash scripts/fuzz.sh --runs 3000
run windows
