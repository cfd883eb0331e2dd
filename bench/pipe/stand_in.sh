# Sourced by the benchmark scripts: a temporary folder ($tmp, removed on exit)
# holding the stand-in application (bench/pipe/stand_in.c) built from source,
# and the means to start and stop it on the socket the tool finds there.
# Expects $root (the repository).

tmp=$(mktemp -d)
app_pid=
stop_stand_in() {
  if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true; fi
  app_pid=
}
trap 'stop_stand_in; rm -rf "$tmp"' EXIT

${CC:-cc} -O2 -o "$tmp/stand_in" "$root/bench/pipe/stand_in.c"
export XDG_RUNTIME_DIR="$tmp"

# start_stand_in ITEMS FENCES [FENCES_REPLY_FILE]: (re)starts the stand-in on
# $tmp/Rariverid and waits until it listens.
start_stand_in() {
  stop_stand_in
  "$tmp/stand_in" "$tmp/Rariverid" "$@" >"$tmp/app.out" &
  app_pid=$!
  for _ in $(seq 200); do grep -q ready "$tmp/app.out" 2>/dev/null && break; sleep 0.05; done
}
