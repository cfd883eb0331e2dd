#!/usr/bin/env bash
# Installs what is missing, builds the tool and runs its main job.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh
bash scripts/build.sh native >/dev/null
./build/native/rared-avi --version
