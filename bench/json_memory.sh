#!/usr/bin/env bash
# Peak memory of reading large JSON inputs, as a multiple of their size: the
# tool's peak RSS (/usr/bin/time) for each generated input of about SIZE_MB
# megabytes, divided by the input's size.
#
#   reply-zeros    a reply {"ok":true,"result":[0,0,...]} printed by `fence list`
#   reply-objects  a reply of small objects [{"id":N,"on":true},...] by `fence list`
#   reply-items    the items.list reply of bench/pipe/stand_in.c (100,000 items
#                  of about 440 bytes) printed by `item list`
#   rule-held      `rule import` of one rule whose condition value (a list of
#                  extensions) comes before its tag, so it is held whole
#   config         `config check` of a configuration of many items and fences
#
# Usage: bench/json_memory.sh [BUILD_DIR]   (default: build/native)
# Environment: SIZE_MB (50), CC (cc). Needs a POSIX shell, a C compiler, awk
# and /usr/bin/time; writes its inputs to a temporary folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/native}" && pwd)
tool="$build/rared-avi"
size_mb=${SIZE_MB:-50}
[ -x "$tool" ] || { echo "no $tool: build first (scripts/build.sh native)" >&2; exit 2; }

. "$root/bench/pipe/stand_in.sh"

target=$((size_mb * 1000000))
# gen FILE HEAD ELEMENT SEPARATOR TAIL: HEAD, then ELEMENT (with %d for its
# number) joined by SEPARATOR until the file reaches the target size, then TAIL.
gen() {
  awk -v head="$2" -v element="$3" -v sep="$4" -v tail="$5" -v target="$target" 'BEGIN {
    printf "%s", head; size = length(head)
    for (n = 0; size < target; n++) {
      s = (n ? sep : "") sprintf(element, n, n, n, n)
      printf "%s", s; size += length(s)
    }
    printf "%s\n", tail
  }' >"$1"
}

printf '%-14s %10s %10s %8s %s\n' input "input MB" "peak MB" ratio "exit"
# measure NAME INPUT_BYTES COMMAND...
measure() {
  local name=$1 bytes=$2 kb code
  shift 2
  code=0
  kb=$(/usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1) || code=$?
  awk -v n="$name" -v b="$bytes" -v k="$kb" -v c="$code" \
    'BEGIN { printf "%-14s %10.1f %10.1f %8.1f %s\n", n, b / 1e6, k * 1024 / 1e6, k * 1024 / b, c }'
}

gen "$tmp/zeros.json" '{"ok":true,"result":[' '0' ',' ']}'
start_stand_in 100000 10 "$tmp/zeros.json"
measure reply-zeros "$(stat -c %s "$tmp/zeros.json")" "$tool" fence list

gen "$tmp/objects.json" '{"ok":true,"result":[' '{"id":%d,"on":true}' ',' ']}'
start_stand_in 100000 10 "$tmp/objects.json"
measure reply-objects "$(stat -c %s "$tmp/objects.json")" "$tool" fence list

start_stand_in 100000 10
items_bytes=$("$tool" item list | wc -c)
measure reply-items "$items_bytes" "$tool" item list

gen "$tmp/rules.json" \
  '{"defaultTarget":"inbox","keepUpdated":true,"list":[{"id":"01122334-4556-6778-899a-abbccddeef00","name":"big","enabled":true,"target":{"fence":"02132435-4657-6879-8a9b-acbdcedff001"},"priorityClass":"type","allOf":[{"value":[' \
  '".e%d"' ',' '],"cond":"ext"}]}]}'
measure rule-held "$(stat -c %s "$tmp/rules.json")" "$tool" rule import "$tmp/rules.json"
stop_stand_in

gen "$tmp/config.json" \
  '{"schemaVersion":1,"settings":{"backdrop":"acrylic","theme":"dark","iconSize":48,"quickHide":{},"rollUp":{},"showDesktop":"keepVisible","hideRealIcons":true,"snapping":{"enabled":true,"gapPx":8,"sizeToCells":false,"guideLines":true},"zorder":"hwndBottom","autostart":false},"items":{' \
  '"11111111-0000-4000-8000-%012d":{"id":"11111111-0000-4000-8000-%012d","key":{"path":"c:\\\\users\\\\ann\\\\desktop\\\\file %d.txt"},"origin":"userDesktop","displayName":"file %d","fileId":8444249301319,"mtime":1700000000,"isFolder":false,"attrs":32,"iconKey":{"byExt":".txt"},"size":12345}' \
  ',' '},"layouts":[{"fingerprint":[],"fences":[],"shown":0}],"rules":{"defaultTarget":"inbox","keepUpdated":false,"list":[]}}'
measure config "$(stat -c %s "$tmp/config.json")" "$tool" config check "$tmp/config.json"
