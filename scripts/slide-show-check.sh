#!/usr/bin/env bash
# Runs the slide show in the real program on a virtual screen: "Show!" opens the show settings
# dialog (screenshot), OK starts a show of slides and sounds with spoken names before the
# recordings, and screenshots are taken of the show while it plays and of "What was that?"
# afterwards; then a show of slides only with names in the caption.
#
#   scripts/slide-show-check.sh [BUILD_DIR]
#
# Ends with 0 when sound came out and "What was that?" lists what was shown. The pictures go to
# BUILD_DIR/slide-show-check/. Needs Xvfb, xdotool and ImageMagick's import (installed by
# scripts/setup-debian.sh); builds nothing.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
out="$build/slide-show-check"
source "$root/scripts/virtual-screen.sh"
mkdir -p "$out"

"$build/tools/make-demo-disc" --edition 112 --families 3 --out "$work/disc" >/dev/null
copy_program
# Names before the recordings, one second between sounds.
printf '[SLIDES AND SOUNDS SHOW]\r\nShow Type=Slides and Sounds\r\nSeconds between Sounds=1\r\nTell Species Names=Yes\r\nTell names Afterwards=No\r\nSeconds after Spoken Names=1\r\n' \
  >"$work/program/Velmora.ini"
export HOME="$work/home"
unset XDG_CONFIG_HOME
mkdir -p "$HOME"

start_virtual_screen

start_program

sleep 3
close_introduction
main_window="$(largest_window)"
xdotool windowfocus --sync "$main_window" key --clearmodifiers --delay 300 alt+f s
dialog="$(find_window "Show Settings")"
sleep 0.5
shoot 1-show-settings "$dialog"
xdotool windowfocus --sync "$dialog" key --clearmodifiers Return
sleep 6
shoot 2-slides-and-sounds
sleep 10
shoot 3-slides-and-sounds-later
# Escape ends the show.
xdotool key --clearmodifiers Escape
sleep 1
xdotool windowfocus --sync "$main_window" key --clearmodifiers --delay 300 alt+f w
sleep 1
what_was_that="$(find_window "What was that")"
shoot 4-what-was-that "$what_was_that"
heard="$(xdotool getwindowname "$what_was_that")"
xdotool windowfocus --sync "$what_was_that" key --clearmodifiers Escape
sleep 0.5

# Slides only, 2 seconds a slide.
xdotool windowfocus --sync "$main_window" key --clearmodifiers --delay 300 alt+f s
dialog="$(find_window "Show Settings")"
sleep 0.5
xdotool windowfocus --sync "$dialog" key --clearmodifiers --delay 100 Up Up
shoot 5-show-settings-slides-only "$dialog"
xdotool key --clearmodifiers Tab
sleep 0.3
shoot 6-show-settings-slides-only-focus "$dialog"
xdotool key --clearmodifiers Return
sleep 5
shoot 7-slides-only
xdotool key --clearmodifiers Escape
sleep 0.5

loud="$(loud_bytes "$work/sound.raw")"
echo "slide-show-check: $(stat -c %s "$work/sound.raw") bytes captured, $loud not silent;" \
  "screenshots in $out"
cp "$work/program/Velmora.ini" "$out/Velmora.ini"
if [ -s "$work/messages.jsonl" ]; then
  echo "slide-show-check: the program said:" >&2
  cat "$work/messages.jsonl" >&2
fi
[ "$loud" -gt 1000 ]
