#!/usr/bin/env bash
# Screenshots of the real program on a virtual screen scaled as a high-resolution desktop scales
# it (QT_SCALE_FACTOR), with openbox: the introduction, the species list with a species unfolded
# and a recording's details open, a playing sound bar, the species' distribution map, the
# localities map, a photograph, fitted and at 100 %, the options, the play lists, About, and the
# main window narrowed. Each window is shot alone, and the screen where windows lie over others.
#
#   scripts/scale-screenshots.sh [BUILD_DIR] [SCALE...]
#
# The scales default to 1, 1.5 and 2; the pictures go to BUILD_DIR/scale-screenshots/, named
# after what they show and the scale. Needs Xvfb, openbox, xdotool and ImageMagick (installed by
# scripts/setup-debian.sh); builds nothing.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
scales=("${@:2}")
[ "${#scales[@]}" -gt 0 ] || scales=(1 1.5 2)
if [ "${#scales[@]}" -gt 1 ]; then
  for scale in "${scales[@]}"; do bash "$0" "$build" "$scale"; done
  exit 0
fi
scale="${scales[0]}"
out="$build/scale-screenshots"
source "$root/scripts/virtual-screen.sh"
mkdir -p "$out"

# The program's visible window other than the main window that opened last: the windows are
# closed before the next one opens.
other_window() {
  xdotool search --all --onlyvisible --pid "$app_pid" 2>/dev/null | grep -vx "$main_window" | tail -n1
}

# A point of the main window at scale 1, where it lies at this scale.
scaled() {
  awk -v v="$1" -v s="$scale" 'BEGIN { printf "%d", v * s }'
}

"$build/tools/make-demo-disc" --edition 101 --code -18345 --out "$work/disc" >/dev/null
copy_program
# A screen scaled by two has twice a laptop screen's pixels each way; at 1.5 the laptop's own
# screen shows what a scaled small screen cuts.
if [ "$scale" = 2 ]; then export VELMORA_SCREEN_SIZE=2560x1800; fi
start_virtual_screen
start_window_manager
export QT_SCALE_FACTOR="$scale"
start_program
main_window="$(wait_for_main_window)"
sleep 2
shoot "introduction-$scale"
close_introduction
# The first family and its first species unfolded, and the first recording's button clicked.
keys "$main_window" Return Down Return
xdotool mousemove --window "$main_window" "$(scaled 200)" "$(scaled 192)" click 1
sleep 2
shoot "playing-$scale" "$main_window"
# Down over the recording's sound bar to its quality letter, and its details open.
keys "$main_window" Down Down Return
shoot "list-$scale" "$main_window"
shoot "list-screen-$scale"
# The species' distribution map, on the species' line.
keys "$main_window" Up Up ctrl+m
sleep 1
shoot "distribution-map-$scale" "$(other_window)"
keys "$(other_window)" Escape
keys "$main_window" alt+v s
sleep 2
shoot "localities-map-$scale" "$(other_window)"
shoot "localities-map-screen-$scale"
keys "$(other_window)" Escape
keys "$main_window" ctrl+p
picture_window="$(find_window $'\u00A9')"
sleep 1
shoot "photo-$scale" "$picture_window"
# Enlarged until the size shows 100 %: the snap stops there.
keys "$picture_window" plus plus plus plus plus plus
shoot "photo-enlarged-$scale" "$picture_window"
keys "$picture_window" Escape
keys "$main_window" alt+o o
sleep 1
shoot "options-$scale" "$(other_window)"
keys "$(other_window)" Escape
keys "$main_window" alt+f p
sleep 1
shoot "play-lists-$scale" "$(other_window)"
keys "$(other_window)" Escape
keys "$main_window" alt+h a
sleep 1
shoot "about-$scale" "$(other_window)"
keys "$(other_window)" Escape
# The main window narrowed: the status bar's first panel shortens its text within its room.
xdotool windowsize --sync "$main_window" "$(scaled 300)" "$(scaled 500)"
sleep 1
shoot "narrow-$scale" "$main_window"
if [ -s "$work/messages.jsonl" ]; then
  cp "$work/messages.jsonl" "$out/messages-$scale.jsonl"
  echo "$check_name: the program showed messages: $out/messages-$scale.jsonl"
fi
