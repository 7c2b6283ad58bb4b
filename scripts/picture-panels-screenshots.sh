#!/usr/bin/env bash
# Screenshots of the species list with the person panel of a recordist, and of the big picture
# window with its information panel and with its photographer panel, in the real program on a
# virtual screen: a demo collection with its photographs is made, a recording's details are
# opened with the keys and its recordist clicked, the first species' pictures are opened from the
# list with Ctrl+P, and Ctrl+I and Ctrl+C open the panels.
#
#   scripts/picture-panels-screenshots.sh [BUILD_DIR]
#
# The pictures go to BUILD_DIR/picture-panels/. Needs Xvfb, xdotool and ImageMagick's import
# (installed by scripts/setup-debian.sh); builds nothing.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
out="$build/picture-panels"
source "$root/scripts/virtual-screen.sh"
mkdir -p "$out"

start_program_on_demo

main_window="$(main_window_past_introduction)"
# The first family unfolded, its first species unfolded: the species' text names a person.
keys "$main_window" Return Down Return
# Down over the recording's sound bar to its quality letter, and its details open.
keys "$main_window" Down Down Return
shoot 1-list
# The recordist's name is the second underlined item from the top (after the audio CD): a click
# just above its underline opens the person panel.
read -r link_x link_y < <(link_rows 1-list 15 | sed -n 2p)
xdotool mousemove --sync "$link_x" "$link_y" click 1
sleep 0.8
shoot 2-list-person
keys "$main_window" Escape
# The species' pictures (Ctrl+P): the window's title ends with the photographer after the copyright sign.
keys "$main_window" ctrl+p
picture_window="$(find_window $'\u00A9')"
# The window covers the work area by itself, also without a window manager that maximizes it.
sleep 1
keys "$picture_window" ctrl+i
shoot 3-picture-information
keys "$picture_window" Escape ctrl+c
shoot 4-picture-photographer
keys "$picture_window" Escape
# Enlarged twice with "+", then scrolled with the arrow keys.
keys "$picture_window" plus plus Right Down
shoot 5-picture-enlarged
keys "$picture_window" Escape
if [ -s "$work/messages.jsonl" ]; then
  cp "$work/messages.jsonl" "$out/messages.jsonl"
  echo "picture-panels-screenshots: the program showed messages: $out/messages.jsonl"
fi
