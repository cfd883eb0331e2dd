#!/usr/bin/env bash
# Installs what is missing, builds the tool and runs its main job against a
# stand-in application that serves a sample desktop: the status probe, then
# the fence list.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh
bash scripts/build.sh native >/dev/null

tool=./build/native/rared-avi
fake_app=./build/native/tests/fake_app/fake_app
instance="demo-$$"
work=$(mktemp -d)

"$fake_app" "$instance" scripts/demo/desktop.json "$work/requests.log" >"$work/app.out" 2>"$work/app.err" &
app_pid=$!
cleanup() {
  kill "$app_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

for _ in $(seq 200); do
  grep -q '^ready$' "$work/app.out" 2>/dev/null && break
  sleep 0.05
done
grep -q '^ready$' "$work/app.out" || { echo "the sample application did not start:" >&2; cat "$work/app.err" >&2; exit 1; }

"$tool" --version
echo "\$ rared-avi --instance $instance status --pretty"
"$tool" --instance "$instance" status --pretty
echo "\$ rared-avi --instance $instance fence list --fields id,title,kind,rect,tabHost --pretty"
"$tool" --instance "$instance" fence list --fields id,title,kind,rect,tabHost --pretty

wait "$app_pid" || true
echo "request lines the application received:"
cat "$work/requests.log"
