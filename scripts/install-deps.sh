#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need.
# Usage: scripts/install-deps.sh [native|all]
#   native: the native build and its tests (compiler, CMake, Ninja, GoogleTest,
#           the test oracle, the Unicode data, Python for the schema check)
#   all (default): native, plus clang and its runtime (the sanitizer build
#           and the fuzz targets), clang-format (the format check),
#           mingw-w64 (the Windows build), wine (to
#           run it), Google Benchmark and RapidJSON (bench/; RapidJSON is a
#           yardstick there and nothing else uses it),
#           git (scripts/test.sh tests a copy of the tracked files) and ccache
#           (that copy and the later builds share compiled objects)
# Idempotent: nothing happens when every package is there; the package lists
# are refreshed only when something is missing. Run as root it calls apt-get;
# otherwise it calls `sudo apt-get` (and sudo may ask for a password).
set -euo pipefail
set_name="${1:-all}"

native=(
  cmake ninja-build g++
  libgtest-dev libgmock-dev googletest
  nlohmann-json3-dev unicode-data python3 python3-jsonschema
)
extra=(clang clang-format libclang-rt-14-dev g++-mingw-w64-x86-64-posix wine64 libbenchmark-dev rapidjson-dev git ccache)
case "$set_name" in
  native) packages=("${native[@]}") ;;
  all)    packages=("${native[@]}" "${extra[@]}") ;;
  *) echo "usage: scripts/install-deps.sh [native|all]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
((${#missing[@]})) || exit 0

SUDO=""
if [ "$(id -u)" != 0 ]; then
  SUDO=sudo
  echo "not running as root: installing with sudo apt-get"
fi
echo "installing: ${missing[*]}"
$SUDO apt-get update -qq
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
