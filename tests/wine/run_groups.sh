#!/usr/bin/env bash
# Runs the Windows tests of a mingw build under Wine in GROUPS groups side by
# side (default 4):
#   tests/wine/run_groups.sh BUILD_DIR [GROUPS]
# The test suites are dealt out by the times the last run took (kept in
# BUILD_DIR/wine-suite-times.txt), the longest first, each to the group with
# the least so far. Each group runs through tests/wine/run.sh in
# BUILD_DIR/wine-groups/N with a copy of the program folder (the wizard
# writes its memory beside itself) and of one prepared prefix, and starts its
# own Xvfb screen. The pictures end up in BUILD_DIR/bin/screenshots as after
# one run. Ends with "N passed, N failed" over all groups; the exit code is
# non-zero on any failure.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
# shellcheck source=../../scripts/lib/wine.sh
. "$root/scripts/lib/wine.sh"

build=$(cd "${1:?usage: run_groups.sh BUILD_DIR [GROUPS]}" && pwd)
groups=${2:-4}
tests="$build/bin/ocxwrap_wine_tests.exe"
times="$build/wine-suite-times.txt"
if [ ! -f "$tests" ]; then
  echo "no $tests: build the Windows target first"
  echo "0 passed, 1 failed"
  exit 1
fi

# One prefix made ready here; each group starts from a copy of it.
ocx_wine_prefix "$build/wineprefix" || { echo "0 passed, 1 failed"; exit 1; }
suites=$(cd "$build/bin" && wine "$tests" --gtest_list_tests 2>/dev/null | tr -d '\r' |
  sed -nE 's/^([A-Za-z0-9_/]+)\.( .*)?$/\1/p')
wineserver -k 2>/dev/null
wineserver -w 2>/dev/null
if [ -z "$suites" ]; then
  echo "the tests could not be listed"
  echo "0 passed, 1 failed"
  exit 1
fi

# "milliseconds suite" per line, the longest first; a suite not timed yet
# counts as a long one, so that new suites spread out.
weighted=$(for suite in $suites; do
  ms=$(awk -v s="$suite" '$2 == s { print $1 }' "$times" 2>/dev/null | tail -n 1)
  echo "${ms:-5000} $suite"
done | sort -rn)
declare -a load filter
for ((g = 0; g < groups; g++)); do load[g]=0; filter[g]=; done
while read -r ms suite; do
  least=0
  for ((g = 1; g < groups; g++)); do [ "${load[g]}" -lt "${load[least]}" ] && least=$g; done
  load[least]=$((load[least] + ms + 200))
  filter[least]="${filter[least]:+${filter[least]}:}$suite.*"
done <<<"$weighted"

rm -rf "$build/wine-groups"
pids=()
for ((g = 0; g < groups; g++)); do
  [ -n "${filter[g]}" ] || continue
  dir="$build/wine-groups/$g"
  mkdir -p "$dir"
  cp -a "$build/bin" "$dir/bin" && rm -rf "$dir/bin/screenshots" && cp -a "$build/wineprefix" "$dir/wineprefix"
  (unset DISPLAY; bash "$here/run.sh" "$dir" --gtest_filter="${filter[g]}" >"$dir/run.log" 2>&1) &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid"; done

passed=0
failed=0
mkdir -p "$build/bin/screenshots"
: >"$times.new"
for ((g = 0; g < groups; g++)); do
  dir="$build/wine-groups/$g"
  [ -f "$dir/run.log" ] || continue
  line=$(grep -E '^[0-9]+ passed, [0-9]+ failed' "$dir/run.log" | tail -n 1)
  if [ -z "$line" ]; then
    failed=$((failed + 1))
    echo "group $g ended without its summary; see $dir/run.log"
  else
    passed=$((passed + $(sed -E 's/^([0-9]+) passed.*/\1/' <<<"$line")))
    failed=$((failed + $(sed -E 's/.*, ([0-9]+) failed.*/\1/' <<<"$line")))
  fi
  echo "group $g (${filter[g]//:/ }): $line"
  grep -E '^\[  FAILED  \] [A-Za-z]' "$dir/run.log" | sort -u
  sed -nE 's/^\[----------\] [0-9]+ tests? from ([A-Za-z0-9_/]+) \(([0-9]+) ms total\)/\2 \1/p' \
    "$dir/run.log" >>"$times.new"
  cp -a "$dir"/bin/screenshots/. "$build/bin/screenshots/" 2>/dev/null
done
# Only a run that timed every suite replaces the times of the last one.
[ "$(wc -l <"$times.new")" -ge "$(wc -w <<<"$suites")" ] && mv "$times.new" "$times"
rm -f "$times.new"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
