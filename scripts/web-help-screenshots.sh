#!/usr/bin/env bash
# Shows the help in the program's own browser window on a virtual screen and takes pictures of
# it: the table of contents, a page opened by a link, and the audio-CD page.
#
#   scripts/web-help-screenshots.sh [BUILD_DIR] [OUTPUT_DIR]
#
# BUILD_DIR (default build/) must hold a built src/app/velmora and tools/make-demo-disc.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
out="${2:-$build/web-help-screenshots}"
source "$root/scripts/virtual-screen.sh"
mkdir -p "$out"

"$build/tools/make-demo-disc" --edition 112 --families 3 --out "$work/disc" >/dev/null
copy_program
cp -r "$root/help" "$work/program/help"
printf '[GENERAL]\r\nUse Integrated Web Browser=Yes\r\nUse Only One Web Browser Window=Yes\r\n' \
  >"$work/program/Velmora.ini"
export HOME="$work/home"
unset XDG_CONFIG_HOME
start_virtual_screen

start_program
sleep 6
close_introduction
main_window="$(largest_window)"
xdotool windowfocus --sync "$main_window" key --clearmodifiers --delay 300 alt+h h
sleep 6
shoot 0-screen-with-help
# With no window manager the browser window opens at the top left corner of the screen.
browser="$(find_window "URL: ")"
shoot 1-help-contents "$browser"
xdotool mousemove 91 251 click 1
sleep 4
shoot 2-help-play-lists "$browser"
xdotool mousemove 40 24 click 1
sleep 3
xdotool mousemove 97 360 click 1
sleep 4
shoot 3-help-audio-cds "$browser"
echo "web-help-screenshots: pictures in $out"
