#!/usr/bin/env bash
# Screenshots of the introduction, the About window and the panels that explain the threat
# categories and describe an audio CD, in the real program on a virtual screen: a demo
# collection is made, the introduction is shot and closed, Help > About is opened and shot with
# a person's panel, and the list's first audio CD and threat statuses are clicked.
#
#   scripts/intro-screenshots.sh [BUILD_DIR] [EDITION]
#
# The pictures go to BUILD_DIR/intro-screenshots/. Needs Xvfb, xdotool and ImageMagick
# (installed by scripts/setup-debian.sh); builds nothing.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
edition="${2:-101}"
out="$build/intro-screenshots"
source "$root/scripts/virtual-screen.sh"
mkdir -p "$out"

start_program_on_demo "$edition"

sleep 3
shoot 1-introduction
close_introduction
main_window="$(largest_window)"
keys "$main_window" alt+h a
sleep 1
shoot 2-about
# A recordist's name opens the person panel just below it.
read -r person_x person_y < <(link_rows 2-about 6 | head -n1)
xdotool mousemove --sync "$person_x" "$person_y" click 1
sleep 0.8
shoot 2-about-person
keys "$(find_window "About")" Escape
# The first family and its species unfolded: threat statuses and texts with links show.
keys "$main_window" Return Down Return Down Return
shoot 3-list
# The first underlined item is the recording's audio CD, the second the next species' threat
# status.
mapfile -t links < <(link_rows 3-list 6)
read -r cd_x cd_y <<<"${links[0]}"
xdotool mousemove --sync "$cd_x" "$cd_y" click 1
sleep 0.8
shoot 4-audio-cd
xdotool mousemove --sync 1000 700 click 1
sleep 0.5
read -r threat_x threat_y <<<"${links[1]}"
xdotool mousemove --sync "$threat_x" "$threat_y" click 1
sleep 0.8
shoot 5-threat-explanation
# Near the window's right edge the panel moves left to stay inside.
read -r threat_x threat_y <<<"${links[3]:-${links[1]}}"
xdotool mousemove --sync 1000 700 click 1
sleep 0.5
xdotool mousemove --sync "$threat_x" "$threat_y" click 1
sleep 0.8
shoot 6-threat-explanation-right
if [ -s "$work/messages.jsonl" ]; then
  echo "intro-screenshots: the program said something:" >&2
  cat "$work/messages.jsonl" >&2
fi
