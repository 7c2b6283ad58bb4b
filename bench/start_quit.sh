#!/usr/bin/env bash
# Start to quit: the program on a collection with --quit-after-start, and a plain Qt Widgets
# program with a main window, a menu bar and a tree beside it, each run several times. For each:
# the median wall time from start to end, the processor time, the peak resident memory, and the
# time from start to the first window shown (first_window_probe, loaded with LD_PRELOAD).
# Then both stand with their window open: the program with every family of its list unfolded
# (its settings say so; at most the 20 a window keeps, enough for the demo's seven) and the Qt
# program with --stay. A second after the first window is shown, the resident memory and its
# peak so far are read from /proc, and each is ended.
#
#   bash bench/start_quit.sh [BUILD_DIR] [COLLECTION_FOLDER] [RUNS]
#
# BUILD_DIR is a build with -DVELMORA_BENCH=ON (default build-bench); without a collection
# folder the demo collection is made in a temporary folder. QT_QPA_PLATFORM defaults to
# offscreen (give xcb with a DISPLAY to include the X11 start) and SDL_AUDIODRIVER to dummy.
# With hyperfine installed it also gives its own figures of the wall time.
set -euo pipefail
cd "$(dirname "$0")/.."
build="$(realpath "${1:-build-bench}")"
collection="${2:-}"
runs="${3:-20}"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
if [ -z "$collection" ]; then
  collection="$work/demo"
  "$build/tools/make-demo-disc" --edition 101 --code -18345 --out "$collection" >/dev/null
  cp resources/Velmora.txt "$collection/"
fi
mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
# The program writes its settings beside itself: run a copy of it, so that the build's settings
# play no part.
mkdir -p "$work/program"
cp "$build/src/app/velmora" "$work/program/"
probe="$build/bench/first_window_probe.so"

python3 - "$probe" "$runs" "$collection" "$work/program/velmora" "$build/bench/bench_trivial_qt_program" <<'PY'
import os, re, signal, statistics, subprocess, sys, time
probe, runs, collection = sys.argv[1], int(sys.argv[2]), sys.argv[3]
programs = [("velmora", [sys.argv[4], "--quit-after-start"]), ("trivial Qt", [sys.argv[5]])]
settings = os.path.join(os.path.dirname(sys.argv[4]), "Velmora.ini")

def run_once(command):
    env = dict(os.environ, LD_PRELOAD=probe)
    start = time.time()
    process = subprocess.Popen(command, cwd=collection, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, text=True)
    err = process.stderr.read()
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.time() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        sys.exit(f"{command[0]} ended with {process.returncode}:\n{err}")
    shown = [float(l.split(":")[1]) for l in err.splitlines() if l.startswith("first window shown:")]
    return (wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024,
            shown[0] - start if shown else float("nan"))

print(f"{runs} runs each, QT_QPA_PLATFORM={os.environ['QT_QPA_PLATFORM']}, medians:")
print(f"{'':12} {'wall ms':>8} {'cpu ms':>8} {'peak MB':>8} {'window ms':>10}")
for name, command in programs:
    run_once(command)  # warms the file cache
    figures = list(zip(*[run_once(command) for _ in range(runs)]))
    wall, cpu, peak, shown = (statistics.median(f) for f in figures)
    print(f"{name:12} {wall*1000:8.1f} {cpu*1000:8.1f} {peak:8.1f} {shown*1000:10.1f}")

# The settings of the window with every family unfolded: the view state keeps its region flags
# and its five numbers, and lists the families 1 to 20 (those the collection lacks are skipped).
def unfold_every_family(text):
    def visible(match):
        items = match.group(2).split(",")
        kept = items[:6] if len(items[0]) >= 6 else items[:5]
        return match.group(1) + ",".join(kept + [str(f) for f in range(1, 21)])
    return re.sub(r"(?m)^(Visible=)([^\r\n]*)", visible, text, count=1)

with open(settings, encoding="latin-1", newline="") as f:
    unfolded = unfold_every_family(f.read())

def standing_memory(command):
    with open(settings, "w", encoding="latin-1", newline="") as f:
        f.write(unfolded)
    env = dict(os.environ, LD_PRELOAD=probe)
    process = subprocess.Popen(command, cwd=collection, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, text=True)
    for line in process.stderr:
        if line.startswith("first window shown:"):
            break
    time.sleep(1)
    with open(f"/proc/{process.pid}/status") as f:
        status = dict(l.split(":", 1) for l in f)
    process.send_signal(signal.SIGTERM)
    process.stderr.close()
    process.wait()
    return tuple(int(status[k].split()[0]) / 1024 for k in ("VmRSS", "VmHWM"))

standing = [("velmora", [sys.argv[4]]), ("trivial Qt", [sys.argv[5], "--stay"])]
print(f"standing, every family unfolded, medians:")
print(f"{'':12} {'resident MB':>12} {'peak MB':>8}")
for name, command in standing:
    figures = list(zip(*[standing_memory(command) for _ in range(runs)]))
    resident, peak = (statistics.median(f) for f in figures)
    print(f"{name:12} {resident:12.1f} {peak:8.1f}")
PY

if command -v hyperfine >/dev/null; then
  (cd "$collection" && hyperfine -N --warmup 2 --runs "$runs" \
    -n velmora "$work/program/velmora --quit-after-start" \
    -n "trivial Qt" "$build/bench/bench_trivial_qt_program")
fi
