#!/usr/bin/env bash
# Screenshots of the real program on a virtual screen scaled as a high-resolution desktop scales
# it (QT_SCALE_FACTOR), with openbox: the species list with a species unfolded and a recording's
# details open, a playing sound bar, the localities map, a photograph, fitted and at 100 %, and
# the main window narrowed.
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

# A point of the main window at scale 1, where it lies at this scale.
scaled() {
  awk -v v="$1" -v s="$scale" 'BEGIN { printf "%d", v * s }'
}

"$build/tools/make-demo-disc" --edition 101 --code -18345 --out "$work/disc" >/dev/null
copy_program
start_virtual_screen
start_window_manager
export QT_SCALE_FACTOR="$scale"
start_program
main_window="$(wait_for_main_window)"
sleep 2
close_introduction
# The first family and its first species unfolded, and the first recording's button clicked.
keys "$main_window" Return Down Return
xdotool mousemove --window "$main_window" "$(scaled 200)" "$(scaled 192)" click 1
sleep 2
shoot "playing-$scale" "$main_window"
# Down over the recording's sound bar to its quality letter, and its details open.
keys "$main_window" Down Down Return
shoot "list-$scale" "$main_window"
keys "$main_window" alt+v s
sleep 2
shoot "localities-map-$scale" "$(largest_window)"
keys "$(largest_window)" Escape
keys "$main_window" ctrl+p
picture_window="$(find_window $'\u00A9')"
sleep 1
shoot "photo-$scale" "$picture_window"
# Enlarged until the size shows 100 %: the snap stops there.
keys "$picture_window" plus plus plus plus plus plus
shoot "photo-enlarged-$scale" "$picture_window"
keys "$picture_window" Escape
# The main window narrowed: the status bar's first panel shortens its text within its room.
xdotool windowsize --sync "$main_window" "$(scaled 300)" "$(scaled 500)"
sleep 1
shoot "narrow-$scale" "$main_window"
if [ -s "$work/messages.jsonl" ]; then
  cp "$work/messages.jsonl" "$out/messages-$scale.jsonl"
  echo "$check_name: the program showed messages: $out/messages-$scale.jsonl"
fi
