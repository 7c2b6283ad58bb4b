#!/usr/bin/env bash
# Plays a saved play list in the real program and checks that sound came out, then opens
# "What was that?" and "Make mp3s": a demo collection with its sounds and a play list of three
# recordings is made, the settings open that list at start, its Play button is pressed with the
# keys on a virtual screen, SDL's disk driver captures what is played, and screenshots are taken
# of the play list window, the show, "What was that?" and the MP3 window at its end.
#
#   scripts/play-list-check.sh [BUILD_DIR]
#
# Ends with 0 when the captured sound is not silent and the MP3 files were made. The pictures
# go to BUILD_DIR/play-list-check/. Needs Xvfb, xdotool and ImageMagick's import (installed by
# scripts/setup-debian.sh); builds nothing.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
out="$build/play-list-check"
source "$root/scripts/virtual-screen.sh"
mkdir -p "$out"

"$build/tools/make-demo-disc" --edition 112 --families 3 --out "$work/disc" \
  --play-list "$work/disc/three.pl" >/dev/null
copy_program
printf '[PLAYLISTS]\r\nOpen at Startup=Yes\r\nCurrent=%s\r\n[SLIDES AND SOUNDS SHOW]\r\nShow Type=Sounds Only\r\n' \
  "$work/disc/three.pl" >"$work/program/Velmora.ini"
# The MP3 files go below the documents folder of a home of the check's own, made beforehand so
# that nothing asks for it; every failure's question ("stop?") is answered No.
export HOME="$work/home"
unset XDG_CONFIG_HOME
mp3_folder="$HOME/Documents/My Quenlow Files/MP3/Calls of the Tamsel Forests 1"
mkdir -p "$mp3_folder"
printf 'no\n%.0s' $(seq 200) >"$work/answers"

start_virtual_screen

start_program --answers "$work/answers"

list_window="$(find_window "Play List")"
sleep 2
close_introduction
main_window="$(largest_window)"
shoot 1-play-list "$list_window"
xdotool windowfocus --sync "$list_window" key --clearmodifiers alt+p
sleep 4
shoot 2-show-playing
# Three recordings, one twice, each after its spoken name.
sleep 20

# "Show!" asks for the show settings (sounds only, as the settings file says; Return is OK) and
# plays random recordings of the listed species; "What was that?" then names them.
xdotool windowfocus --sync "$main_window" key --clearmodifiers --delay 300 alt+f s
sleep 1
xdotool key --clearmodifiers Return
sleep 12
xdotool windowfocus --sync "$main_window" key --clearmodifiers --delay 300 alt+f w
sleep 1
shoot 3-what-was-that "$(find_window "What was that")"
xdotool windowfocus --sync "$main_window" key --clearmodifiers --delay 300 alt+f m
mp3_window="$(find_window "Making MP3")"
sleep 5
shoot 4-make-mp3s-at-end "$mp3_window"

# A second run changes the list (its first row deleted) and quits: the question whether to save
# is answered Yes, and the list is written back to its file.
kill "$app_pid" 2>/dev/null || true
wait "$app_pid" 2>/dev/null || true
echo yes >"$work/answers"
(cd "$work/disc" && SDL_DISKAUDIOFILE="$work/sound-2.raw" exec "$work/program/velmora" --messages "$work/messages-2.jsonl" \
  --answers "$work/answers") >>"$work/program.log" 2>&1 &
app_pid=$!
list_window="$(find_window "Play List")"
sleep 2
close_introduction
main_window="$(largest_window)"
# The first row's recording cell, where the list window shows it on this screen and font.
xdotool windowfocus --sync "$list_window" mousemove --window "$list_window" 100 218 click 1
sleep 0.5
xdotool key --clearmodifiers Delete
sleep 1
xdotool windowfocus --sync "$main_window" key --clearmodifiers --delay 300 alt+f x
for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.2; done
saved_rows="$(grep -c '^R[0-9]*=' "$work/disc/three.pl" 2>/dev/null || true)"
echo "play-list-check: the changed list was saved with ${saved_rows:-0} rows"

loud="$(loud_bytes "$work/sound.raw")"
made="$(find "$mp3_folder" -name '*.mp3' | wc -l)"
echo "play-list-check: $(stat -c %s "$work/sound.raw") bytes captured, $loud not silent;" \
  "$made MP3 files made; screenshots in $out"
if grep -v '"stop' "$work/messages.jsonl" | grep -qv 'MP3 files'; then
  echo "play-list-check: the program said:" >&2
  cat "$work/messages.jsonl" >&2
fi
[ "$loud" -gt 1000 ] && [ "$made" -gt 0 ] && [ "${saved_rows:-0}" -eq 2 ]
