#!/usr/bin/env bash
# Runs the Windows tests of a mingw build under Wine:
#   tests/wine/run.sh BUILD_DIR [gtest arguments...]
# in a throwaway 32-bit prefix inside the build tree (BUILD_DIR/wineprefix),
# on a private Xvfb screen when there is no $DISPLAY. The windows' pictures
# are left in BUILD_DIR/bin/screenshots as .png. Ends with the line
# "N passed, N failed"; the exit code is non-zero on any failure.
# OCXWRAP_WINE_DPI=144 (or 192, ...) runs them at that screen DPI; 96 unless set.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=../../scripts/lib/wine.sh
. "$root/scripts/lib/wine.sh"

build=$(cd "${1:?usage: run.sh BUILD_DIR [gtest arguments]}" && pwd)
shift
tests="$build/bin/ocxwrap_wine_tests.exe"
if [ ! -f "$tests" ]; then
  echo "no $tests: build the Windows target first"
  echo "0 passed, 1 failed"
  exit 1
fi

dpi=${OCXWRAP_WINE_DPI:-96}
# The screen grows with the DPI, so that the larger windows fit on it.
desktop="$((1024 * dpi / 96))x$((768 * dpi / 96))"
[ "$dpi" -gt 120 ] && export OCX_XVFB_SCREEN="$((1280 * dpi / 96))x$((1024 * dpi / 96))x24"
ocx_wine_prefix "$build/wineprefix" || { echo "0 passed, 1 failed"; exit 1; }
ocx_wine_no_crash_dialog
ocx_wine_dpi "$dpi"
ocx_start_xvfb || { echo "0 passed, 1 failed"; exit 1; }
trap 'wineserver -k 2>/dev/null; ocx_stop_xvfb' EXIT
# Wine draws caption bars itself on a virtual desktop, so the pictures show them.
ocx_wine_desktop "$desktop"
wineserver -w

log="$build/wine-tests.log"
(cd "$build/bin" && wine "$tests" --gtest_color=no "$@") 2>&1 | tr -d '\r' | tee "$log"
status=${PIPESTATUS[0]}

# A test that ended early may have left a scratch folder immutable
# (tests/wine/locked_folder.h): make it deletable again.
if command -v chattr >/dev/null 2>&1; then
  find "$build/wineprefix/drive_c" -maxdepth 8 -type d \( -name 'ocxwrap-locked-*' -o \
    -name 'ocxwrap-program-*' \) -exec chattr -i {} + 2>/dev/null
fi

for picture in "$build"/bin/screenshots/*.bmp; do
  [ -f "$picture" ] && convert "$picture" "${picture%.bmp}.png" 2>/dev/null && rm -f "$picture"
done

passed=$(sed -nE 's/^\[  PASSED  \] ([0-9]+) tests?\..*/\1/p' "$log" | tail -n 1)
failed=$(sed -nE 's/^\[  FAILED  \] ([0-9]+) tests?, listed below.*/\1/p' "$log" | tail -n 1)
passed=${passed:-0}
failed=${failed:-0}
# A run that ended without GoogleTest's summary (a crash) counts as one failure.
if ! grep -qE '^\[==========\] [0-9]+ tests? from .* ran' "$log"; then
  failed=$((failed + 1))
fi
[ "$status" -ne 0 ] && [ "$failed" -eq 0 ] && failed=1
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
