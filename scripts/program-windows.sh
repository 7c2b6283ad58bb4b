# shellcheck shell=bash disable=SC2154  # app_pid and check_name are set by virtual-screen.sh and the check
# Sourced by virtual-screen.sh for the checks that drive the real program ($app_pid) on a
# virtual screen: finding its windows and closing the introduction. xdotool's search matches any
# of its conditions unless told --all, so every search here names --all: a title alone would
# match every window of the program.

# The program's visible windows (with the title's text, when given), largest first, a line
# each: the area, the window and its title. A window that closed since the search (the
# introduction, a tooltip) is passed over.
windows_by_size() {
  for w in $(xdotool search --all --onlyvisible --pid "$app_pid" ${1:+--name "$1"} 2>/dev/null); do
    geometry="$(xdotool getwindowgeometry --shell "$w" 2>/dev/null)" || continue
    eval "$geometry"
    echo "$((WIDTH * HEIGHT)) $w $(xdotool getwindowname "$w" 2>/dev/null)"
  done | sort -rn
}

# The program's largest visible window (whose title holds the text, when given): the main
# window at start. Nothing when it has none.
largest_window() {
  windows_by_size "${1:-}" | head -n1 | cut -d' ' -f2
}

# What the lookup (a function and its arguments) prints, asked five times a second up to TRIES
# times while the program runs. Fails when the program ends first or the time runs out.
look_until_found() {
  local tries="$1"
  shift
  for _ in $(seq "$tries"); do
    kill -0 "$app_pid" 2>/dev/null || return 1
    local found
    found="$("$@")"
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.2
  done
  return 1
}

# The main window once it is mapped: the program's largest visible window (whose title holds the
# text, when given), waited for up to thirty seconds.
wait_for_main_window() {
  look_until_found 150 largest_window "${1:-}" && return 0
  if kill -0 "$app_pid" 2>/dev/null; then
    echo "$check_name: no main window${1:+ \"$1\"} appeared" >&2
  else
    echo "$check_name: the program ended" >&2
  fi
  return 1
}

# A visible window of the program whose title holds the text (the last that xdotool lists).
window_titled() {
  xdotool search --all --onlyvisible --pid "$app_pid" --name "$1" 2>/dev/null | tail -n1 || true
}

# The visible window of the program whose title holds the text, waited for up to ten seconds.
find_window() {
  look_until_found 50 window_titled "$1" && return 0
  echo "no window \"$1\" of the program" >&2
  return 1
}

# The introduction that shows over the main window just after start (it has the main window's
# caption and is smaller): a click closes it. Nothing happens when none shows in five seconds.
close_introduction() {
  for _ in $(seq 25); do
    local windows
    windows="$(windows_by_size)"
    local title
    title="$(head -n1 <<<"$windows" | cut -d' ' -f3-)"
    local intro
    intro="$(tail -n +2 <<<"$windows" | awk -v t="$title" '{ w = $2; $1 = $2 = ""; sub(/^  /, ""); if ($0 == t) { print w; exit } }')"
    if [ -n "$intro" ]; then
      xdotool mousemove --window "$intro" 10 10 click 1
      sleep 0.5
      return 0
    fi
    sleep 0.2
  done
}

# The main window once the list has had time to fill and the introduction is closed.
main_window_past_introduction() {
  sleep 3
  close_introduction >&2
  largest_window
}
