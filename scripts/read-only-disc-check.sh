#!/usr/bin/env bash
# Runs the installed program from a read-only disc, as the collection's owners do: a demo
# collection with a play list and the installed program (bin/, share/) is made into a Joliet
# ISO image with Rock Ridge names and mounted read-only with fuseiso. On a virtual screen the
# program is started from the disc in the disc's folder with a configuration folder of its own;
# the settings open the play list at start, its Play button is pressed with the keys, "What was
# that?" is opened, and the program is ended from its menu. Then:
#   - the disc's files are byte for byte what was put on it (sha256 listing before and after),
#   - the settings were written under $XDG_CONFIG_HOME/Velmora/112/ (the disc's folder is
#     read-only; 112 is the disc's edition),
#   - sound came out (SDL's disk driver), the program said nothing and ended with 0.
#
#   scripts/read-only-disc-check.sh [BUILD_DIR]
#
# Ends with 77 (skipped) when fuseiso cannot mount the image here. Needs genisoimage, fuseiso,
# Xvfb and xdotool (scripts/setup-debian.sh installs them) and a build.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
source "$root/scripts/virtual-screen.sh"
disc="$work/mnt"
unmount_disc() {
  if mountpoint -q "$disc" 2>/dev/null; then
    # The program may still be ending: wait for it before the disc goes.
    stop_program
    fusermount -u "$disc" || umount "$disc" || true
  fi
}
trap 'unmount_disc; clean_up' EXIT

for tool in genisoimage fuseiso fusermount Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "read-only-disc-check: $tool is missing; skipped"; exit 77; }
done

# The disc: the collection at its root with a play list of three recordings, the program
# installed beside it.
"$build/tools/make-demo-disc" --edition 112 --families 3 --out "$work/image" \
  --play-list "$work/image/three.pl" >/dev/null
cmake --install "$build" --prefix "$work/image" >/dev/null
genisoimage -quiet -J -r -V VELMORA_DEMO -o "$work/disc.iso" "$work/image"
mkdir "$disc"
if ! fuseiso "$work/disc.iso" "$disc" 2>"$work/fuseiso.log" || ! mountpoint -q "$disc"; then
  echo "read-only-disc-check: fuseiso cannot mount here ($(cat "$work/fuseiso.log")); skipped"
  exit 77
fi
listing() { (cd "$1" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum); }
listing "$work/image" >"$work/image.sha256"
listing "$disc" >"$work/before.sha256"
cmp -s "$work/image.sha256" "$work/before.sha256" || {
  echo "read-only-disc-check: the mounted disc does not hold what was put on it" >&2
  diff "$work/image.sha256" "$work/before.sha256" | head >&2
  exit 1
}
image_sum="$(sha256sum <"$work/disc.iso")"

# Settings of a first start from the disc, apart from what opens the play list.
export XDG_CONFIG_HOME="$work/config" HOME="$work/home"
settings="$XDG_CONFIG_HOME/Velmora/112/Velmora.ini"
mkdir -p "$(dirname "$settings")" "$HOME"
printf '[PLAYLISTS]\r\nOpen at Startup=Yes\r\nCurrent=%s\r\n' "$disc/three.pl" >"$settings"

# A program of a sanitizer build on a busy machine may take a while to show its windows.
wait_for_window() {
  for _ in $(seq 6); do
    find_window "$1" 2>/dev/null && return 0
  done
  echo "read-only-disc-check: no window \"$1\" of the program: $(cat "$work/program.log")" >&2
  return 1
}

start_virtual_screen
(cd "$disc" && exec "$disc/bin/velmora" --messages "$work/messages.jsonl") \
  >"$work/program.log" 2>&1 &
app_pid=$!
list_window="$(wait_for_window "Play List")"
close_introduction
sleep 2
main_window="$(largest_window)"
# The sound is measured while it plays: SDL's disk driver starts its file anew each time the
# output is opened again, as it is after a pause.
# The output, and with it the file, opens only when something first plays.
sound_bytes() {
  if [ -e "$work/sound.raw" ]; then tr -d '\0' <"$work/sound.raw" | wc -c; else echo 0; fi
}
# The Play button, pressed with its key wherever the window lays it out. On a busy machine a
# key that comes while the windows are still being set up may go unheard: when no sound came
# after it, the key is pressed again.
loud=0
for _ in 1 2 3; do
  xdotool windowfocus --sync "$list_window" key --clearmodifiers alt+p
  for _ in $(seq 20); do
    loud="$(sound_bytes)"
    [ "$loud" -gt 1000 ] && break 2
    sleep 0.5
  done
done
# More of the three recordings, each after its spoken name.
sleep 6
xdotool windowfocus --sync "$main_window" key --clearmodifiers --delay 300 alt+f w
wait_for_window "What was that" >/dev/null
xdotool windowfocus --sync "$main_window" key --clearmodifiers --delay 300 alt+f x
status=""
for _ in $(seq 100); do
  if ! kill -0 "$app_pid" 2>/dev/null; then
    status=0
    wait "$app_pid" || status=$?
    app_pid=""
    break
  fi
  sleep 0.2
done

failures=0
fail() {
  echo "read-only-disc-check: $*" >&2
  failures=$((failures + 1))
}
[ "$status" = 0 ] || fail "the program ended with '${status:-still running}': $(cat "$work/program.log")"
[ ! -s "$work/messages.jsonl" ] || fail "the program said: $(cat "$work/messages.jsonl")"
listing "$disc" >"$work/after.sha256"
cmp -s "$work/before.sha256" "$work/after.sha256" || fail "the disc's files changed"
[ "$(sha256sum <"$work/disc.iso")" = "$image_sum" ] || fail "the disc image changed"
grep -q '^Base Directory=' "$settings" ||
  fail "the settings were not written to $settings: $(cat "$settings")"
grep -q '^\[WINDOW 1\]' "$settings" || fail "the main window's settings are not in $settings"
[ "$loud" -gt 1000 ] || fail "no sound came out ($loud bytes not silent)"

if [ "$failures" -gt 0 ]; then
  exit 1
fi
echo "read-only-disc-check: played from the mounted ISO image; the disc is unchanged," \
  "the settings went to $settings, sound came out"
