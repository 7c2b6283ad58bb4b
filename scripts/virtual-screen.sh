# Sourced by the checks that drive the real program on a virtual screen: a work folder, the
# clean-up of the program and the screen at the end, and start_virtual_screen, which starts Xvfb
# with a private runtime folder and SDL's disk driver writing what is played to
# $work/sound.raw. The caller sets app_pid once the program runs.
work="$(mktemp -d)"
xvfb_pid=""
app_pid=""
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
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap clean_up EXIT

start_virtual_screen() {
  export XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw"
  unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR
  Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n1 "$work/display")"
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

# A demo collection of the edition (default 101) with two families, and the program started on
# it on the virtual screen; app_pid is the program's process, its boxes go to messages.jsonl.
start_program_on_demo() {
  "$build/tools/make-demo-disc" --edition "${1:-101}" --families 2 --out "$work/disc" >/dev/null
  copy_program
  start_virtual_screen
  (cd "$work/disc" && exec "$work/program/velmora" --messages "$work/messages.jsonl") \
    >"$work/program.log" 2>&1 &
  app_pid=$!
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

source "$(dirname "${BASH_SOURCE[0]}")/program-windows.sh"
