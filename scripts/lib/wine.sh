# Wine helpers for the scripts (source this file). Functions:
#   ocx_wine_env PREFIX         use a 32-bit prefix at PREFIX for what follows
#   ocx_wine_prefix PREFIX      ocx_wine_env, then create and set up the prefix once
#   ocx_wine_fonts              map the dialog font 宋体 / SimSun to the installed CJK font
#   ocx_wine_symbol_font        give the prefix Wine's Marlett (caption buttons)
#   ocx_wine_no_crash_dialog    a crashing program ends instead of waiting in a dialog
#   ocx_wine_desktop WxH|off    a Wine virtual desktop (caption bars show without a
#                               window manager) or none
#   ocx_wine_dpi DPI            the screen's DPI in the prefix (96 is 100%, 144 150%,
#                               192 200%); programs started afterwards see it
#   ocx_start_xvfb              start Xvfb on a free display when there is no $DISPLAY
#                               (of $OCX_XVFB_SCREEN, 1280x1024x24 unless set)
#   ocx_stop_xvfb               stop the Xvfb started above (only that one)
#   ocx_screenshot FILE.png     picture of the whole screen
# shellcheck shell=bash

ocx_log() { printf '%s\n' "$*" >&2; }

# The CJK font the dialogs are shown with under Wine.
OCX_CJK_FONT=${OCX_CJK_FONT:-WenQuanYi Micro Hei}

ocx_wine_env() {
  export WINEPREFIX=$1
  export WINEARCH=win32
  export WINEDEBUG=${WINEDEBUG:--all}
  # Chinese (PRC) when the locale exists; the program itself converts its
  # texts with code page 936 and never depends on the system code page.
  if locale -a 2>/dev/null | grep -qiE '^zh_CN\.utf-?8$'; then
    export LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
  fi
}

# Imports registry text (UTF-8 given, written as the UTF-16 file regedit reads).
ocx_wine_import() {
  local text=$1 file rc
  file=$(mktemp "${TMPDIR:-/tmp}/ocx-reg.XXXXXX")
  { printf '\xff\xfe'
    printf 'Windows Registry Editor Version 5.00\n\n%s\n' "$text" | sed 's/$/\r/' |
      iconv -f UTF-8 -t UTF-16LE; } >"$file"
  wine regedit /S "$(winepath -w "$file" 2>/dev/null)" >/dev/null 2>&1
  rc=$?
  rm -f "$file"
  return $rc
}

ocx_wine_fonts() {
  local font=$OCX_CJK_FONT
  ocx_wine_import "[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]
\"宋体\"=\"$font\"
\"SimSun\"=\"$font\"
\"新宋体\"=\"$font\"
\"NSimSun\"=\"$font\""
  # Message boxes and file dialogs use the system's dialog font; let it
  # borrow the Chinese characters it lacks from the CJK font.
  local link
  # REG_MULTI_SZ as UTF-16 hex: each byte followed by 00, then two NUL characters.
  link=$(printf '%s' "wqy-microhei.ttc,$font" | iconv -f UTF-8 -t UTF-16LE | od -An -tx1 -v |
    tr -s ' \n' ',' | sed 's/^,//; s/,$//')
  ocx_wine_import "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink]
\"Tahoma\"=hex(7):$link,00,00,00,00
\"Microsoft Sans Serif\"=hex(7):$link,00,00,00,00
\"MS Shell Dlg\"=hex(7):$link,00,00,00,00
\"MS Shell Dlg 2\"=hex(7):$link,00,00,00,00"
}

ocx_wine_desktop() {
  if [ "${1:-off}" = off ]; then
    ocx_wine_import "[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]
\"Desktop\"=-"
  else
    ocx_wine_import "[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]
\"Desktop\"=\"Default\"

[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]
\"Default\"=\"$1\""
  fi
}

# Wine takes the DPI from the user's LogPixels and else from the machine's
# (the place winecfg writes); both are set so that neither can disagree.
ocx_wine_dpi() {
  local dpi
  dpi=$(printf 'dword:%08x' "${1:-96}")
  ocx_wine_import "[HKEY_CURRENT_USER\\Control Panel\\Desktop]
\"LogPixels\"=$dpi

[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Hardware Profiles\\Current\\Software\\Fonts]
\"LogPixels\"=$dpi"
}

# Creates the prefix on first use and sets it up; later calls only select it.
# Without this a crash opens Wine's crash dialog, which waits for a person:
# a test run would then never end.
ocx_wine_no_crash_dialog() {
  ocx_wine_import '[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000'
}

ocx_wine_prefix() {
  ocx_wine_env "$1"
  if [ ! -f "$WINEPREFIX/.ocxwrap-ready" ]; then
    ocx_log "setting up the Wine prefix $WINEPREFIX (once)..."
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1 || { ocx_log "wineboot failed"; return 1; }
    wineserver -w
    ocx_wine_fonts || { ocx_log "could not set the fonts"; return 1; }
    wineserver -w
    touch "$WINEPREFIX/.ocxwrap-ready"
  fi
  ocx_wine_symbol_font
}

# Wine draws the caption buttons with its own Marlett font, which this Wine
# does not find in its data folder; without it they show as "0 1 r".
ocx_wine_symbol_font() {
  local fonts=$WINEPREFIX/drive_c/windows/Fonts font
  [ -f "$fonts/marlett.ttf" ] && return 0
  for font in /usr/share/wine/fonts/marlett.ttf /usr/lib/wine/fonts/marlett.ttf; do
    if [ -f "$font" ]; then
      mkdir -p "$fonts" && cp "$font" "$fonts/"
      return
    fi
  done
}

OCX_XVFB_PID=

ocx_start_xvfb() {
  [ -n "${DISPLAY:-}" ] && return 0
  local n tries
  for n in $(shuf -i 50-99 2>/dev/null || seq 50 99); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 "${OCX_XVFB_SCREEN:-1280x1024x24}" -nolisten tcp >/dev/null 2>&1 &
    OCX_XVFB_PID=$!
    for tries in $(seq 1 100); do
      [ -e "/tmp/.X11-unix/X$n" ] && break
      kill -0 "$OCX_XVFB_PID" 2>/dev/null || break
      sleep 0.1
    done
    if [ -e "/tmp/.X11-unix/X$n" ] && kill -0 "$OCX_XVFB_PID" 2>/dev/null; then
      export DISPLAY=":$n"
      return 0
    fi
    OCX_XVFB_PID=
  done
  ocx_log "could not start Xvfb"
  return 1
}

ocx_stop_xvfb() {
  if [ -n "$OCX_XVFB_PID" ]; then
    kill "$OCX_XVFB_PID" 2>/dev/null
    wait "$OCX_XVFB_PID" 2>/dev/null
    OCX_XVFB_PID=
    unset DISPLAY
  fi
}

ocx_screenshot() {
  import -window root "$1"
}
