#!/usr/bin/env bash
# Plays rounds of the quiz in the real program on a virtual screen: File > Quiz opens its
# window with its key, a round plays a stretch of a recording with its name hidden, an answer is
# picked with its number key and shown with the species' picture, the stretch's sonogram and
# the recording's description; rounds go on until an answer is wrong, whose species answered is
# compared (Alt+C) and the progress shown (Alt+P); the species answered wrong must come back
# after two other rounds, as the progress file tells. Then the play list saved in the play
# lists' folder is chosen from what to learn, and the recordings of quality A only. Checks that
# sound came out and that the progress file was written, and leaves screenshots of a round, an
# answer shown, a wrong answer with Compare playing, the progress view, the choices of what to
# learn, a play list's answer and the quality choice in BUILD_DIR/quiz-check/.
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

progress="$HOME/.local/share/Velmora/112/quiz.ini"
# The species asked in the last round and its grade, from the progress file's
# key=repetitions,easiness,interval,due day,last round,last grade lines.
last_asked() {
    tr -d '\r' <"$progress" | awk -F'[=,]' '
        /^Rounds=/ { rounds = $2 }
        /^\[/ { species = ($0 == "[SPECIES]") ; next }
        species && NF == 7 { round[$1] = $6; grade[$1] = $7 }
        END { for (key in round) if (round[key] == rounds) print key, grade[key], rounds }'
}
round_of() {
    tr -d '\r' <"$progress" | awk -F'[=,]' -v key="$1" '$1 == key && NF == 7 { print $6 }'
}

keys "$main_window" ctrl+shift+q
quiz_window="$(find_window "Quiz")"
sleep 2
shoot 1-round "$quiz_window"
keys "$quiz_window" 2
shoot 2-answer-shown "$quiz_window"
# Rounds answered by their keys until one is wrong (graded below 4, so it comes back within
# the session).
read -r wrong grade wrong_round < <(last_asked)
while [ "$grade" -ge 4 ]; do
    [ "$wrong_round" -lt 12 ] || { echo "$check_name: no wrong answer in 12 rounds" >&2; exit 1; }
    keys "$quiz_window" alt+n
    sleep 1
    keys "$quiz_window" 1
    read -r wrong grade wrong_round < <(last_asked)
done
echo "$check_name: round $wrong_round: species $wrong answered wrong (grade $grade)"
# The species answered is compared beside; the progress beside the round.
keys "$quiz_window" alt+c
sleep 2
shoot 3-answer-compare "$quiz_window"
keys "$quiz_window" alt+p
sleep 1
shoot 4-progress "$quiz_window"
keys "$quiz_window" alt+p
# Two other rounds, then the species answered wrong comes back.
for _ in 1 2 3; do
    keys "$quiz_window" alt+n
    sleep 1
    keys "$quiz_window" 4
done
back="$(round_of "$wrong")"
echo "$check_name: species $wrong asked again in round $back"
[ "$back" -eq $((wrong_round + 3)) ] || {
    echo "$check_name: species $wrong answered wrong in round $wrong_round came back in round $back, not $((wrong_round + 3))" >&2
    exit 1
}
keys "$quiz_window" Return
sleep 1
shoot 5-next-round "$quiz_window"

# What to learn: from the first answer button back to its list, opened; the play list chosen by
# its first letters.
keys "$quiz_window" shift+Tab shift+Tab shift+Tab alt+Down
shoot 6-what-to-learn
xdotool type --delay 150 "Play"
keys "$quiz_window" Return
sleep 1
shoot 7-play-list-round "$quiz_window"
keys "$quiz_window" 1
sleep 2
shoot 8-play-list-answer "$quiz_window"

# Which recordings play: after the next round starts, back from the first answer button to that
# list, opened, its first line (quality A only) chosen.
keys "$quiz_window" Return
keys "$quiz_window" shift+Tab shift+Tab alt+Down Home Return
sleep 1
shoot 9-quality-a-round "$quiz_window"
keys "$quiz_window" 3
sleep 2
shoot 10-quality-a-answer "$quiz_window"

[ -s "$progress" ] || { echo "$check_name: no progress file at $progress" >&2; exit 1; }
echo "$check_name: progress file:"
cat "$progress"
loud="$(loud_bytes "$work/sound.raw")"
echo "$check_name: $loud loud bytes of sound"
[ "$loud" -gt 0 ] || { echo "$check_name: the round's recording was silent" >&2; exit 1; }
