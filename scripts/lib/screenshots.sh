#!/usr/bin/env bash
# Takes the user guide's pictures anew into docs/screenshots/ (run through
# "scripts/release screenshots"): the program as a user installs it, in
# "C:\Program Files\ocxwrap" of a fresh prefix with the Chinese locale (so
# that the common dialogs are Chinese), with Wine's own web browser control
# and no test control registered, a host folder for the question after
# Save, on a 96-DPI screen: every picture at the size a reader sees it.
#   scripts/lib/screenshots.sh WIN_BUILD_DIR
# WIN_BUILD_DIR is a Windows test build (it has the picture driver). Prints
# the pictures' paths.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=wine.sh
. "$root/scripts/lib/wine.sh"

build=$(cd "${1:?usage: screenshots.sh WIN_BUILD_DIR}" && pwd)
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target ocxwrap ocxwrap_guide_pictures \
  >"$build/screenshots.build.log" 2>&1 || { tail -n 30 "$build/screenshots.build.log" >&2; exit 1; }
work="$root/build/screenshots"
rm -rf "$work"
mkdir -p "$work/bmp"

# The Chinese locale, made here from the system's locale sources when it is
# not installed: Wine takes the language of its dialogs from it.
if ! locale -a 2>/dev/null | grep -qiE '^zh_CN\.utf-?8$'; then
  mkdir -p "$root/build/locale"
  [ -d "$root/build/locale/zh_CN.UTF-8" ] ||
    localedef -i zh_CN -f UTF-8 "$root/build/locale/zh_CN.UTF-8" >/dev/null 2>&1 ||
    { echo "cannot make the zh_CN.UTF-8 locale (is the locales package installed?)" >&2; exit 1; }
  export LOCPATH="$root/build/locale"
fi
ocx_wine_prefix "$work/prefix" >&2
# Wine links the user's Documents, Desktop and the like to the Unix home;
# folders of the prefix's own keep the home out of the pictures and the files.
for link in "$WINEPREFIX"/drive_c/users/*/*; do
  if [ -L "$link" ]; then rm -f "$link" && mkdir -p "$link"; fi
done
export LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
ocx_wine_no_crash_dialog
ocx_wine_dpi 96
ocx_start_xvfb
trap 'wineserver -k 2>/dev/null; ocx_stop_xvfb' EXIT
# Wine draws caption bars itself on a virtual desktop.
ocx_wine_desktop 1024x768
# A host, so that Save asks about installing.
mkdir -p "$WINEPREFIX/drive_c/Tolvan/lib"
ocx_wine_import '[HKEY_CURRENT_USER\Software\Harlun\Tolvan\Install]
"Path"="C:\\Tolvan\\lib\\"'
wineserver -w

folder="$WINEPREFIX/drive_c/Program Files/ocxwrap"
mkdir -p "$folder"
for file in ocxwrap.exe ocxwrap.com glossary.txt; do
  [ -f "$build/bin/$file" ] && cp "$build/bin/$file" "$folder/"
done
documents=$(wine cmd /c echo %USERPROFILE% 2>/dev/null | tr -d '\r')
(cd "$folder" && wine "$build/bin/ocxwrap_guide_pictures.exe" \
  'C:\Program Files\ocxwrap\ocxwrap.exe' "$(winepath -w "$work/bmp")" \
  "$documents\\Documents\\shdocvw.opk") >"$work/pictures.log" 2>&1 ||
  { grep -v '^wine:' "$work/pictures.log" >&2; exit 1; }

mkdir -p "$root/docs/screenshots"
for bmp in "$work"/bmp/*.bmp; do
  png="$root/docs/screenshots/$(basename "${bmp%.bmp}").png"
  # Indexed colours where they suffice, and no time stamp: the same picture
  # gives the same bytes.
  convert "$bmp" -strip "$png"
  echo "$png"
done
