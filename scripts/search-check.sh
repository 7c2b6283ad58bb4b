#!/usr/bin/env bash
# Search everything and the links between species, in the real program on a fresh demo
# collection under openbox: Ctrl+Shift+F, a species' name typed, Enter on the first hit; the
# species unfolded and its first recording's details opened; Tab puts the keys on the first
# link of the other species heard (drawn in the highlight colour, which tells where it lies);
# a click there goes to that species, and Alt+Left comes back. The checks:
#   - the status bar changes with the hit and names the same entry after the way back (its crop
#     as the program draws it, before and after);
#   - the click on the link changes the list, and Alt+Left brings back the very picture of the
#     list's upper part before the click (the same line current, the same scroll position);
#   - the settings the program saves when its window closes name the species found as the
#     current entry.
#
#   scripts/search-check.sh [BUILD_DIR]
#
# Ends with 77 (skipped) when Xvfb, openbox, xdotool, xprop or ImageMagick are missing. Needs a
# build; leaves its screenshots in BUILD_DIR/search-check/.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
for tool in Xvfb openbox xdotool xprop import convert compare; do
  command -v "$tool" >/dev/null || { echo "search-check: $tool is missing; skipped"; exit 77; }
done
out="$build/search-check"
source "$root/scripts/virtual-screen.sh"
need_tools_and_build
rm -rf "$out"
mkdir -p "$out"

failures=0
fail() {
  echo "$check_name: $*" >&2
  failures=$((failures + 1))
}

# The first species of the demo's bird family, which has recordings (the generator is seeded, so
# its names are the same on every run): family 2, species 1 in the saved view state.
species="Silver Rillhawk"
species_place="2,1"

# The number of pixels that differ between the screenshots A and B, in the region (WxH+X+Y).
differing_pixels() {
  convert "$out/$1.png" -crop "$3" +repage "$work/a.png"
  convert "$out/$2.png" -crop "$3" +repage "$work/b.png"
  compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 | cut -d' ' -f1 || true
}

"$build/tools/make-demo-disc" --edition 101 --families 2 --out "$work/disc" >/dev/null
copy_program
export HOME="$work/home" XDG_CONFIG_HOME="$work/config"
mkdir -p "$HOME"
start_virtual_screen
start_window_manager
start_program
main_window="$(wait_for_main_window)"
close_introduction
sleep 1
xdotool windowactivate --sync "$main_window"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$main_window")"
# The status bar's first panel (the current family and species), and the upper part of the list
# beside the search panel, without its scroll bar: going back only unfolds, so the family the
# link opened further down stays open, and the longer list may get a scroll bar.
status_bar="$((WIDTH / 2))x18+0+$((HEIGHT - 19))"
list_area="$((WIDTH / 2 - 40))x400+0+40"
shoot 1-start "$main_window"

keys "$main_window" ctrl+shift+f
xdotool type --delay 60 "$species"
sleep 1
shoot 2-results "$main_window"
xdotool key --clearmodifiers Return
sleep 1
shoot 3-found "$main_window"
[ "$(differing_pixels 1-start 3-found "$status_bar")" != 0 ] ||
  fail "the status bar did not change with the hit"

# The species unfolded, its first recording's quality letter current and its details open.
keys "$main_window" Return Down Down Return
shoot 4-details "$main_window"
keys "$main_window" Tab
shoot 5-link-focused "$main_window"
# The focused link: the pixels in the highlight colour that were not before Tab (the current
# line stays highlighted).
read -r link_x link_y < <(comm -13 <(colour_pixels 4-details '#00FFFF' | sort) \
  <(colour_pixels 5-link-focused '#00FFFF' | sort) |
  awk '{ xs += $1; ys += $2; n++ } END { if (n) print int(xs / n), int(ys / n) }') || true
keys "$main_window" Escape
shoot 6-before-click "$main_window"
if [ -z "${link_x:-}" ]; then
  fail "Tab put the keys on no link of the other species"
else
  xdotool mousemove --window "$main_window" "$link_x" "$link_y" click 1
  sleep 1
  shoot 7-after-click "$main_window"
  [ "$(differing_pixels 6-before-click 7-after-click "$list_area")" != 0 ] ||
    fail "the click on the link at $link_x,$link_y did not go to the other species"
  keys "$main_window" alt+Left
  shoot 8-back "$main_window"
  differing="$(differing_pixels 6-before-click 8-back "$list_area")"
  [ "$differing" = 0 ] ||
    fail "Alt+Left did not bring the list back as it stood ($differing pixels differ)"
  differing="$(differing_pixels 3-found 8-back "$status_bar")"
  [ "$differing" = 0 ] ||
    fail "after the way back the status bar names another entry ($differing pixels differ)"
fi

# The window closed: the settings it saves name the species found as the current entry.
xdotool windowactivate --sync "$main_window" key --clearmodifiers alt+F4
for _ in $(seq 50); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.2
done
settings="$(find "$work" -iname 'velmora.ini' | head -n1)"
visible="$(grep -a -m1 '^Visible' "$settings" 2>/dev/null | tr -d '\r' || true)"
# The view state: region flags, top region, family and species, current family and species ...
current="$(cut -d, -f5,6 <<<"${visible#*=}")"
[ "$current" = "$species_place" ] ||
  fail "the saved view state \"$visible\" does not name $species ($species_place) as current"

if [ "$failures" -gt 0 ]; then
  echo "$check_name: $failures failures; screenshots in $out" >&2
  exit 1
fi
echo "$check_name: Enter on the hit made $species current, a click on a link went to another" \
  "species and Alt+Left brought the list back as it stood; screenshots in $out"
