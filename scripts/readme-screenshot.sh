#!/usr/bin/env bash
# Takes the README's picture of the main window: the demo collection on a virtual screen, its
# first family and first species unfolded with the keys and that species' first recording
# playing.
#
#   scripts/readme-screenshot.sh [BUILD_DIR] [OUTPUT]   (default OUTPUT: docs/main-window.png)
#
# Needs a build, Xvfb, xdotool and ImageMagick's import (scripts/setup-debian.sh installs them).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
output="${2:-$root/docs/main-window.png}"
source "$root/scripts/virtual-screen.sh"

"$build/tools/make-demo-disc" --edition 101 --code -18345 --out "$work/disc" >/dev/null
copy_program
start_virtual_screen
export SDL_AUDIODRIVER=dummy
start_program
sleep 4
close_introduction
window="$(largest_window)"
xdotool windowmove --sync "$window" 0 0 windowsize --sync "$window" 1000 720
sleep 2
play_first_recording "$window"
sleep 1.5
import -window "$window" "$output"
if [ -s "$work/messages.jsonl" ]; then
  echo "readme-screenshot: the program said:" >&2
  cat "$work/messages.jsonl" >&2
  exit 1
fi
echo "readme-screenshot: $output"
