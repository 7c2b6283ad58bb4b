#!/usr/bin/env bash
# Installs the program into an empty folder, checks what the installation holds with the
# desktop's validators, moves it elsewhere and starts the installed program on a fresh demo
# collection: it must start without a message, end cleanly, and have taken its text file from
# the installation beside it (nothing of the build or source tree is in its reach).
#
#   scripts/install-check.sh [BUILD_DIR [DATA_DIR]]
#
# DATA_DIR is the data folder the build was made for (the program's last resort for its text
# file); the ctest test passes it.
#
# Needs a build, desktop-file-validate and appstreamcli (scripts/setup-debian.sh installs them).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
compiled_data_dir="${2:-/usr/local/share/velmora}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
app_id=example.quenlow_sounds.Velmora
failures=0
fail() {
  echo "install-check: $*" >&2
  failures=$((failures + 1))
}

cmake --install "$build" --prefix "$work/installed" >"$work/install.log"
# A moved installation must work as well as one where it was put: the program finds its data
# from its own folder.
mv "$work/installed" "$work/moved"
prefix="$work/moved"

for file in bin/velmora share/velmora/Velmora.txt "share/applications/$app_id.desktop" \
  "share/metainfo/$app_id.metainfo.xml" share/man/man1/velmora.1; do
  [ -f "$prefix/$file" ] || fail "$file was not installed"
done
for text in "$root"/resources/Velmora*.txt; do
  cmp -s "$text" "$prefix/share/velmora/$(basename "$text")" ||
    fail "$(basename "$text") was not installed as it is"
done
if [ -d "$root/help" ]; then
  diff -r -x CMakeLists.txt "$root/help" "$prefix/share/velmora/help" >/dev/null || fail "the help pages differ"
fi
# Width and height from a PNG's header (the signature, then the IHDR chunk).
png_size() {
  [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || { echo "no PNG"; return; }
  od -An -j16 -N8 -tu1 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }'
}
for size in 16 24 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x$size/apps/$app_id.png"
  if [ ! -f "$icon" ]; then
    fail "no icon of size $size"
  elif [ "$(png_size "$icon")" != "$size $size" ]; then
    fail "$icon is not a $size x $size PNG: $(png_size "$icon")"
  fi
done
if readelf -d "$prefix/bin/velmora" | grep -E 'R(UN)?PATH' | grep -qF "$build"; then
  fail "the installed program still looks for libraries in the build tree"
fi

echo "install-check: desktop-file-validate:"
desktop-file-validate "$prefix/share/applications/$app_id.desktop" || fail "the desktop file is not valid"
echo "install-check: appstreamcli validate:"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$app_id.metainfo.xml" ||
  fail "the metainfo is not valid"
man_page="$prefix/share/man/man1/velmora.1"
if command -v man >/dev/null; then
  man_text="$(LC_ALL=C.UTF-8 MANWIDTH=200 man --warnings -l "$man_page" 2>"$work/man.log")" ||
    fail "the manual page does not format: $(cat "$work/man.log")"
  [ ! -s "$work/man.log" ] || fail "the manual page has warnings: $(cat "$work/man.log")"
  for option in --messages --answers --quit-after-start; do
    grep -qF -- "$option" <<<"$man_text" || fail "the manual page does not describe $option"
  done
else
  echo "install-check: man is not installed; the manual page was not formatted"
fi

# The program on a fresh demo collection, started in the collection's folder with a home, a
# configuration folder and a runtime folder of its own.
"$build/tools/make-demo-disc" --edition 101 --code -18345 --families 3 --out "$work/disc" >/dev/null
mkdir -p "$work/home" "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
run_installed() {
  (cd "$work/disc" && HOME="$work/home" XDG_CONFIG_HOME="$work/config" \
    XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy \
    timeout 60 "$prefix/bin/velmora" --messages "$1" --quit-after-start)
}
status=0
run_installed "$work/messages.jsonl" >"$work/program.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the installed program ended with $status: $(cat "$work/program.log")"
if [ -s "$work/messages.jsonl" ]; then
  fail "the installed program said: $(cat "$work/messages.jsonl")"
fi
[ -f "$prefix/bin/Velmora.ini" ] || fail "the settings were not written beside the program"

# Without the installed text file the program must not find one elsewhere: the file it used
# was the installation's. (A text file installed on this machine would be found instead.)
rm "$prefix/share/velmora/Velmora.txt"
if [ -e "$compiled_data_dir/Velmora.txt" ]; then
  echo "install-check: $compiled_data_dir holds a text file; the moved copy's own is not told apart"
else
  status=0
  run_installed "$work/messages-without-text.jsonl" >>"$work/program.log" 2>&1 || status=$?
  [ "$status" -eq 1 ] || fail "without its text file the program ended with $status, not 1"
  grep -q 'Velmora.txt' "$work/messages-without-text.jsonl" 2>/dev/null ||
    fail "without its text file the program did not say so"
fi

if [ "$failures" -gt 0 ]; then
  echo "install-check: $failures failures" >&2
  exit 1
fi
echo "install-check: installed into an empty folder, validated, moved, and started cleanly"
