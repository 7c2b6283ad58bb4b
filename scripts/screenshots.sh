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
program="$build/src/app/velmora"
maker="$build/tools/make-demo-disc"
sizes=(11 15 22)
screen_size="1280x900x24"

for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "screenshots: $tool is missing" >&2; exit 1; }
done
for file in "$program" "$maker"; do
  [ -x "$file" ] || { echo "screenshots: $file is missing; build it first" >&2; exit 1; }
done
mkdir -p "$out"

work="$(mktemp -d)"
xvfb_pid=""
app_pid=""

stop_program() {
  if [ -n "$app_pid" ]; then
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
  fi
}

clean_up() {
  stop_program
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap clean_up EXIT
trap 'exit 1' INT TERM

# A private runtime folder: the program's instance lock and Qt's sockets stay apart from any
# other copy running on this machine.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR

"$maker" --edition 101 --code -18345 --out "$work/disc" >/dev/null

# Xvfb picks a free display itself and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 "$screen_size" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 1; }
  sleep 0.1
done
[ -s "$work/display" ] || { echo "screenshots: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

# The program's main window, once it is mapped.
wait_for_window() {
  local window=""
  for _ in $(seq 150); do
    kill -0 "$app_pid" 2>/dev/null || { echo "screenshots: the program ended" >&2; return 1; }
    # The main window is the program's largest (the volume window is small and may come last).
    window="$(largest_window)"
    [ -n "$window" ] && { echo "$window"; return 0; }
    sleep 0.2
  done
  echo "screenshots: no window appeared" >&2
  return 1
}

source "$root/scripts/program-windows.sh"

keys() {
  xdotool key --clearmodifiers --delay 150 "$@"
  sleep 0.6
}

shoot() {
  sleep 0.4
  import -window root "$out/$1.png"
  echo "screenshots: $out/$1.png"
}

for size in "${sizes[@]}"; do
  # Each size gets its own program folder, so that its settings file is private to the run.
  folder="$work/program-$size"
  mkdir "$folder"
  cp "$program" "$folder/velmora"
  cp "$root/resources/Velmora.txt" "$folder/"
  printf '[GENERAL]\r\nText Size=%s\r\n' "$size" >"$folder/Velmora.ini"

  (cd "$work/disc" && exec "$folder/velmora" --messages "$work/messages-$size.jsonl") \
    >"$work/program-$size.log" 2>&1 &
  app_pid=$!
  window="$(wait_for_window)"
  close_introduction
  # No window manager: give the window the keyboard directly.
  xdotool windowfocus --sync "$window"
  sleep 1

  shoot "size$size-1-folded"
  # The first family is current: unfold it.
  keys Return
  shoot "size$size-2-family"
  # Down to its first species and unfold it; down over the recording's sound bar to its
  # quality letter and open the recording's details.
  keys Down Return Down Down Return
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
