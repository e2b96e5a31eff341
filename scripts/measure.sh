#!/usr/bin/env bash
# Whole-process figures of the real game, measured as a new user meets it: a 1280x720 window on a virtual X
# display (Xvfb), a fresh data folder each run, both renderers, the median of RUNS runs (default 5).
#   launch to first frame and to the start menu, resident memory at the menu and at its peak, idle CPU on
#   the start menu and on the map (ms of CPU per second over IDLE seconds, default 10), how punctually
#   frames start, and CPU on a screen with one looping clip (bench_loop_clip).
# Needs a default build (scripts/test.sh or cmake --build --preset default); installs Xvfb and xdotool when
# they are missing. Prints a Markdown table for the README's performance section.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build="$root/build/default"
game="$build/brightmoss"
clipBench="$build/bench/bench_loop_clip"
runs="${RUNS:-5}"
idle="${IDLE:-10}"

for f in "$game" "$clipBench"; do
    [ -x "$f" ] || { echo "measure.sh: $f is missing; build the default preset first" >&2; exit 1; }
done

need=()
command -v Xvfb >/dev/null || need+=(xvfb)
command -v xdotool >/dev/null || need+=(xdotool)
if [ ${#need[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installing: ${need[*]}" >&2
    $sudo apt-get update -q >&2
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${need[@]}" >&2
fi

work=$(mktemp -d)
xvfbPid=""
gamePid=""
cleanup() {
    [ -n "$gamePid" ] && kill "$gamePid" 2>/dev/null || true
    [ -n "$xvfbPid" ] && kill "$xvfbPid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

display=""
for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "measure.sh: no free X display number" >&2; exit 1; }
Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfbPid=$!
sleep 1
export DISPLAY="$display" SDL_AUDIODRIVER=dummy

ticks=$(getconf CLK_TCK)
nowMs() { date +%s%3N; }
# Epoch ms of the first log line that contains $2.
logMs() {
    local line
    line=$(grep -m1 -F "$2" "$1") || return 1
    date -d "$(echo "$line" | sed -E 's/^\[([^]]+)\].*/\1/')" +%s%3N
}
waitFor() {  # file text seconds
    local end=$(($(date +%s) + $3))
    while ! grep -qF "$2" "$1" 2>/dev/null; do
        [ "$(date +%s)" -lt "$end" ] || return 1
        sleep 0.05
    done
}
cpuTicks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# CPU milliseconds per second of process $1 over $2 seconds.
cpuRate() {
    local a b
    a=$(cpuTicks "$1")
    sleep "$2"
    b=$(cpuTicks "$1")
    echo $(((b - a) * 1000 * 1000 / ticks / ($2 * 1000)))
}
kib() { awk -v k="$2" '$1 == k":" {print $2}' "/proc/$1/status"; }
median() { tr ' ' '\n' | grep -v '^$' | sort -n | awk '{a[NR] = $1} END {print (NR ? a[int((NR + 1) / 2)] : "n/a")}'; }

declare -A results
record() { results[$1]="${results[$1]:-} $2"; }

measureGame() {  # renderer run
    local renderer=$1 log="$work/game-$1-$2.log" start pid window
    mkdir -p "$work/data-$1-$2"
    start=$(nowMs)
    XDG_DATA_HOME="$work/data-$1-$2" "$game" --renderer "$renderer" --window 1280x720 >"$log" 2>&1 &
    gamePid=$!
    pid=$gamePid
    waitFor "$log" "StartMenuScene is up" 60 || { echo "measure.sh: no start menu ($log)" >&2; return 1; }
    record "$renderer-first" $(($(logMs "$log" "First frame drawn") - start))
    record "$renderer-menu" $(($(logMs "$log" "StartMenuScene is up") - start))
    record "$renderer-textures" "$(grep -m1 -F "StartMenuScene is up" "$log" | sed -E 's/.*\(([0-9]+) MiB of textures.*/\1/')"
    sleep 2  # the menu's entrance animations end
    record "$renderer-rss" $(($(kib "$pid" VmRSS) / 1024))
    record "$renderer-idle-menu" "$(cpuRate "$pid" "$idle")"
    # PLAY! sits at 70 % of the width and 85 % of the height of the start menu.
    window=$(xdotool search --sync --pid "$pid" --name Brightmoss | head -1)
    xdotool mousemove --window "$window" 894 609 click 1
    waitFor "$log" "LobbyScene is up" 30 || { echo "measure.sh: the map did not open ($log)" >&2; return 1; }
    sleep 3  # the map's glide ends
    record "$renderer-idle-map" "$(cpuRate "$pid" "$idle")"
    record "$renderer-peak" $(($(kib "$pid" VmHWM) / 1024))
    kill -TERM "$pid"
    wait "$pid" || true
    gamePid=""
    local frames
    frames=$(grep -F "Frames:" "$log" | tail -1)
    record "$renderer-late" "$(echo "$frames" | sed -E 's/.*drawn; ([0-9]+) started.*/\1/')"
    record "$renderer-frames" "$(echo "$frames" | sed -E 's/.*Frames: ([0-9]+) run.*/\1/')"
    record "$renderer-latest" "$(echo "$frames" | sed -E 's/.*latest by ([0-9.]+) ms.*/\1/')"
    grep -F "Stage " "$log" | head -1 | sed -E 's/.*renderer: //' >"$work/renderer-$renderer.txt"
}

# The start menu in a 960x540 window, which loads the "-sd" pictures.
measureSd() {  # renderer run
    local log="$work/sd-$1-$2.log"
    mkdir -p "$work/sd-data-$1-$2"
    XDG_DATA_HOME="$work/sd-data-$1-$2" "$game" --renderer "$1" --window 960x540 >"$log" 2>&1 &
    gamePid=$!
    waitFor "$log" "StartMenuScene is up" 60 || { echo "measure.sh: no start menu ($log)" >&2; return 1; }
    sleep 2
    record "$1-sd-rss" $(($(kib "$gamePid" VmRSS) / 1024))
    record "$1-sd-textures" "$(grep -m1 -F "StartMenuScene is up" "$log" | sed -E 's/.*\(([0-9]+) MiB of textures.*/\1/')"
    kill -TERM "$gamePid"
    wait "$gamePid" || true
    gamePid=""
}

measureClip() {  # renderer
    local out
    out=$("$clipBench" --renderer "$1" --frames $((idle * 30)) 2>/dev/null | grep loopingClip)
    record "$1-clip" "$(echo "$out" | sed -E 's/.*cpu_ms_per_s=([0-9.]+).*/\1/' | cut -d. -f1)"
}

loadBefore=$(cut -d' ' -f1 /proc/loadavg)
"$game" --frames 1 --window 1280x720 2>&1 | grep -F "Stage " | head -1 | sed -E 's/.*renderer: //' >"$work/renderer-auto.txt"
for renderer in software gpu; do
    for i in $(seq 1 "$runs"); do
        echo "run $i, $renderer renderer" >&2
        measureGame "$renderer" "$i"
        measureClip "$renderer"
        measureSd "$renderer" "$i"
    done
done

m() { echo "${results[$1]}" | median; }
cpu=$(grep -m1 "model name" /proc/cpuinfo | sed 's/.*: //')
echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC') by scripts/measure.sh on $(nproc) cores ($cpu), $(($(awk '/MemTotal/ {print $2}' /proc/meminfo) / 1024 / 1024)) GiB, load average $loadBefore before and $(cut -d' ' -f1 /proc/loadavg) after,"
echo "Xvfb 1280x720; median of $runs runs. Left to choose, the game takes: $(cat "$work/renderer-auto.txt")."
echo "GPU column: $(cat "$work/renderer-gpu.txt")."
echo
echo "| figure | target | software renderer | GPU renderer |"
echo "| --- | --- | --- | --- |"
echo "| launch to first frame | | $(m software-first) ms | $(m gpu-first) ms |"
echo "| launch to start menu | < 500 ms on 8 cores | $(m software-menu) ms | $(m gpu-menu) ms |"
echo "| idle CPU, start menu | < 20 ms/s | $(m software-idle-menu) ms/s | $(m gpu-idle-menu) ms/s |"
echo "| idle CPU, map | < 20 ms/s | $(m software-idle-map) ms/s | $(m gpu-idle-map) ms/s |"
echo "| CPU, one looping clip | < 150 ms/s (software) | $(m software-clip) ms/s | $(m gpu-clip) ms/s |"
echo "| frames started > 1 ms late | 0 | $(m software-late) of $(m software-frames) (latest $(m software-latest) ms) | $(m gpu-late) of $(m gpu-frames) (latest $(m gpu-latest) ms) |"
echo "| textures held at the start menu, decoded | | $(m software-textures) MiB | $(m gpu-textures) MiB |"
echo "| RSS at the start menu | <= textures + 64 MiB, < 250 MiB | $(m software-rss) MiB | $(m gpu-rss) MiB |"
echo "| peak RSS (after the map) | | $(m software-peak) MiB | $(m gpu-peak) MiB |"
echo "| textures held at the start menu, 960x540 (\"-sd\"), decoded | | $(m software-sd-textures) MiB | $(m gpu-sd-textures) MiB |"
echo "| RSS at the start menu, 960x540 (\"-sd\") | < 100 MiB | $(m software-sd-rss) MiB | $(m gpu-sd-rss) MiB |"
