#!/usr/bin/env bash
# Screenshots of the main window in the desktop's high-contrast palettes (light on dark, then
# dark on light), under openbox: the first species unfolded with its sound bars, the details of
# its first recording open and a recordist's person panel shown, in the real program set in the
# palette by tests/palettes/program_in_palette.cpp (the build's tests/velmora-in-palette).
#
#   scripts/high-contrast-screenshots.sh [BUILD_DIR]
#
# The pictures go to BUILD_DIR/high-contrast-screenshots/. Needs Xvfb, openbox, xdotool and
# ImageMagick's import (installed by scripts/setup-debian.sh); builds nothing.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
out="$build/high-contrast-screenshots"
export VELMORA_WINDOW_MANAGER=openbox
source "$root/scripts/virtual-screen.sh"
need_tools_and_build Xvfb openbox xdotool import
[ -x "$build/tests/velmora-in-palette" ] ||
  { echo "$check_name: $build/tests/velmora-in-palette is missing; build it first" >&2; exit 1; }
mkdir -p "$out"

"$build/tools/make-demo-disc" --edition 101 --families 2 --out "$work/disc" >/dev/null
copy_program
cp "$build/tests/velmora-in-palette" "$work/program/velmora"
start_virtual_screen

for palette in light-on-dark dark-on-light; do
  export VELMORA_CHECK_PALETTE="$palette"
  start_program
  main_window="$(main_window_past_introduction)"
  # The first family and its first species unfolded; the recording's details open.
  keys "$main_window" Return Down Return
  keys "$main_window" Down Down Return
  shoot "$palette-1-list"
  # The recordist's name is the second underlined item from the top: a click just above its
  # underline opens the person panel.
  if read -r link_x link_y < <(link_rows "$palette-1-list" 15 | sed -n 2p); then
    xdotool mousemove --sync "$link_x" "$link_y" click 1
    sleep 0.8
  fi
  shoot "$palette-2-person"
  stop_program
done
if [ -s "$work/messages.jsonl" ]; then
  cp "$work/messages.jsonl" "$out/messages.jsonl"
  echo "$check_name: the program showed messages: $out/messages.jsonl"
fi
