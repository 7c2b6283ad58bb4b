#!/usr/bin/env bash
# Takes screenshots of the real program's species list on a virtual screen, driven by the keys
# alone: the list folded, a family unfolded, and a species unfolded with the details of its
# first recording open, and then that list in a narrow window, at the text sizes 11, 15 and 22.
#
#   scripts/screenshots.sh [BUILD_DIR] [OUTPUT_DIR]
#
# BUILD_DIR (default build/) must hold a built src/app/velmora and tools/make-demo-disc; this
# script builds nothing. The pictures go to OUTPUT_DIR (default BUILD_DIR/screenshots) as
# size<N>-1-folded.png, size<N>-2-family.png, size<N>-3-species.png and size<N>-4-narrow.png.
# Needs Xvfb, xdotool and ImageMagick's import (scripts/setup-debian.sh installs them).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
[ -d "${1:-$root/build}" ] || { echo "screenshots: no build folder ${1:-$root/build}" >&2; exit 1; }
build="$(cd "${1:-$root/build}" && pwd)"
out="${2:-$build/screenshots}"
sizes=(11 15 22)
source "$root/scripts/virtual-screen.sh"
# An interrupted run ends as a failed one.
trap 'exit 1' INT TERM
need_tools_and_build Xvfb xdotool import
mkdir -p "$out"

"$build/tools/make-demo-disc" --edition 101 --code -18345 --out "$work/disc" >/dev/null
start_virtual_screen
# Nothing is played here.
export SDL_AUDIODRIVER=dummy

for size in "${sizes[@]}"; do
  # Each size gets its own program folder, so that its settings file is private to the run.
  folder="$work/program-$size"
  mkdir "$folder"
  cp "$build/src/app/velmora" "$root/resources/Velmora.txt" "$folder/"
  printf '[GENERAL]\r\nText Size=%s\r\n' "$size" >"$folder/Velmora.ini"

  (cd "$work/disc" && exec "$folder/velmora" --messages "$work/messages-$size.jsonl") \
    >"$work/program-$size.log" 2>&1 &
  app_pid=$!
  window="$(wait_for_main_window)"
  close_introduction
  # No window manager: give the window the keyboard directly.
  xdotool windowfocus --sync "$window"
  sleep 1

  shoot "size$size-1-folded"
  # The first family is current: unfold it.
  keys "$window" Return
  shoot "size$size-2-family"
  # Down to its first species and unfold it; down over the recording's sound bar to its
  # quality letter and open the recording's details.
  keys "$window" Down Return Down Down Return
  shoot "size$size-3-species"
  # The same list in a narrow window: its texts wrap to the new width.
  xdotool windowsize --sync "$window" 420 650
  shoot "size$size-4-narrow"

  stop_program
  if [ -s "$work/messages-$size.jsonl" ]; then
    cp "$work/messages-$size.jsonl" "$out/size$size-messages.jsonl"
    echo "screenshots: the program showed messages: $out/size$size-messages.jsonl"
  fi
done
