#!/usr/bin/env bash
# The program's dialogs and message boxes show above its own windows, under a window manager
# (openbox) as every user has one. The real program runs on a demo collection whose site
# description pages all lie outside the localities folder, with real message boxes; in each case
# the window manager's stacking order (_NET_CLIENT_LIST_STACKING, bottom to top) must have the
# new dialog or box above the window named:
#   - the volume window, with the options dialog and the "create the folder?" question of
#     Copy to HD over it;
#   - the photograph window (maximized), with the options dialog opened from the main window;
#   - the localities map (modal), with the box of a marker whose page cannot be opened, whose OK
#     clicked where it shows must close it.
# The volume window must lie clear of the screen's centre, where dialogs open.
#
#   scripts/dialogs-above-check.sh [BUILD_DIR]
#
# Ends with 77 (skipped) when Xvfb, openbox, xdotool, xprop or ImageMagick are missing
# (scripts/setup-debian.sh installs them). Needs a build; leaves a screenshot of each case in
# BUILD_DIR/dialogs-above-check/.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
for tool in Xvfb openbox xdotool xprop import convert; do
  command -v "$tool" >/dev/null || { echo "dialogs-above-check: $tool is missing; skipped"; exit 77; }
done
out="$build/dialogs-above-check"
source "$root/scripts/virtual-screen.sh"
need_tools_and_build
mkdir -p "$out"

failures=0
fail() {
  echo "$check_name: $*" >&2
  failures=$((failures + 1))
}

# The program's visible windows, one id a line, sorted.
visible_windows() {
  xdotool search --all --onlyvisible --pid "$app_pid" 2>/dev/null | sort || true
}

# The window of the program that became visible since the list BEFORE, waited for up to ten
# seconds; nothing when none did.
new_window() {
  for _ in $(seq 50); do
    local found
    found="$(comm -13 <(echo "$1") <(visible_windows) | tail -n1)"
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.2
  done
}

# The place of the window in the window manager's stacking order (0 the lowest), or -1.
stacking_place() {
  xprop -root _NET_CLIENT_LIST_STACKING | sed 's/^[^#]*# //' | tr -d ' ' | tr ',' '\n' |
    awk -v w="$(printf '0x%x' "$1")" '$1 == w { print NR - 1; found = 1 } END { if (!found) print -1 }'
}

# Checks that the window TOP is stacked above the window BELOW; WHAT names them for the message.
check_above() {
  local top_place below_place
  top_place="$(stacking_place "$1")"
  below_place="$(stacking_place "$2")"
  if [ "$top_place" -lt 0 ] || [ "$below_place" -lt 0 ] || [ "$top_place" -le "$below_place" ]; then
    fail "$3 (stacking places $top_place and $below_place)"
  fi
}

# The demo collection; every site description page is a link to a page beside the collection,
# which the program refuses to open.
"$build/tools/make-demo-disc" --edition 101 --families 2 --out "$work/disc" >/dev/null
echo '<html><body>elsewhere</body></html>' >"$work/elsewhere.htm"
for page in "$work/disc/localities/"site*.htm; do ln -sf "$work/elsewhere.htm" "$page"; done
copy_program
export HOME="$work/home" XDG_CONFIG_HOME="$work/config"
mkdir -p "$HOME"
start_virtual_screen
start_window_manager
(cd "$work/disc" && exec "$work/program/velmora") >"$work/program.log" 2>&1 &
app_pid=$!
main_window="$(wait_for_main_window)"
close_introduction
sleep 1
xdotool windowactivate --sync "$main_window"
sleep 0.5

# The volume window and the dialogs that open at the screen's centre.
volume_window="$(window_titled Volume)"
if [ -z "$volume_window" ]; then
  fail "the volume window does not show"
else
  eval "$(xdotool getwindowgeometry --shell "$volume_window")"
  if [ "$X" -lt 840 ] && [ $((X + WIDTH)) -gt 440 ] && [ "$Y" -lt 600 ] && [ $((Y + HEIGHT)) -gt 300 ]; then
    fail "the volume window lies at the screen's centre ($X,$Y ${WIDTH}x$HEIGHT)"
  fi
  before="$(visible_windows)"
  keys "$main_window" alt+o o
  options="$(new_window "$before")"
  shoot 1-volume-and-options
  if [ -z "$options" ]; then
    fail "the options dialog did not open"
  else
    check_above "$options" "$volume_window" "the options dialog is below the volume window"
    xdotool key --clearmodifiers Escape
    sleep 1
  fi
  before="$(visible_windows)"
  keys "$main_window" alt+o h
  chooser="$(new_window "$before")"
  if [ -z "$chooser" ]; then
    fail "Copy to HD did not open its folder dialog"
  else
    before="$(visible_windows)"
    xdotool key --clearmodifiers Return
    question="$(new_window "$before")"
    shoot 2-volume-and-folder-question
    if [ -z "$question" ]; then
      fail "Copy to HD did not ask whether to create the folder"
    else
      check_above "$question" "$volume_window" "the folder question is below the volume window"
      xdotool key --clearmodifiers Escape
      sleep 1
    fi
    xdotool key --clearmodifiers Escape
    sleep 1
  fi
fi

# The photograph window, maximized, and the options dialog from the main window.
keys "$main_window" Return Down Return
keys "$main_window" Down Down Return
before="$(visible_windows)"
keys "$main_window" ctrl+p
picture="$(new_window "$before")"
if [ -z "$picture" ]; then
  fail "the photograph window did not open"
else
  sleep 1
  shoot 3-picture
  xdotool windowactivate --sync "$main_window" 2>/dev/null || true
  sleep 0.5
  check_above "$picture" "$main_window" "the photograph window is below the main window"
  before="$(visible_windows)"
  xdotool key --clearmodifiers alt+o o
  options="$(new_window "$before")"
  shoot 4-picture-and-options
  if [ -z "$options" ]; then
    fail "the options dialog did not open over the photograph"
  else
    check_above "$options" "$picture" "the options dialog is below the photograph window"
    xdotool windowactivate --sync "$options" 2>/dev/null || true
    xdotool key --clearmodifiers Escape
    sleep 1
  fi
  xdotool windowactivate --sync "$picture" 2>/dev/null || true
  xdotool key --clearmodifiers Escape
  sleep 1
fi

# The localities map and the box of a marker whose page cannot be opened.
before="$(visible_windows)"
keys "$main_window" alt+v s
map="$(new_window "$before")"
if [ -z "$map" ]; then
  fail "the localities map did not open"
else
  sleep 1
  shoot 5-localities-map "$map"
  read -r marker_x marker_y < <(colour_pixels 5-localities-map '#FF0000' | head -n1) || true
  if [ -z "${marker_x:-}" ]; then
    fail "the localities map shows no marker"
  else
    before="$(visible_windows)"
    xdotool mousemove --window "$map" "$((marker_x + 2))" "$((marker_y + 2))" click 1
    box="$(new_window "$before")"
    shoot 6-map-and-box
    if [ -z "$box" ]; then
      fail "the marker's page showed no box"
    else
      check_above "$box" "$map" "the box is below the localities map"
      # Its OK, clicked where the box shows it: the bottom right of a box with one button.
      eval "$(xdotool getwindowgeometry --shell "$box")"
      xdotool mousemove --window "$box" "$((WIDTH - 50))" "$((HEIGHT - 24))" click 1
      sleep 1
      shoot 7-map-after-ok
      if visible_windows | grep -qx "$box"; then
        fail "the box's OK did not close it"
      fi
    fi
  fi
fi

if [ "$failures" -gt 0 ]; then
  echo "$check_name: $failures failures; screenshots in $out" >&2
  exit 1
fi
echo "$check_name: every dialog and box showed above the volume window, the photograph window" \
  "and the localities map; screenshots in $out"
