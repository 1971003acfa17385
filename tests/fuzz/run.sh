#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) in BUILD_DIR and runs them side by side, each
# for its share of SECONDS, seeded from the test vectors. One line per target, then
# "N passed, N failed"; exits non-zero when a target crashed.
#   tests/fuzz/run.sh BUILD_DIR [SECONDS]
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:?usage: run.sh BUILD_DIR [SECONDS]}
seconds=${2:-60}
targets=(fuzz_package fuzz_lines fuzz_typeinfo fuzz_toolbox fuzz_clsid)
# The readers of whole files may grow their inputs well past the seeds (a
# long description, a long memory file); the others read short values.
max_len() {
  case $1 in
    fuzz_package | fuzz_lines) echo 65536 ;;
    fuzz_typeinfo) echo 16384 ;;
    *) echo 4096 ;;
  esac
}
mkdir -p "$build"
build=$(cd "$build" && pwd)

clangxx=$(command -v clang++-14 || command -v clang++ || true)
if [ -z "$clangxx" ]; then
  echo "fuzz: no clang++ found"
  echo "0 passed, ${#targets[@]} failed"
  exit 1
fi
if ! { cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER="$clangxx" -DCMAKE_BUILD_TYPE=Debug &&
       cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)"; } >"$build/build.log" 2>&1; then
  echo "fuzz: build failed, see $build/build.log"
  tail -n 20 "$build/build.log"
  echo "0 passed, ${#targets[@]} failed"
  exit 1
fi

share=$((seconds / ${#targets[@]}))
[ "$share" -lt 5 ] && share=5
passed=0
failed=0
# Runs one target for its share; its log is BUILD_DIR/TARGET.log.
fuzz_one() {
  local target=$1 seeds="$build/seeds/$1" work="$build/corpus/$1" vector name
  rm -rf "$seeds"
  mkdir -p "$seeds" "$work"
  cp "$here/corpus/${target#fuzz_}/"* "$seeds/" 2>/dev/null
  # The test vectors as they are (GBK) and in UTF-8, the form clang's
  # literals take, so the markers are there to be found either way.
  for vector in "$root"/tests/data/*; do
    [ -f "$vector" ] || continue
    name=$(basename "$vector")
    cp "$vector" "$seeds/$name"
    iconv -f GBK -t UTF-8 "$vector" >"$seeds/$name.utf8" 2>/dev/null || rm -f "$seeds/$name.utf8"
  done
  cd "$build" && ASAN_OPTIONS=detect_leaks=1 "./$target" -max_total_time="$share" \
    -max_len="$(max_len "$target")" -rss_limit_mb=2048 -timeout=20 -print_final_stats=1 \
    "$work" "$seeds" >"$build/$target.log" 2>&1
}

declare -A pid_of
for target in "${targets[@]}"; do
  fuzz_one "$target" &
  pid_of[$target]=$!
done
for target in "${targets[@]}"; do
  log="$build/$target.log"
  if wait "${pid_of[$target]}"; then
    runs=$(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -Eo '[0-9]+$' | tail -n 1)
    echo "$target: no crash in ${share}s (${runs:-?} runs)"
    passed=$((passed + 1))
  else
    echo "$target: FAILED, see $log"
    grep -E 'ERROR|SUMMARY|Test unit written' "$log" | head -n 5
    failed=$((failed + 1))
  fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
