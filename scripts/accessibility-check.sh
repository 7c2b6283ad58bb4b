#!/usr/bin/env bash
# The program as a screen reader sees it over AT-SPI: on a session bus of its own with the
# accessibility bus, on a virtual screen, the program is started on a demo collection with
# accessibility on, and scripts/accessibility-walker.py checks that
#   - the program appears on the bus within 5 seconds,
#   - the species list is a tree of as many rows as the collection has families,
#   - Return Down Return unfolds the first family and its first species (expanded, current),
#   - the play action of the first recording row makes sound (SDL's disk driver),
#   - with the play list window (opened at start), a picture window (Ctrl+P), a map window
#     (Ctrl+M) and the options dialog (Alt+O O) open beside the main window, no control (button,
#     slider, scroll bar, check box, text field, spin or combo box, list, table, page tab) in
#     any of them, on any page of the dialog, is without a name (the count per window is shown);
#   - the same for the options dialog of an edition with the Areas page.
# Before that, the list's recorded-event tests run on the same bus.
#
#   scripts/accessibility-check.sh [BUILD_DIR]
#
# Ends with 77 (skipped) when python3-pyatspi, dbus-run-session or the bus launcher is missing.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
launcher=/usr/libexec/at-spi-bus-launcher
# Debian's own Python, which python3-pyatspi is installed for.
python=/usr/bin/python3
"$python" -c 'import pyatspi' 2>/dev/null || { echo "accessibility-check: python3-pyatspi is missing; skipped"; exit 77; }
for tool in dbus-run-session Xvfb xdotool "$launcher"; do
  command -v "$tool" >/dev/null || { echo "accessibility-check: $tool is missing; skipped"; exit 77; }
done
if [ -z "${VELMORA_ACCESSIBILITY_BUS:-}" ]; then
  VELMORA_ACCESSIBILITY_BUS=1 exec dbus-run-session -- bash "$0" "$build"
fi

source "$root/scripts/virtual-screen.sh"
fail() { echo "accessibility-check: $*" >&2; exit 1; }
# AT-SPI's client library now and then fails to reach the accessibility bus at its start and
# aborts (SIGTRAP) before the walker has done anything; such a walker is started again.
walker() {
  local attempt status
  for attempt in 1 2 3; do
    status=0
    "$python" "$root/scripts/accessibility-walker.py" "$@" || status=$?
    [ "$status" -eq 133 ] || return "$status"
    echo "accessibility-check: the walker did not reach the bus; again" >&2
    sleep 1
  done
  return "$status"
}
families=3

# The accessibility bus's socket goes into a runtime folder of this run's own, so that no other
# session of this user takes its place.
mkdir -m 700 "$work/bus-runtime"
XDG_RUNTIME_DIR="$work/bus-runtime" "$launcher" --launch-immediately >"$work/bus.log" 2>&1 </dev/null &
launcher_pid=$!
trap 'kill "$launcher_pid" 2>/dev/null || true; clean_up' EXIT
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0
"$build/tools/make-demo-disc" --edition 112 --families "$families" --out "$work/disc" \
  --play-list "$work/disc/three.pl" >/dev/null
copy_program
printf '[PLAYLISTS]\r\nOpen at Startup=Yes\r\nCurrent=%s\r\n' "$work/disc/three.pl" >"$work/program/Velmora.ini"
start_virtual_screen

"$build/tests/list_tests" --gtest_filter='ListAccessibility*' >"$work/list_tests.log" 2>&1 ||
  { cat "$work/list_tests.log" >&2; fail "the list's accessibility tests failed"; }
grep -q SKIPPED "$work/list_tests.log" && fail "the recorded-event tests found no bus"

start_program
walker find 5 || fail "$(cat "$work/program.log")"
close_introduction
sleep 2
main_window="$(largest_window)"

walker list "$families" || fail "the list's rows are not the families"
xdotool windowfocus --sync "$main_window"
sleep 1
xdotool key --clearmodifiers --delay 400 Return Down Return
sleep 2
walker unfolded || fail "the keys did not unfold the family and its species"
walker play
sleep 3
loud="$(loud_bytes "$work/sound.raw")"
[ "$loud" -gt 1000 ] || fail "the play action made no sound ($loud bytes not silent)"
walker show >"$work/tree.txt"
head -60 "$work/tree.txt"
# The species' row is current again: its pictures and its map open over the main window, then
# the options dialog over all three.
xdotool windowfocus --sync "$main_window"
xdotool key --clearmodifiers --delay 300 Home Down ctrl+p
sleep 2
xdotool windowfocus --sync "$main_window"
xdotool key --clearmodifiers ctrl+m
sleep 2
xdotool windowfocus --sync "$main_window"
xdotool key --clearmodifiers --delay 400 alt+o o
sleep 2
walker windows 5 || fail "controls without a name (or a window missing), listed above"
stop_program

# The Areas page shows only in the editions of the area schemes.
rm -rf "$work/disc" "$work/program"
"$build/tools/make-demo-disc" --edition 101 --families 2 --out "$work/disc" >/dev/null
copy_program
start_program
walker find 5 || fail "$(cat "$work/program.log")"
close_introduction
sleep 2
xdotool windowfocus --sync "$(largest_window)"
xdotool key --clearmodifiers --delay 400 alt+o o
sleep 2
walker windows 3 || fail "controls without a name on the Areas page, listed above"
echo "accessibility-check: passed"
