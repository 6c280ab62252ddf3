#!/usr/bin/env bash
# The Linux program's CPU while it follows a playing mpv (with mpv-mpris, on
# a private session bus), a cue every second on the overlay, on a private
# Xvfb screen. Figures only: nothing here is a test.
#   bench/follow/program_cpu.sh [NATIVE_BUILD]      (BENCH_SECONDS, default 60)
set -u
cd "$(dirname "$0")/../.."
native=$(realpath "${1:-build/native}")
seconds=${BENCH_SECONDS:-60}
work=$(mktemp -d /tmp/telvora-follow-cpu.XXXXXX)
ticks=$(getconf CLK_TCK)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }

display=${BENCH_DISPLAY:-:79}
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
# A settings folder of its own: nothing lands in the user's.
export DISPLAY=$display QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
dbus-daemon --session --address="unix:path=$work/bus" --nofork --print-pid >/dev/null 2>&1 &
pids+=($!)
export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/bus
sox -n -r 8000 -c 1 -b 8 "$work/tone.wav" synth $((seconds + 120)) sine 440 2>/dev/null
awk -v n=$((seconds + 120)) 'BEGIN { for (k = 0; k < n; k++)
  printf "%d\n%02d:%02d:%02d,000 --> %02d:%02d:%02d,500\nCue %d\n\n", k + 1, k / 3600, k / 60 % 60,
    k % 60, k / 3600, k / 60 % 60, k % 60, k }' >"$work/film.srt"
mpv --no-config --no-video --ao=null --ao-null-buffer=0.05 --no-terminal \
  --script=/usr/lib/mpv-mpris/mpris.so "$work/tone.wav" >/dev/null 2>&1 &
pids+=($!)
"$native/bin/telvora" --follow auto "$work/film.srt" >/dev/null 2>&1 &
program=$!
pids+=("$program")
# The splash: closed as the user closes it.
for _ in $(seq 100); do xdotool search --onlyvisible --name '^Splas$' >/dev/null 2>&1 && break; sleep 0.1; done
splash=$(xdotool search --onlyvisible --name '^Splas$' 2>/dev/null | head -1)
if [ -n "$splash" ]; then
  eval "$(xdotool getwindowgeometry --shell "$splash")"
  xdotool mousemove $((X + 40)) $((Y + 346)) click 1  # its "Close"
fi
sleep 5
before=$(cpu_ticks "$program")
sleep "$seconds"
after=$(cpu_ticks "$program")
[ -n "${BENCH_SHOT:-}" ] && import -window root "$BENCH_SHOT"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
awk -v t=$((after - before)) -v s="$seconds" -v k="$ticks" \
  'BEGIN { printf "telvora following mpv, a cue a second, over %d s: %.2f %% of a core (goal <= 0.5 %%)\n", s, 100 * t / k / s }'
