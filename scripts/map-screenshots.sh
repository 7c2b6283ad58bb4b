#!/usr/bin/env bash
# Screenshots of the map windows in the real program on a virtual screen: a species'
# distribution map (Ctrl+M on the species), the map of a recording's locality (Ctrl+M on the
# recording), and the localities map of "Site descriptions etc." with the tooltip of a marker.
#
#   scripts/map-screenshots.sh [BUILD_DIR] [EDITION]
#
# The pictures go to BUILD_DIR/map-screenshots/. Needs Xvfb, xdotool and ImageMagick (installed
# by scripts/setup-debian.sh); builds nothing.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
edition="${2:-101}"
out="$build/map-screenshots"
source "$root/scripts/virtual-screen.sh"
mkdir -p "$out"

start_program_on_demo "$edition"

# The program's visible windows other than the main window; the map windows are closed with
# Escape before the next one opens, so there is at most one.
other_window() {
  xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | grep -vx "$main_window" | tail -n1
}

main_window="$(main_window_past_introduction)"
# The first family unfolded, its first species unfolded, and its distribution map opened.
keys "$main_window" Return Down Return ctrl+m
sleep 1
shoot "1-distribution-map-$edition"
keys "$(other_window)" Escape
# Down to the first recording: its locality's map.
keys "$main_window" Down Down ctrl+m
sleep 1
shoot "2-locality-map-$edition"
keys "$(other_window)" Escape
# The described sites; the mouse rests on the first red marker for its tooltip.
keys "$main_window" alt+v s
sleep 2
shoot "3-localities-map-$edition"
read -r marker_x marker_y < <(colour_pixels "3-localities-map-$edition" '#FF0000' | head -n1)
if [ -n "${marker_x:-}" ]; then
  xdotool mousemove --sync "$((marker_x + 2))" "$((marker_y + 2))"
  sleep 2
  shoot "4-localities-tooltip-$edition"
fi
if [ -s "$work/messages.jsonl" ]; then
  cp "$work/messages.jsonl" "$out/messages.jsonl"
  echo "map-screenshots: the program showed messages: $out/messages.jsonl"
fi
