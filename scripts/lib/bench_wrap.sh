#!/usr/bin/env bash
# Times "ocxwrap wrap" for every control "ocxwrap list" shows, under Wine,
# as a ratio to a bare console program that creates the same control and
# walks its type information the least way (bare_wrap_console.exe), in the
# same run; all started the same way, best of a few runs each. An empty
# console program's start is shown beside them. The test controls are
# registered for the run and unregistered again.
#   scripts/lib/bench_wrap.sh WINDOWS_BUILD_DIR
# The Wine prefix and display must be set up (see scripts/lib/wine.sh).
# Prints one line per control and a summary line (and one over the controls
# whose bare walk read members, when some read none).
set -u
bin=$(cd "${1:?usage: bench_wrap.sh WINDOWS_BUILD_DIR}/bin" && pwd)
runs=${OCXWRAP_BENCH_RUNS:-5}
cd "$bin" || exit 1

# Best of $runs wall-clock times of a command, in microseconds.
best_of() {
  local best= i start end took
  for i in $(seq 1 "$runs"); do
    start=$(date +%s%N)
    "$@" </dev/null >/dev/null 2>&1
    end=$(date +%s%N)
    took=$(((end - start) / 1000))
    if [ -z "$best" ] || [ "$took" -lt "$best" ]; then best=$took; fi
  done
  echo "$best"
}

for module in ocxtest.ocx ocxnoevt.ocx; do wine ./ocxwrap.com register "$module" >/dev/null 2>&1; done
wineserver -p 2>/dev/null  # one server for every run, started by the first

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"; for m in ocxtest.ocx ocxnoevt.ocx; do wine ./ocxwrap.com unregister --yes "$m" >/dev/null 2>&1; done' EXIT
out=$(winepath -w "$scratch/bench.opk" 2>/dev/null)
memory=$(winepath -w "$scratch/bench.log" 2>/dev/null)

baseline=$(best_of wine ./empty_console.exe)
# Our own program started and ended without touching a control: what of
# each wrap is the program's start rather than the control's load.
help=$(best_of wine ./ocxwrap.com help)
awk -v a="$help" -v b="$baseline" 'BEGIN {
  printf "ocxwrap help (start and end only): %d ms, %.2fx an empty console program (%d ms)\n",
         a / 1000, a / b, b / 1000 }'
# The list is read whole before the loop, and split bytewise: its GBK texts
# are no UTF-8, and read in a UTF-8 locale took a line's end into a broken
# character and saw one line where there were eleven.
listed=$(wine ./ocxwrap.com list </dev/null 2>/dev/null | tr -d '\r')
ratios=()
walked=()  # the ratios of the controls whose bare walk read type information
while IFS=$'\t' LC_ALL=C read -r clsid name _server; do
  [ -n "$clsid" ] || continue
  bare=$(best_of wine ./bare_wrap_console.exe "$clsid")
  # The bare walk ends with 1 when it read no member (neither the object nor
  # the class's registered type library described one): then the row does
  # not compare like with like, and the second summary leaves it out.
  wine ./bare_wrap_console.exe "$clsid" </dev/null >/dev/null 2>&1
  bareCode=$?
  took=$(best_of wine ./ocxwrap.com wrap "$clsid" -o "$out" --overwrite --memory "$memory")
  wine ./ocxwrap.com wrap "$clsid" -o "$out" --overwrite --memory "$memory" </dev/null >/dev/null 2>&1
  code=$?
  ratio=$(awk -v a="$took" -v b="$bare" 'BEGIN { printf "%.2f", a / b }')
  ratios+=("$ratio")
  note=
  if [ "$bareCode" -eq 0 ]; then walked+=("$ratio"); else note="; the bare walk read no member"; fi
  printf 'wrap %s %s: %d ms, bare create and walk %d ms: %sx (exit %s%s)\n' "$clsid" \
    "$(printf '%s' "$name" | iconv -f GBK -t UTF-8 2>/dev/null || printf '%s' "$name")" \
    $((took / 1000)) $((bare / 1000)) "$ratio" "$code" "$note"
done <<<"$listed"

if [ "${#ratios[@]}" -gt 0 ]; then
  printf '%s\n' "${ratios[@]}" | sort -n | awk '
    { r[NR] = $1 }
    END { m = r[int((NR + 1) / 2)]; w = r[NR]
          printf "wrap over %d controls: median %.2fx, slowest %.2fx the bare create and walk " \
                 "(target median <= 1.3, slowest <= 1.5) %s\n",
                 NR, m, w, (m <= 1.3 && w <= 1.5) ? "ok" : "SLOW" }'
  if [ "${#walked[@]}" -gt 0 ] && [ "${#walked[@]}" -lt "${#ratios[@]}" ]; then
    printf '%s\n' "${walked[@]}" | sort -n | awk '
      { r[NR] = $1 }
      END { printf "wrap over the %d controls whose bare walk read members: " \
                   "median %.2fx, slowest %.2fx\n", NR, r[int((NR + 1) / 2)], r[NR] }'
  fi
else
  echo "wrap: no control listed"
fi
