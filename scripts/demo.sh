#!/usr/bin/env bash
# Installs what the native build needs, builds the tool and runs its main job
# against a stand-in application that serves a sample desktop
# (scripts/demo/desktop.json): the status probe, then the fence list.
# One line per step; the build's own output goes to build/demo.log.
# Packages are installed with apt-get, through sudo when not run as root.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
mkdir -p build
log="$root/build/demo.log"
: >"$log"

step() {
  local what="$1"; shift
  echo "$what"
  if ! "$@" >>"$log" 2>&1; then
    echo "failed: $what (the output is in $log):" >&2
    tail -n 20 "$log" >&2
    exit 1
  fi
}

# Not through step(): sudo may need to ask for a password on the terminal.
echo "installing build tools…"
if ! bash scripts/install-deps.sh native; then
  echo "failed: installing build tools (scripts/install-deps.sh native)" >&2
  exit 1
fi
step "building…" bash scripts/build.sh native

tool=./build/native/rared-avi
fake_app=./build/native/tests/fake_app/fake_app
instance="demo-$$"
work=$(mktemp -d)

echo "starting the stand-in application…"
"$fake_app" --demo "$instance" scripts/demo/desktop.json "$work/requests.log" >"$work/app.out" 2>"$work/app.err" &
app_pid=$!
cleanup() {
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

for _ in $(seq 200); do
  grep -q '^ready$' "$work/app.out" 2>/dev/null && break
  sleep 0.05
done
grep -q '^ready$' "$work/app.out" || { echo "the stand-in application did not start:" >&2; cat "$work/app.err" >&2; exit 1; }

echo
"$tool" --version
echo "\$ rared-avi --instance $instance status --pretty"
"$tool" --instance "$instance" status --pretty
echo "\$ rared-avi --instance $instance fence list --fields id,title,kind,rect,tabHost --pretty"
"$tool" --instance "$instance" fence list --fields id,title,kind,rect,tabHost --pretty

echo "request lines the application received:"
cat "$work/requests.log"
