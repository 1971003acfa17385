#!/usr/bin/env bash
# Checks a release archive as a user gets it:
#   tests/release/run.sh ARCHIVE.zip WIN_BUILD_DIR
# - it holds what a user needs and nothing from the tests;
# - every program in it imports only DLLs that a bare Windows 7 SP1 has, no
#   DLL of the compiler's runtime, and no function that Windows 7 lacks;
# - unpacked under Wine into a fresh prefix, in "C:\Program Files\包装 工具",
#   the wizard opens at its first step (pictured as release-step1.png beside
#   the archive), and the console program, when there is one, runs "ocxwrap
#   list" there with exit code 0.
# WIN_BUILD_DIR is a Windows test build: its bin/ocxwrap_drive.exe waits for
# the window. One line per check, then "N passed, N failed"; the exit code is
# non-zero on any failure.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=../../scripts/lib/wine.sh
. "$root/scripts/lib/wine.sh"

archive=${1:?usage: run.sh ARCHIVE.zip WIN_BUILD_DIR}
win_build=${2:?usage: run.sh ARCHIVE.zip WIN_BUILD_DIR}
passed=0
failed=0
pass() { echo "ok: $*"; passed=$((passed + 1)); }
fail() { echo "FAILED: $*"; failed=$((failed + 1)); }
finish() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  exit
}

if [ ! -f "$archive" ]; then
  fail "no archive $archive: run scripts/release first"
  finish
fi
archive=$(cd "$(dirname "$archive")" && pwd)/$(basename "$archive")
work="$(dirname "$archive")/release-test"
rm -rf "$work"
mkdir -p "$work/unpacked"

# The archive's names are GBK; here they become the UTF-8 that Linux and
# Wine read, so that a name stored in any other encoding shows as wrong.
unpack() {  # ARCHIVE FOLDER
  local folder=$2 path base name
  unzip -q -o "$1" -d "$folder" || return 1
  while IFS= read -r -d '' path; do
    base=${path##*/}
    name=$(printf '%s' "$base" | iconv -f GBK -t UTF-8 2>/dev/null) || continue
    if [ "$name" != "$base" ]; then mv "$path" "${path%/*}/$name" || return 1; fi
  done < <(find "$folder" -depth -mindepth 1 -print0)
}

# --- what is in it ---
if ! unpack "$archive" "$work/unpacked"; then
  fail "the archive does not unpack"
  finish
fi
content="$work/unpacked"
missing=()
for needed in ocxwrap.exe ocxwrap.com glossary.txt glossary-words.txt NOTICE.txt 使用说明.html; do
  [ -s "$content/$needed" ] || missing+=("$needed")
done
# Every picture the guide shows is beside it.
while read -r picture; do
  [ -s "$content/$picture" ] || missing+=("$picture")
done < <(grep -oE 'src="[^"]+"' "$content/使用说明.html" 2>/dev/null | sed -E 's/^src="(.*)"$/\1/')
if [ "${#missing[@]}" -eq 0 ]; then
  pass "the archive holds the programs, the glossary, the guide with its pictures and the notice"
else
  fail "missing from the archive: ${missing[*]}"
fi
# What the build leaves beside the program for the tests never ships.
extra=$(cd "$content" && find . -type f | sed 's|^\./||' |
  grep -vxE 'ocxwrap\.(exe|com)|glossary(-words)?\.txt|NOTICE\.txt|使用说明\.html|screenshots/[A-Za-z0-9._-]+\.png')
if [ -z "$extra" ]; then
  pass "nothing else is in the archive"
else
  fail "files that do not belong in the archive: $(tr '\n' ' ' <<<"$extra")"
fi
# The guide's list of the archive's files is the archive's list: every file
# and folder it names is there, and every file at the top is named in it.
guide_html="$content/使用说明.html"
named=$(sed -n '/id="压缩包中的文件"/,/<\/table>/p' "$guide_html" 2>/dev/null |
  sed -nE 's|^<td><code>([^<]+)</code></td>$|\1|p')
unnamed=$(cd "$content" && find . -mindepth 1 -maxdepth 1 -type f | sed 's|^\./||' |
  grep -vxF -f <(printf '%s\n' $named) || true)
absent=()
for name in $named; do
  name=${name%\\}
  [ -e "$content/$name" ] || absent+=("$name")
done
if [ -z "$named" ]; then
  fail "the guide has no list of the archive's files"
elif [ "${#absent[@]}" -eq 0 ] && [ -z "$unnamed" ]; then
  pass "the guide names exactly the archive's files: $(tr '\n' ' ' <<<"$named")"
else
  fail "the guide names what the archive lacks (${absent[*]}) or leaves out: $(tr '\n' ' ' <<<"$unnamed")"
fi
# A Chinese sentence that the source wraps reads on in the guide without a
# space where the line broke.
if python3 - "$guide_html" <<'PY'
import re, sys
# The table of contents lists headings one per line; sentences are elsewhere.
text = re.sub(r"<nav.*?</nav>", "", open(sys.argv[1], encoding="utf-8").read(), flags=re.S)
wide = "[\u3000-\u303f\u4e00-\u9fff\uff00-\uffef]"
broken = [m.group(0) for p in re.findall(r"<(?:p|li|td)>(.*?)</(?:p|li|td)>", text, re.S)
          for m in re.finditer(wide + r"\s*\n\s*" + wide, re.sub(r"<[^>]+>", "", p))]
sys.exit(1 if broken else 0)
PY
then
  pass "the guide's Chinese sentences have no line breaks left in them"
else
  fail "the guide's Chinese sentences are broken where the source wraps"
fi
if LC_ALL=C grep -q $'\r$' "$content/NOTICE.txt" && iconv -f GBK -t UTF-8 "$content/NOTICE.txt" >/dev/null 2>&1 &&
  iconv -f GBK -t UTF-8 "$content/NOTICE.txt" | grep -q 'GCC 运行库例外'; then
  pass "NOTICE.txt is GBK text with CR LF line ends"
else
  fail "NOTICE.txt is not GBK text with CR LF line ends"
fi

# --- imports ---
# The DLLs of a bare Windows 7 SP1 (System32) that a desktop program may use.
windows7_dlls="advapi32 comctl32 comdlg32 crypt32 dbghelp dwmapi gdi32 gdiplus imm32 iphlpapi
  kernel32 mpr msimg32 msvcrt netapi32 ntdll ole32 oleacc oleaut32 psapi rpcrt4 secur32
  setupapi shell32 shfolder shlwapi urlmon user32 userenv uxtheme version winhttp wininet
  winmm winspool.drv ws2_32 wsock32"
# Functions that came after Windows 7 SP1 (or with an update it may lack);
# a program importing one does not start there.
newer_functions="GetSystemTimePreciseAsFileTime GetDpiForWindow GetDpiForSystem
  SetProcessDpiAwarenessContext SetThreadDpiAwarenessContext GetThreadDpiAwarenessContext
  GetWindowDpiAwarenessContext AdjustWindowRectExForDpi GetSystemMetricsForDpi
  SystemParametersInfoForDpi EnableNonClientDpiScaling GetDpiForMonitor SetProcessDpiAwareness
  GetProcessDpiAwareness CreateFile2 CopyFile2 WaitOnAddress WakeByAddressSingle
  WakeByAddressAll GetOverlappedResultEx SetThreadDescription GetThreadDescription
  PathCchCombine PathCchAppend GetCurrentPackageId SetDefaultDllDirectories AddDllDirectory
  RemoveDllDirectory"
allowed=$(for dll in $windows7_dlls; do
  case "$dll" in *.*) echo "$dll" ;; *) echo "$dll.dll" ;; esac
done)
objdump=$(command -v i686-w64-mingw32-objdump || true)
binaries=()
while IFS= read -r -d '' binary; do binaries+=("$binary"); done < <(
  find "$content" -type f \( -iname '*.exe' -o -iname '*.com' -o -iname '*.dll' \) -print0)
echo "imports:" >"$work/imports.txt"
for binary in "${binaries[@]}"; do
  name=${binary#"$content"/}
  if [ -z "$objdump" ] || ! "$objdump" -p "$binary" >"$work/objdump.txt" 2>&1; then
    fail "$name: objdump cannot read it"
    continue
  fi
  # "DLL Name: X" opens each DLL's list; its functions follow as
  # "<tab>vma<tab> hint name" lines.
  awk '/DLL Name:/ { dll = tolower($3) }
       /^\t[0-9a-f]+\t/ && dll != "" { print dll, $NF }' "$work/objdump.txt" >"$work/functions.txt"
  dlls=$(grep -E 'DLL Name:' "$work/objdump.txt" | awk '{ print tolower($3) }' | sort -u)
  printf '%s: %s\n' "$name" "$(tr '\n' ' ' <<<"$dlls")" >>"$work/imports.txt"
  bad=()
  for dll in $dlls; do
    case "$dll" in
      *libstdc++* | *libgcc* | *libwinpthread* | *mingw*) bad+=("$dll (compiler runtime)"); continue ;;
    esac
    grep -qxF -- "$dll" <<<"$allowed" || bad+=("$dll")
  done
  for function in $newer_functions; do
    grep -qE " $function\$" "$work/functions.txt" && bad+=("$function (newer than Windows 7)")
  done
  if [ "${#bad[@]}" -eq 0 ]; then
    pass "$name imports only what Windows 7 SP1 has: $(tr '\n' ' ' <<<"$dlls")"
  else
    fail "$name imports ${bad[*]}"
  fi
done
[ "${#binaries[@]}" -gt 0 ] || fail "no program in the archive"

# --- under Wine, from a Chinese path with spaces ---
drive="$win_build/bin/ocxwrap_drive.exe"
if [ ! -f "$drive" ]; then
  fail "no $drive to wait for the wizard's window: build the Windows tests first"
  finish
fi
ocx_wine_prefix "$work/wineprefix" || { fail "cannot set up a Wine prefix"; finish; }
ocx_wine_no_crash_dialog
ocx_start_xvfb || { fail "cannot start Xvfb"; finish; }
app=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null
  wineserver -k 2>/dev/null
  ocx_stop_xvfb
}
trap cleanup EXIT
ocx_wine_desktop 1024x768
wineserver -w

folder="$WINEPREFIX/drive_c/Program Files/包装 工具"
mkdir -p "$folder"
unpack "$archive" "$folder" || fail "the archive does not unpack into $folder"
# Started from its folder as a double click in Explorer does.
(cd "$folder" && exec wine "C:\\Program Files\\包装 工具\\ocxwrap.exe") >"$work/ocxwrap.log" 2>&1 &
app=$!
if wine "$drive" wait ocxwrap.exe 120 7017 >/dev/null 2>&1; then
  sleep 1  # let the tree paint
  shot="$(dirname "$archive")/release-step1.png"
  ocx_screenshot "$shot"
  pass "the wizard opens at its first step from C:\\Program Files\\包装 工具 ($shot)"
else
  fail "the wizard's first step did not appear; see $work/ocxwrap.log"
fi
wine "$drive" close ocxwrap.exe >/dev/null 2>&1
for _ in $(seq 1 100); do
  kill -0 "$app" 2>/dev/null || break
  sleep 0.1
done
app=

if [ -f "$folder/ocxwrap.com" ]; then
  (cd "$folder" && wine cmd /c ocxwrap list) >"$work/list.log" 2>&1
  status=$?
  if [ "$status" -eq 0 ]; then
    pass "ocxwrap list runs in that folder (exit code 0)"
  else
    fail "ocxwrap list ended with exit code $status; see $work/list.log"
  fi
fi
finish
