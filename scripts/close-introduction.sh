# Sourced by the checks that drive the real program ($app_pid) on a virtual screen.
# The introduction that shows over the main window just after start (it has the main window's
# caption and is smaller): a click closes it. Nothing happens when none shows in five seconds.
close_introduction() {
  for _ in $(seq 25); do
    local windows
    windows="$(for w in $(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null); do
      # A window that closed since the search is passed over.
      geometry="$(xdotool getwindowgeometry --shell "$w" 2>/dev/null)" || continue
      eval "$geometry"
      echo "$((WIDTH * HEIGHT)) $w $(xdotool getwindowname "$w" 2>/dev/null)"
    done | sort -rn)"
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
