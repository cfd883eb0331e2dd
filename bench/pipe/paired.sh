# Sourced by the benchmark scripts: timing a command against another in
# alternation, so that load from elsewhere on the machine touches both alike.
# Expects $tmp (a scratch folder) and $rounds (the number of paired runs).

now() { date +%s%N; }
# Runs a command COUNT times, output discarded; prints the nanoseconds taken.
timed() {
  local count=$1; shift
  local start end
  start=$(now)
  for ((k = 0; k < count; k++)); do "$@" >/dev/null; done
  end=$(now)
  echo $((end - start))
}
peak_kb() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1; }

# compare NAME COUNT ratio|diff TOOL-COMMAND... -- PLAIN-COMMAND...: runs each
# COUNT times per round, and prints the median time of each, the median of the
# paired ratios (or differences) and the peak RSS of one run of each.
compare() {
  local name=$1 count=$2 how=$3; shift 3
  local tool_cmd=() plain_cmd=()
  while [ "$1" != "--" ]; do tool_cmd+=("$1"); shift; done
  shift
  plain_cmd=("$@")
  # A first run of each warms the caches and checks that both work.
  "${tool_cmd[@]}" >"$tmp/tool.out" || { echo "$name: the tool failed:" >&2; cat "$tmp/tool.out" >&2; return 1; }
  "${plain_cmd[@]}" >/dev/null || { echo "$name: the plain tool failed" >&2; return 1; }
  : >"$tmp/pairs"
  for ((r = 0; r < rounds; r++)); do
    if ((r % 2)); then
      p=$(timed "$count" "${plain_cmd[@]}"); t=$(timed "$count" "${tool_cmd[@]}")
    else
      t=$(timed "$count" "${tool_cmd[@]}"); p=$(timed "$count" "${plain_cmd[@]}")
    fi
    echo "$t $p" >>"$tmp/pairs"
  done
  local tool_kb plain_kb
  tool_kb=$(peak_kb "${tool_cmd[@]}")
  plain_kb=$(peak_kb "${plain_cmd[@]}")
  awk -v name="$name" -v count="$count" -v how="$how" -v plain="${plain_cmd[0]##*/}" -v tkb="$tool_kb" -v pkb="$plain_kb" '
    function median(a, n,   i, j, t) {
      for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
      return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    { n++; tt[n] = $1 / count / 1e6; pp[n] = $2 / count / 1e6; rr[n] = $1 / $2; dd[n] = ($1 - $2) / count / 1e6 }
    END {
      cmp = how == "ratio" ? sprintf("ratio %5.2fx", median(rr, n)) : sprintf("diff %+7.3f ms", median(dd, n))
      printf "%-14s tool %9.3f ms  %-4s %9.3f ms  %s  peak RSS tool %6.1f MB  %s %6.1f MB\n",
             name, median(tt, n), plain, median(pp, n), cmp, tkb / 1024, plain, pkb / 1024
    }' "$tmp/pairs"
}
