#!/usr/bin/env bash
# Builds one configuration: native (default), sanitize, or windows.
# Usage: scripts/build.sh [native|sanitize|windows|bench]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind="${1:-native}"
jobs=${JOBS:-$(nproc)}
case "$kind" in
  native)   dir=build/native;   args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  sanitize) dir=build/sanitize; args=(-DCMAKE_BUILD_TYPE=Debug -DRARED_SANITIZE=ON -DCMAKE_CXX_COMPILER=clang++) ;;
  windows)  dir=build/windows;  args=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake") ;;
  bench)    dir=build/bench;    args=(-DCMAKE_BUILD_TYPE=Release -DRARED_BENCH=ON -DBUILD_TESTING=OFF) ;;
  *) echo "unknown build kind: $kind" >&2; exit 2 ;;
esac
# A compiler cache, where one is installed, makes rebuilds after small changes quick.
# Paths inside the checkout are hashed relative to it, so that another copy of
# the repository (scripts/test.sh builds one) finds the same cache entries.
if command -v ccache >/dev/null; then
  args+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
fi
cmake -S "$root" -B "$root/$dir" -G Ninja "${args[@]}" >/dev/null
cmake --build "$root/$dir" -j "$jobs"
