#!/usr/bin/env bash
# Records what the console prints and writes for every control "ocxwrap
# list" shows and for every test server file, so that two builds can be
# compared byte for byte:
#   scripts/lib/console_outputs.sh WINDOWS_BUILD_DIR OUTPUT_DIR
#   diff -r OLD_OUTPUT_DIR NEW_OUTPUT_DIR
# For each control: the package `wrap` writes (with an empty memory, so that
# no earlier run's names leak in), its console text and exit code, and the
# console text and exit code of `check` of that package. The test controls
# (and the stand-in server for the test type library) are registered for
# the run, in a throwaway Wine prefix beside the build, and unregistered
# again.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=wine.sh
. "$root/scripts/lib/wine.sh"
build=$(cd "${1:?usage: console_outputs.sh WINDOWS_BUILD_DIR OUTPUT_DIR}" && pwd)
mkdir -p "${2:?usage: console_outputs.sh WINDOWS_BUILD_DIR OUTPUT_DIR}"
out=$(cd "$2" && pwd)
bin=$build/bin
ocx_wine_prefix "$build/outputs-prefix" >/dev/null 2>&1 || exit 1
ocx_start_xvfb >/dev/null 2>&1
cd "$bin" || exit 1

registered=(ocxtest.ocx ocxnoevt.ocx ocxfallback.ocx ocxoldplain.ocx)
for module in "${registered[@]}"; do
  [ -f "$module" ] && wine ./ocxwrap.com register "$module" >/dev/null 2>&1
done
# The stand-in server serves the classes of the test type library beside them.
standIn=
if [ -f dualnames.tlb ]; then
  standIn=$(winepath -w "$bin/dualnames.tlb" 2>/dev/null)
  OCXWRAP_STANDIN_TLB=$standIn wine ./ocxwrap.com register tlbserver.dll >/dev/null 2>&1
fi
scratch=$(mktemp -d)
cleanup() {
  rm -rf "$scratch"
  for m in "${registered[@]}"; do wine ./ocxwrap.com unregister --yes "$m" >/dev/null 2>&1; done
  [ -n "$standIn" ] &&
    OCXWRAP_STANDIN_TLB=$standIn wine ./ocxwrap.com unregister --yes tlbserver.dll >/dev/null 2>&1
  wineserver -k 2>/dev/null
  ocx_stop_xvfb
}
trap cleanup EXIT
package=$(winepath -w "$scratch/out.opk" 2>/dev/null)
memory=$(winepath -w "$scratch/memory.log" 2>/dev/null)

# record NAME SUBJECT: wrap SUBJECT into NAME.opk, then check it.
record() {
  local name=$1 subject=$2
  rm -f "$scratch/out.opk" "$scratch/memory.log" "$scratch/memory.log.bak"
  wine ./ocxwrap.com wrap "$subject" -o "$package" --memory "$memory" </dev/null \
    >"$out/$name.wrap.txt" 2>&1
  echo "exit $?" >>"$out/$name.wrap.txt"
  if [ -f "$scratch/out.opk" ]; then
    cp "$scratch/out.opk" "$out/$name.opk"
    wine ./ocxwrap.com check "$package" </dev/null >"$out/$name.check.txt" 2>&1
    echo "exit $?" >>"$out/$name.check.txt"
  fi
}

wine ./ocxwrap.com list </dev/null 2>/dev/null | tr -d '\r' >"$out/list.txt"
while IFS=$'\t' LC_ALL=C read -r clsid _rest; do
  [ -n "$clsid" ] && record "class-$clsid" "$clsid"
done <"$out/list.txt"
for file in *.ocx *.dll; do
  [ -f "$file" ] && record "file-$file" "$file"
done
# The scratch folder's and the build's file names in the console texts:
# the same for both builds once each is written as one word.
escape() { printf '%s' "$1" | sed 's/[\\&|.]/\\&/g'; }
where=$(winepath -w "$bin" 2>/dev/null)
sed -i "s|$(escape "$package")|OUT.opk|g; s|$(escape "$memory")|MEMORY.log|g; s|$(escape "$where")|BIN|g" \
  "$out"/*.txt
echo "recorded $(find "$out" -name '*.opk' | wc -l) packages in $out" >&2
