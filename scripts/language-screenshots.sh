#!/usr/bin/env bash
# Starts the real program on the demo collection of a Spanish, a Dutch and a Portuguese edition,
# with every language's text file beside it and no text file named in its settings, and takes
# screenshots of the main window, its File and Help menus and the options dialog in each
# language. Fails when the program shows a message or ends early.
#
#   scripts/language-screenshots.sh [BUILD_DIR] [OUTPUT_DIR]
#
# BUILD_DIR (default build/) must hold a built src/app/velmora and tools/make-demo-disc. The
# pictures go to OUTPUT_DIR (default BUILD_DIR/screenshots/lang) as <language>-1-window.png,
# <language>-2-file-menu.png, <language>-3-help-menu.png and <language>-4-options.png.
# Needs Xvfb, xdotool and ImageMagick's import (scripts/setup-debian.sh installs them).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
[ -d "${1:-$root/build}" ] || { echo "language-screenshots: no build folder ${1:-$root/build}" >&2; exit 1; }
build="$(cd "${1:-$root/build}" && pwd)"
out="${2:-$build/screenshots/lang}"
program="$build/src/app/velmora"
maker="$build/tools/make-demo-disc"
# language, edition number, edition code that selects the language, a word of its title (the
# main window's caption; the volume window may be mapped first)
editions=("spanish 111 1660 Orvane" "dutch 107 -9164 Northmoor" "portuguese 114 -3262 Brightwood")

source "$root/scripts/virtual-screen.sh"
need_tools_and_build Xvfb xdotool import
mkdir -p "$out"

start_virtual_screen
export SDL_AUDIODRIVER=dummy

failed=0
for entry in "${editions[@]}"; do
  read -r language edition code title_word <<<"$entry"
  disc="$work/disc-$language"
  "$maker" --edition "$edition" --code "$code" --families 6 --out "$disc" >/dev/null
  folder="$work/program-$language"
  mkdir "$folder"
  cp "$program" "$folder/velmora"
  cp "$root"/resources/Velmora*.txt "$folder/"
  messages="$work/messages-$language.jsonl"

  (cd "$disc" && exec "$folder/velmora" --messages "$messages") >"$work/$language.log" 2>&1 &
  app_pid=$!
  # The main window is the largest whose caption holds the title word: the introduction carries
  # the same title and may show first.
  sleep 1.5
  window="$(wait_for_main_window "$title_word")"
  close_introduction
  # No window manager: give the window the keyboard and a known place and size.
  xdotool windowmove --sync "$window" 0 0
  xdotool windowsize --sync "$window" 1000 700
  xdotool windowfocus --sync "$window"
  sleep 1
  shoot "$language-1-window"
  # A click opens the menu bar's first menu (File); Left moves round to the last (Help).
  xdotool mousemove --window "$window" 25 12 click 1
  shoot "$language-2-file-menu"
  xdotool key --clearmodifiers Left
  shoot "$language-3-help-menu"
  xdotool key --clearmodifiers Escape Escape
  # The options dialog, whose pages hold the longest labels: Options is Alt+O in the three
  # languages, and so is its first item.
  xdotool key --clearmodifiers alt+o o
  shoot "$language-4-options"
  xdotool key --clearmodifiers Escape

  stop_program
  if [ -s "$messages" ]; then
    cp "$messages" "$out/$language-messages.jsonl"
    echo "language-screenshots: the $language program showed messages: $out/$language-messages.jsonl" >&2
    failed=1
  fi
done
exit "$failed"
