#!/usr/bin/env bash
# Plays the first recording of the demo collection slowed down, as a user would: the first
# family and species unfolded with the keys, the play button clicked, then "," twice (a quarter
# of the speed) and "K" (the pitch kept) on the focused bar, "[" and "]" for a loop; the bar's
# menu is opened with its speed submenu. Leaves screenshots in BUILD_DIR/slow-down-check/ and
# checks that the captured sound is not silent and that the program asked nothing.
#
#   scripts/slow-down-check.sh [BUILD_DIR]
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
source "$root/scripts/virtual-screen.sh"
out="$build/slow-down-check"
mkdir -p "$out"

"$build/tools/make-demo-disc" --edition 101 --code -18345 --out "$work/disc" >/dev/null
copy_program

start_virtual_screen

start_program
window="$(wait_for_main_window)"
sleep 2
close_introduction
play_first_recording "$window"
sleep 1
keys "$window" comma
shoot half-speed "$window"
keys "$window" comma k
shoot quarter-speed "$window"
keys "$window" bracketleft
sleep 1.5
keys "$window" bracketright
sleep 2
shoot looping "$window"
xdotool mousemove --window "$window" 200 192 click 3
sleep 1
shoot menu
xdotool key --clearmodifiers Escape Escape

if [ -s "$work/messages.jsonl" ]; then
  echo "$check_name: the program asked or said something:" >&2
  cat "$work/messages.jsonl" >&2
  exit 1
fi
loud="$(loud_bytes "$work/sound.raw")"
echo "$check_name: $(stat -c %s "$work/sound.raw") bytes captured, $loud not silent"
[ "$loud" -gt 1000 ]
