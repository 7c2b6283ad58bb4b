#!/usr/bin/env bash
# Plays rounds of the quiz in the real program on a virtual screen: File > Quiz opens its
# window with its key, a round plays a stretch of a recording with its name hidden, an answer is
# picked with its number key and shown with the species' picture, the stretch's sonogram and
# the recording's description, Return starts the next round; then the play list saved in the
# play lists' folder is chosen from what to learn, and the recordings of quality A only. Checks
# that sound came out and that the progress file was written, and leaves screenshots of a round,
# an answer shown, the choices of what to learn, a play list's answer and the quality choice in
# BUILD_DIR/quiz-check/.
#
#   scripts/quiz-check.sh [BUILD_DIR]
#
# Needs Xvfb, xdotool and ImageMagick's import (installed by scripts/setup-debian.sh); builds
# nothing.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
out="$build/quiz-check"
source "$root/scripts/virtual-screen.sh"
mkdir -p "$out"
need_tools_and_build Xvfb xdotool import

# The progress goes into a home of the check's own.
export HOME="$work/home"
unset XDG_CONFIG_HOME XDG_DATA_HOME
mkdir -p "$HOME"
# A play list where the play list window saves them (the edition's folder under the documents).
play_lists="$HOME/Documents/My Quenlow Files/Playlists/Calls of the Tamsel Forests 1.0"
mkdir -p "$play_lists"
start_program_on_demo 112 --play-list "$play_lists/Three calls.pl"
wait_for_main_window >/dev/null
close_introduction
main_window="$(largest_window)"

keys "$main_window" ctrl+shift+q
quiz_window="$(find_window "Quiz")"
sleep 2
shoot 1-round "$quiz_window"
keys "$quiz_window" 2
shoot 2-answer-shown "$quiz_window"
keys "$quiz_window" Return
sleep 1
shoot 3-next-round "$quiz_window"

# What to learn: from the first answer button back to its list, opened; the play list chosen by
# its first letters.
keys "$quiz_window" shift+Tab shift+Tab shift+Tab alt+Down
shoot 4-what-to-learn
xdotool type --delay 150 "Play"
keys "$quiz_window" Return
sleep 1
shoot 5-play-list-round "$quiz_window"
keys "$quiz_window" 1
sleep 2
shoot 6-play-list-answer "$quiz_window"

# Which recordings play: after the next round starts, back from the first answer button to that
# list, opened, its first line (quality A only) chosen.
keys "$quiz_window" Return
keys "$quiz_window" shift+Tab shift+Tab alt+Down Home Return
sleep 1
shoot 7-quality-a-round "$quiz_window"
keys "$quiz_window" 3
sleep 2
shoot 8-quality-a-answer "$quiz_window"

progress="$HOME/.local/share/Velmora/112/quiz.ini"
[ -s "$progress" ] || { echo "$check_name: no progress file at $progress" >&2; exit 1; }
echo "$check_name: progress file:"
cat "$progress"
loud="$(loud_bytes "$work/sound.raw")"
echo "$check_name: $loud loud bytes of sound"
[ "$loud" -gt 0 ] || { echo "$check_name: the round's recording was silent" >&2; exit 1; }
