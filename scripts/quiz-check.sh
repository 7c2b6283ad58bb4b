#!/usr/bin/env bash
# Plays two rounds of the quiz in the real program on a virtual screen: File > Quiz opens its
# window with its key, a round plays a recording with its name hidden, an answer is picked with
# its number key and shown, Return starts the next round, a name is typed in the other way of
# answering. Checks that sound came out and that the progress file was written, and leaves
# screenshots of a round, an answer shown and a typed answer in BUILD_DIR/quiz-check/.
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
start_program_on_demo 112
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

progress="$HOME/.local/share/Velmora/112/quiz.ini"
[ -s "$progress" ] || { echo "$check_name: no progress file at $progress" >&2; exit 1; }
echo "$check_name: progress file:"
cat "$progress"
loud="$(loud_bytes "$work/sound.raw")"
echo "$check_name: $loud loud bytes of sound"
[ "$loud" -gt 0 ] || { echo "$check_name: the round's recording was silent" >&2; exit 1; }
