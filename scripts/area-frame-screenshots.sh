#!/usr/bin/env bash
# Screenshots of the options dialog's Areas page, the map whose areas the user clicks, on a
# virtual screen scaled as a high-resolution desktop scales it (QT_SCALE_FACTOR), with openbox,
# for a Westrel edition (101) and an Eastrel one (106).
#
#   scripts/area-frame-screenshots.sh [BUILD_DIR] [SCALE...]
#
# The scales default to 1, 1.5 and 2; the pictures go to BUILD_DIR/area-frame-screenshots/,
# named after the edition and the scale. Needs Xvfb, openbox, xdotool and ImageMagick (installed
# by scripts/setup-debian.sh); builds nothing.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
scales=("${@:2}")
[ "${#scales[@]}" -gt 0 ] || scales=(1 1.5 2)
if [ -z "${AREA_FRAME_EDITION:-}" ]; then
  for edition in 101 106; do
    for scale in "${scales[@]}"; do AREA_FRAME_EDITION="$edition" bash "$0" "$build" "$scale"; done
  done
  exit 0
fi
scale="${scales[0]}"
edition="$AREA_FRAME_EDITION"
out="$build/area-frame-screenshots"
source "$root/scripts/virtual-screen.sh"
need_tools_and_build Xvfb openbox xdotool import
mkdir -p "$out"

"$build/tools/make-demo-disc" --edition "$edition" --families 2 --out "$work/disc" >/dev/null
copy_program
start_virtual_screen
start_window_manager
export QT_SCALE_FACTOR="$scale"
start_program
main_window="$(wait_for_main_window)"
sleep 2
close_introduction
# Options is Alt+O and its first item; the Areas page is the next page.
keys "$main_window" alt+o o
sleep 2
# The options dialog: the largest of the program's windows but the main window.
options="$(windows_by_size | awk -v main="$main_window" '$2 != main { print $2; exit }')"
keys "$options" ctrl+Tab
sleep 1
shoot "areas-$edition-$scale" "$options"
if [ -s "$work/messages.jsonl" ]; then
  cp "$work/messages.jsonl" "$out/messages-$edition-$scale.jsonl"
  echo "$check_name: the program showed messages: $out/messages-$edition-$scale.jsonl"
fi
