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
work="$(mktemp -d)"
xvfb_pid=""
app_pid=""
clean_up() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap clean_up EXIT

"$build/tools/make-demo-disc" --edition 101 --code -18345 --out "$work/disc" >/dev/null
mkdir "$work/program"
cp "$build/src/app/velmora" "$root/resources/Velmora.txt" "$work/program/"

export XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb
mkdir -m 700 "$XDG_RUNTIME_DIR"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw"
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR

Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"

(cd "$work/disc" && exec "$work/program/velmora" --messages "$work/messages.jsonl") \
  >"$work/program.log" 2>&1 &
app_pid=$!
window=""
for _ in $(seq 100); do
  # The main window is the program's largest (the volume window is small).
  window="$(for w in $(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$w")"
    echo "$((WIDTH * HEIGHT)) $w"
  done | sort -n | tail -n1 | cut -d' ' -f2 || true)"
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || { echo "play-check: no main window" >&2; exit 1; }
# The list is filled once the window is shown: give it time before the keys.
sleep 2
xdotool windowfocus --sync "$window"
sleep 1
xdotool key --clearmodifiers --delay 300 Return Down Return
sleep 1
# The first recording's play button, at its place in the window on this screen and font.
xdotool mousemove --window "$window" 200 192 click 1
sleep 3
import -window root "$build/play-check.png"

if [ -s "$work/messages.jsonl" ]; then
  echo "play-check: the program asked or said something:" >&2
  cat "$work/messages.jsonl" >&2
  exit 1
fi
loud="$(od -An -v -tu1 "$work/sound.raw" | tr -s ' ' '\n' | grep -cv '^0*$' || true)"
echo "play-check: $(stat -c %s "$work/sound.raw") bytes captured, $loud not silent;" \
  "screenshot $build/play-check.png"
[ "$loud" -gt 1000 ]
