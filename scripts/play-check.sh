#!/usr/bin/env bash
# Plays the first recording of the demo collection as a new user would and checks that sound
# came out: the program starts in a fresh demo collection with no settings file on a virtual
# screen, the first family and its first species are unfolded with the keys, the play button
# of the species' first recording is clicked, and SDL's disk driver captures what is played.
#
#   scripts/play-check.sh [BUILD_DIR]
#
# Ends with 0 when the program asked nothing and the captured sound is not silent. Needs Xvfb,
# xdotool and ImageMagick's import (scripts/setup-debian.sh installs them); builds nothing.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
source "$root/scripts/virtual-screen.sh"

"$build/tools/make-demo-disc" --edition 101 --code -18345 --out "$work/disc" >/dev/null
copy_program

start_virtual_screen

start_program
# The main window is the program's largest (the volume window is small).
window="$(wait_for_main_window)"
# The list is filled once the window is shown: give it time before the keys.
sleep 2
close_introduction
play_first_recording "$window"
sleep 3
import -window root "$build/play-check.png"

if [ -s "$work/messages.jsonl" ]; then
  echo "play-check: the program asked or said something:" >&2
  cat "$work/messages.jsonl" >&2
  exit 1
fi
loud="$(loud_bytes "$work/sound.raw")"
echo "play-check: $(stat -c %s "$work/sound.raw") bytes captured, $loud not silent;" \
  "screenshot $build/play-check.png"
[ "$loud" -gt 1000 ]
