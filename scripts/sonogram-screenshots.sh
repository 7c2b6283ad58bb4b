#!/usr/bin/env bash
# Screenshots of the sonogram strips in the species list and of the sonogram window at two zooms
# with a selection and looping it slowed down, in the real program on a virtual screen: a demo collection is made, the first
# family and species are unfolded, and the first recording's window is opened with Shift+S on its
# sound bar.
#
#   scripts/sonogram-screenshots.sh [BUILD_DIR]
#
# The pictures go to BUILD_DIR/sonogram-screenshots/. Needs Xvfb, xdotool and ImageMagick's
# import (installed by scripts/setup-debian.sh); builds nothing.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
out="$build/sonogram-screenshots"
source "$root/scripts/virtual-screen.sh"
mkdir -p "$out"

start_program_on_demo

main_window="$(main_window_past_introduction)"
# The first family unfolded, its first species unfolded: its recordings show their strips.
keys "$main_window" Return Down Return
sleep 3
shoot 1-list-strips
# Down to the first sound bar, and its sonogram window.
keys "$main_window" Down shift+s
sleep 2
sonogram_window="$(find_window Sonogram)"
sleep 1.5
# A drag over the middle of the sonogram selects a stretch.
eval "$(xdotool getwindowgeometry --shell "$sonogram_window")"
xdotool mousemove --sync $((X + 350)) $((Y + 200)) mousedown 1 mousemove --sync $((X + 600)) $((Y + 210)) mouseup 1
sleep 0.5
shoot 2-window-fitted
keys "$sonogram_window" plus plus plus
sleep 0.5
shoot 3-window-zoomed
# Back to the whole recording, L loops the selection at a quarter of the speed: its own shade.
keys "$sonogram_window" minus minus minus comma comma l
sleep 1.5
shoot 4-window-looping
if [ -s "$work/messages.jsonl" ]; then
  cp "$work/messages.jsonl" "$out/messages.jsonl"
  echo "sonogram-screenshots: the program showed messages: $out/messages.jsonl"
fi
