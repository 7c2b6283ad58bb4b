# shellcheck shell=bash disable=SC2154  # root, build and out are set by the check that sources this
# Sourced by the checks that drive the real program on a virtual screen, so that they start,
# drive, shoot and stop it alike: a work folder, the clean-up of the program and the screen at
# the end, start_virtual_screen, which starts Xvfb with a private runtime folder and SDL's disk
# driver writing what is played to $work/sound.raw, the program's start, keys, screenshots, and
# (from program-windows.sh) the window lookups. The caller sets root and build first, app_pid
# when it starts the program itself, and out, the folder of its screenshots, before it shoots.
work="$(mktemp -d)"
xvfb_pid=""
window_manager_pid=""
app_pid=""
# The check's name, which begins what it prints.
check_name="$(basename "$0" .sh)"
# Ends the program, if it runs, and waits for it.
stop_program() {
  if [ -n "$app_pid" ]; then
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
  fi
}
clean_up() {
  stop_program
  if [ -n "$window_manager_pid" ]; then kill "$window_manager_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap clean_up EXIT

# Stops the check when one of the tools is missing, or the build lacks the program or the demo
# maker: it builds nothing.
need_tools_and_build() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$check_name: $tool is missing" >&2; exit 1; }
  done
  for file in "$build/src/app/velmora" "$build/tools/make-demo-disc"; do
    [ -x "$file" ] || { echo "$check_name: $file is missing; build it first" >&2; exit 1; }
  done
}

# A private runtime folder keeps the program's instance lock and Qt's sockets apart from any
# other copy running on this machine. Xvfb picks a free display itself and writes its number
# once it accepts clients; the check stops when it does not.
start_virtual_screen() {
  export XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw"
  unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR
  # VELMORA_SCREEN_SIZE: a screen of other pixels than a laptop's 1280x900.
  Xvfb -displayfd 3 -screen 0 "${VELMORA_SCREEN_SIZE:-1280x900}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -s "$work/display" ] || { echo "$check_name: Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
  DISPLAY=":$(head -n1 "$work/display")"
  export DISPLAY
  # VELMORA_WINDOW_MANAGER=openbox runs any check under openbox, as users see the windows.
  if [ "${VELMORA_WINDOW_MANAGER:-}" = openbox ]; then start_window_manager; fi
}

# Openbox on the virtual screen, for the checks that look at how a window manager stacks the
# program's windows; it runs until the end and is ready once it has set its check window on the
# root. The other checks run without a window manager.
start_window_manager() {
  HOME="$work" openbox --sm-disable >"$work/openbox.log" 2>&1 &
  window_manager_pid=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$window_manager_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "$check_name: openbox did not start: $(cat "$work/openbox.log")" >&2
  exit 1
}

# How many bytes of the captured sound are not zero.
loud_bytes() {
  od -An -v -tu1 "$1" | tr -s ' ' '\n' | grep -cv '^0*$' || true
}

# The program and its text file, copied into $work/program (its settings file goes beside them).
copy_program() {
  mkdir "$work/program"
  cp "$build/src/app/velmora" "$root/resources/Velmora.txt" "$work/program/"
}

# The program of $work/program started in the collection's folder $work/disc, with the further
# arguments; app_pid is its process, its boxes go to messages.jsonl and its output to program.log.
# shellcheck disable=SC2120  # the arguments are the check's choice
start_program() {
  (cd "$work/disc" && exec "$work/program/velmora" --messages "$work/messages.jsonl" "$@") \
    >"$work/program.log" 2>&1 &
  app_pid=$!
}

# A demo collection of the edition (default 101) with two families, and the program started on
# it on the virtual screen; app_pid is the program's process, its boxes go to messages.jsonl.
# Further arguments go to make-demo-disc (--play-list FILE).
start_program_on_demo() {
  "$build/tools/make-demo-disc" --edition "${1:-101}" --families 2 "${@:2}" --out "$work/disc" \
    >/dev/null
  copy_program
  start_virtual_screen
  start_program
}

# In the main window, the first family and its first species unfolded with the keys and the
# play button of the species' first recording clicked, where the list shows it on this screen
# and font.
play_first_recording() {
  xdotool windowfocus --sync "$1"
  sleep 1
  xdotool key --clearmodifiers --delay 400 Return Down Return
  sleep 2
  xdotool mousemove --window "$1" 200 192 click 1
}

# Keys to a window, given time to take effect.
keys() {
  xdotool windowfocus --sync "$1" key --clearmodifiers --delay 200 "${@:2}"
  sleep 0.8
}

# The screenshot $out/NAME.png of the window (of the whole screen when none is named), after a
# moment for the program to draw what the last keys or clicks changed. A window named by a
# lookup that found none stops the check rather than shooting the screen.
shoot() {
  [ "$#" -eq 1 ] || [ -n "$2" ] || { echo "$check_name: no window for $1" >&2; return 1; }
  sleep 0.6
  import -window "${2:-root}" "$out/$1.png"
  echo "$check_name: $out/$1.png"
}

# The places "x y" of the pixels of the colour (as "#RRGGBB") in the screenshot NAME, row by row.
colour_pixels() {
  convert "$out/$1.png" txt:- | grep -i "$2" | sed -E 's/^([0-9]+),([0-9]+):.*/\1 \2/'
}

# The rows of the screenshot NAME where links are underlined (in #00FF00), top to bottom, as
# "x y" just above the underline's middle. A row is an underline when more than MIN_PIXELS of its
# pixels are of that colour; rows less than four pixels apart are one underline.
link_rows() {
  colour_pixels "$1" '#00FF00' | awk -v min="$2" '
      { xs[$2] += $1; n[$2]++ }
      END { for (y in n) if (n[y] > min) print y, int(xs[y] / n[y]) }' | sort -n |
    awk 'NR == 1 || $1 > last + 3 { print $2, $1 - 4 } { last = $1 }'
}

source "$(dirname "${BASH_SOURCE[0]}")/program-windows.sh"
