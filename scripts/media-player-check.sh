#!/usr/bin/env bash
# The program as the desktop's media player, driven as media keys and the sound menu drive it:
# on a private session bus (dbus-run-session), the program runs offscreen on a fresh demo
# collection with SDL's disk driver capturing what it plays, and playerctl talks to it. Checks
# that its name appears within 2 s, that the metadata holds the demo's texts, that play makes
# sound, that the position advances with the time, that Rate slows the play down (the position
# then advances a quarter second a second at 0.25), that next plays the next recording, that
# PlaybackStatus and Metadata changes are signalled, that OpenUri plays a recording's file and
# refuses other addresses, and that it still answers after a flood of 1000 PlayPause calls.
#
#   scripts/media-player-check.sh [BUILD_DIR]
#
# Ends with 77 (skipped) when playerctl, dbus-run-session or dbus-monitor is missing.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
for tool in playerctl dbus-run-session dbus-monitor dbus-send; do
  command -v "$tool" >/dev/null || { echo "media-player-check: $tool is missing; skipped"; exit 77; }
done
if [ -z "${VELMORA_ON_PRIVATE_BUS:-}" ]; then
  VELMORA_ON_PRIVATE_BUS=1 exec dbus-run-session -- bash "$0" "$build"
fi

work="$(mktemp -d)"
app_pid=""
monitor_pid=""
clean_up() {
  local status=$?
  if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true; fi
  if [ -n "$monitor_pid" ]; then kill "$monitor_pid" 2>/dev/null || true; fi
  rm -rf "$work"
  exit "$status"
}
trap clean_up EXIT
fail() {
  echo "media-player-check: $*" >&2
  echo "--- program output:" >&2
  cat "$work/program.log" >&2
  exit 1
}
player() { playerctl --player=velmora "$@"; }
loud_bytes() { od -An -v -tu1 "$1" | tr -s ' ' '\n' | grep -cv '^0*$' || true; }

"$build/tools/make-demo-disc" --edition 101 --families 2 --out "$work/disc" >/dev/null
mkdir "$work/program" "$work/home" "$work/cache"
mkdir -m 700 "$work/runtime"
cp "$build/src/app/velmora" "$root/resources/Velmora.txt" "$work/program/"
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw"
export HOME="$work/home" XDG_CACHE_HOME="$work/cache" XDG_CONFIG_HOME="$work/home/.config"
export XDG_RUNTIME_DIR="$work/runtime"

dbus-monitor "type='signal',interface='org.freedesktop.DBus.Properties',member='PropertiesChanged'" \
  >"$work/signals.log" 2>&1 &
monitor_pid=$!
(cd "$work/disc" && exec "$work/program/velmora" --messages "$work/messages.jsonl") \
  >"$work/program.log" 2>&1 &
app_pid=$!

# The name appears within 2 s of the start.
appeared=""
for _ in $(seq 20); do
  if playerctl --list-all 2>/dev/null | grep -qx velmora; then appeared=yes; break; fi
  sleep 0.1
done
[ -n "$appeared" ] || fail "the name org.mpris.MediaPlayer2.velmora did not appear within 2 s"

# The first recording of the list, with the demo's texts.
player metadata >"$work/metadata.txt" || fail "no metadata"
cat "$work/metadata.txt"
for key in mpris:trackid mpris:length xesam:title xesam:artist xesam:album xesam:comment \
  xesam:genre mpris:artUrl; do
  grep -q "^velmora $key " "$work/metadata.txt" || fail "the metadata lacks $key"
done
grep -q "xesam:album  *Cantos de las Colinas Veradinas$" "$work/metadata.txt" ||
  fail "the album is not the edition's title"
art="$(player metadata mpris:artUrl)"
art_file="${art#file://}"
[ -s "$art_file" ] && [ "${art_file#"$XDG_CACHE_HOME/Velmora/"}" != "$art_file" ] ||
  fail "the picture $art is not a file of the cache folder"
first_title="$(player metadata xesam:title)"
first_track="$(player metadata mpris:trackid)"
[ "$(player status)" = Stopped ] || fail "a recording plays before play"

# Play: sound comes out and the position follows the time.
player play
sleep 0.5
[ "$(player status)" = Playing ] || fail "play did not play"
before="$(player position)"
sleep 1
after="$(player position)"
advance="$(awk -v a="$before" -v b="$after" 'BEGIN { printf "%.3f", b - a }')"
echo "media-player-check: the position went from $before to $after s in 1 s"
awk -v d="$advance" 'BEGIN { exit !(d >= 0.9 && d <= 1.1) }' ||
  fail "the position advanced by $advance s in 1 s"
loud="$(loud_bytes "$work/sound.raw")"
[ "$loud" -gt 1000 ] || fail "the captured sound is silent ($loud bytes not zero)"

# Rate is the slow-down: at 0.25 the position, the recording's own time, advances a quarter
# second a second; back at 1.0 it follows the time again.
rate_of() {
  dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.velmora /org/mpris/MediaPlayer2 \
    org.freedesktop.DBus.Properties.Get string:org.mpris.MediaPlayer2.Player "string:$1" |
    awk '/double/ { print $NF }'
}
set_rate() {
  dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.velmora /org/mpris/MediaPlayer2 \
    org.freedesktop.DBus.Properties.Set string:org.mpris.MediaPlayer2.Player string:Rate \
    "variant:double:$1" >/dev/null
}
[ "$(rate_of MinimumRate)" = 0.125 ] || fail "MinimumRate is $(rate_of MinimumRate)"
[ "$(rate_of MaximumRate)" = 1 ] || fail "MaximumRate is $(rate_of MaximumRate)"
player position 0
set_rate 0.25
[ "$(rate_of Rate)" = 0.25 ] || fail "Rate reads $(rate_of Rate) after setting 0.25"
sleep 0.5
[ "$(player status)" = Playing ] || fail "a change of Rate stopped the play"
before="$(player position)"
sleep 2
after="$(player position)"
per_second="$(awk -v a="$before" -v b="$after" 'BEGIN { printf "%.3f", (b - a) / 2 }')"
echo "media-player-check: at Rate 0.25 the position went from $before to $after s in 2 s ($per_second s a second)"
awk -v d="$per_second" 'BEGIN { exit !(d >= 0.22 && d <= 0.28) }' ||
  fail "at Rate 0.25 the position advanced by $per_second s a second"
set_rate 0.3
[ "$(rate_of Rate)" = 0.25 ] || fail "Rate 0.3 did not become the nearest offered, 0.25"
set_rate 1.0
[ "$(rate_of Rate)" = 1 ] || fail "Rate reads $(rate_of Rate) after setting 1.0"
sleep 0.5
grep -q '"Rate"' "$work/signals.log" || fail "no Rate change was signalled"

# Next plays the next recording.
player next
sleep 0.5
[ "$(player status)" = Playing ] || fail "next did not play"
[ "$(player metadata mpris:trackid)" != "$first_track" ] || fail "next stayed on $first_title"
echo "media-player-check: next: $(player metadata xesam:title)"

# OpenUri plays a recording of the collection from its file's address (in any letter case) and
# refuses every other address with an error, playing nothing else.
open_uri() {
  dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.velmora /org/mpris/MediaPlayer2 \
    org.mpris.MediaPlayer2.Player.OpenUri "string:$1"
}
player pause
sleep 0.3
before_refusals="$(player metadata mpris:trackid)"
outside="$work/outside.wav"
cp "$(find "$work/disc" -ipath '*/tapes/*' -type f | sort | head -1)" "$outside"
ln -s "$outside" "$work/disc/tapes/link out.wav"
for refused in "file:///etc/passwd" "http://example.org/tapes/x.wav" "file://$outside" \
  "file://$work/disc/tapes/../../outside.wav" "file://$work/disc/tapes/link%20out.wav" \
  "file://$work/disc/Velmora.txt"; do
  if open_uri "$refused" >/dev/null 2>"$work/refusal.txt"; then fail "OpenUri took $refused"; fi
  grep -q 'org.freedesktop.DBus.Error.InvalidArgs' "$work/refusal.txt" ||
    fail "OpenUri $refused: $(cat "$work/refusal.txt")"
done
[ "$(player status)" = Paused ] || fail "a refused address changed the play to $(player status)"
[ "$(player metadata mpris:trackid)" = "$before_refusals" ] || fail "a refused address changed the recording"
recording="$(find "$work/disc" -ipath '*/tapes/*' -type f -iname '*.wav' | sort | head -1)"
below="${recording#"$work/disc/"}"
open_uri "file://$work/disc/${below^^}" >/dev/null || fail "OpenUri refused $recording"
sleep 0.5
[ "$(player status)" = Playing ] || fail "OpenUri did not play $recording"
[ "$(player metadata mpris:trackid)" != "$before_refusals" ] || fail "OpenUri played the same recording"
echo "media-player-check: OpenUri ${below^^}: $(player metadata xesam:title)"

# The changes were signalled.
sleep 0.5
grep -q '"PlaybackStatus"' "$work/signals.log" || fail "no PlaybackStatus change was signalled"
grep -q '"Metadata"' "$work/signals.log" || fail "no Metadata change was signalled"

# A flood of calls, sent within about a second, leaves the program answering.
senders=()
start=$(date +%s.%N)
for _ in $(seq 10); do
  for _ in $(seq 100); do
    dbus-send --session --type=method_call --dest=org.mpris.MediaPlayer2.velmora \
      /org/mpris/MediaPlayer2 org.mpris.MediaPlayer2.Player.PlayPause >/dev/null &
    senders+=("$!")
  done
  wait "${senders[@]}" || true
  senders=()
done
end=$(date +%s.%N)
echo "media-player-check: 1000 PlayPause calls sent in $(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", b - a }') s"
status="$(timeout 5 playerctl --player=velmora status)" || fail "no answer after the flood"
case "$status" in Playing | Paused) ;; *) fail "after the flood the status is $status" ;; esac
kill -0 "$app_pid" || fail "the program ended during the flood"
[ ! -s "$work/messages.jsonl" ] || fail "the program asked or said something: $(cat "$work/messages.jsonl")"
echo "media-player-check: still answering after the flood ($status)"
