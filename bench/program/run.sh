#!/usr/bin/env bash
# The performance table from one command: the reading rows (reading_bench),
# then the program's own rows on a private Xvfb screen: start-up to the
# splash against a trivial Qt 6 window and with a settings file of every key
# against none, opening a million-cue SubRip, and
# CPU while playing a cue every 300 ms, natively and (with a Windows build)
# under Wine. Figures only: nothing here is a test.
#   bench/program/run.sh [NATIVE_BUILD [WINDOWS_BUILD]]
# Environment: BENCH_DISPLAY (default :72), BENCH_PLAY_SECONDS (default 20),
# BENCH_RUNS (reading runs, default 7; 0 only makes the files).
set -u
cd "$(dirname "$0")/../.."
native=${1:-build/native}
windows=${2:-build/windows}
display=${BENCH_DISPLAY:-:72}
play_seconds=${BENCH_PLAY_SECONDS:-20}
work=$(mktemp -d /tmp/telvora-bench.XXXXXX)
ticks=$(getconf CLK_TCK)
xvfb_pid=""
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "== reading (best of ${BENCH_RUNS:-7} runs; goal: <= 5x wc -l for MicroDVD, <= 8x the others; peak RSS <= 1.25x the file)"
if [ "${BENCH_RUNS:-7}" -gt 0 ]; then
  "$native/bench/reading_bench" --runs "${BENCH_RUNS:-7}" "$work/films"
else
  "$native/bench/script_dump" --make "$work/films"
fi

# user + system time of process $1 in ticks
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
ms_now() { date +%s%3N; }
percent() { awk -v t="$1" -v s="$2" -v k="$ticks" 'BEGIN { printf "%.2f", 100 * t / k / s }'; }

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
# A private single-copy folder: no other copy of the program takes the file.
export XDG_RUNTIME_DIR=$work/run
# A settings folder of its own: nothing lands in the user's.
export XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb

# Milliseconds and CPU ticks from starting "$@" to its window named $title
# being shown; the process is left running in program_pid.
start_until_window() {
  local title=$1
  shift
  local started
  started=$(ms_now)
  "$@" >/dev/null 2>&1 &
  program_pid=$!
  # Polled every few milliseconds (xdotool's own --sync waits half a second).
  for _ in $(seq 3000); do
    xdotool search --onlyvisible --name "^${title}\$" >/dev/null 2>&1 && break
    sleep 0.005
  done
  shown_ms=$(($(ms_now) - started))
  shown_ticks=$(cpu_ticks "$program_pid")
}
stop_program() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
  program_pid=""
}

echo "== start-up to the splash (native; best of 5; goal: <= 1.4x a trivial Qt 6 window)"
best() { sort -n | head -1; }
for name in trivial telvora; do
  : > "$work/$name.ms"; : > "$work/$name.ticks"
  for _ in 1 2 3 4 5; do
    if [ "$name" = trivial ]; then
      start_until_window Trivial "$native/bench/trivial_window"
    else
      start_until_window Splas "$native/bin/telvora"
    fi
    echo "$shown_ms" >> "$work/$name.ms"
    echo "$shown_ticks" >> "$work/$name.ticks"
    stop_program
  done
done
t_ms=$(best < "$work/trivial.ms"); p_ms=$(best < "$work/telvora.ms")
t_cpu=$(($(best < "$work/trivial.ticks") * 1000 / ticks)); p_cpu=$(($(best < "$work/telvora.ticks") * 1000 / ticks))
awk -v p="$p_ms" -v t="$t_ms" -v pc="$p_cpu" -v tc="$t_cpu" 'BEGIN {
  printf "splash %d ms, CPU %d ms; trivial window %d ms, CPU %d ms; %.2fx (goal <= 1.4x)\n",
    p, pc, t, tc, p / t }'

# A settings file with every key: the cue style, the panel's place, the
# overlay's placement on this screen, the last file, ten recent scripts,
# the follow choice and the remembered sync.
settings_file=$work/settings/telvora/telvora.ini
mkdir -p "$(dirname "$settings_file")"
{
  printf '[cues]\nfont=Arial\nsize=24\nbold=true\nitalic=false\ncolour=#ffff00\n'
  printf 'outline_colour=#000000\noutline_width=2\nshadow_offset=0\nshadow_colour=#000000\n'
  printf 'box_colour=#000000\nbox_opacity=0\nposition=bottom\nmargin=auto\nwidth=100\n'
  printf 'alignment=centre\nline_spacing=100\nignore_script_styling=true\n\n'
  printf '[panel]\nposition=200,420\n\n[placement]\n0,0,1024x768=10,600,1004,127\n\n'
  printf '[open]\nlast_file=%s/films/film1.srt\n\n[recent]\n' "$work"
  for i in $(seq 1 10); do printf '%d=%s/films/film%d.srt\n' "$i" "$work" "$i"; done
  printf '\n[follow]\nchoice=off\n\n[sync]\nremember=true\nframe_rate=23.976\nhold=5\ndelay=0\n'
} > "$settings_file"
echo "== start-up to the splash with that settings file against none (best of 5 pairs; goal: within 20 ms)"
: > "$work/with.ms"; : > "$work/without.ms"
for _ in 1 2 3 4 5; do
  rm -rf "$XDG_CONFIG_HOME"
  start_until_window Splas "$native/bin/telvora"
  echo "$shown_ms" >> "$work/without.ms"
  stop_program
  XDG_CONFIG_HOME=$work/settings start_until_window Splas "$native/bin/telvora"
  echo "$shown_ms" >> "$work/with.ms"
  stop_program
done
w_ms=$(best < "$work/with.ms"); n_ms=$(best < "$work/without.ms")
echo "with settings ${w_ms} ms, without ${n_ms} ms: $((w_ms - n_ms)) ms more (goal <= 20 ms)"

# A script of a cue every 300 ms (shown 200 ms), long enough to play through.
{
  for i in $(seq 0 999); do
    s=$((i * 300 + 1000)); e=$((s + 200))
    printf '%d\n%02d:%02d:%02d,%03d --> %02d:%02d:%02d,%03d\nCue number %d\n\n' $((i + 1)) \
      $((s / 3600000)) $((s / 60000 % 60)) $((s / 1000 % 60)) $((s % 1000)) \
      $((e / 3600000)) $((e / 60000 % 60)) $((e / 1000 % 60)) $((e % 1000)) "$i"
  done
} > "$work/every300ms.srt"

# The splash's Close button and the panel's Play hot spot on a 1024 x 768
# screen (as tools/run.sh clicks them).
click() { xdotool mousemove "$1" "$2" click 1; sleep 0.5; }

# CPU % of process program_pid over play_seconds once Play is pressed.
play_and_measure() {
  click 324 550
  sleep 2
  click 656 301
  sleep 2
  local before after
  before=$(cpu_ticks "$program_pid")
  sleep "$play_seconds"
  after=$(cpu_ticks "$program_pid")
  played_percent=$(percent $((after - before)) "$play_seconds")
}

echo "== CPU while playing a cue every 300 ms (${play_seconds} s; goal: native <= 0.4 %, Wine <= 1.5x native)"
start_until_window Splas "$native/bin/telvora" "$work/every300ms.srt"
play_and_measure
native_percent=$played_percent
stop_program
echo "native: ${native_percent} % of a core"

if [ -x "$windows/bin/telvora.exe" ] && command -v wine >/dev/null; then
  export WINEPREFIX=$work/wine WINEDEBUG=-all
  wineboot -i >/dev/null 2>&1
  start_until_window Splas wine "$windows/bin/telvora.exe" "$(winepath -w "$work/every300ms.srt" 2>/dev/null)"
  # The program's own process: wine execs into it, keeping the id.
  play_and_measure
  wine_percent=$played_percent
  stop_program
  wineserver -k 2>/dev/null
  awk -v w="$wine_percent" -v n="$native_percent" 'BEGIN {
    printf "Wine: %s %% of a core, %.1fx native (goal <= 1.5x)\n", w, (n > 0 ? w / n : 0) }'
else
  echo "Wine: no Windows build at $windows (skipped)"
fi

echo "== opening a 1,000,000-cue SubRip in the program (goal: <= 0.35 s CPU)"
start_until_window Splas "$native/bin/telvora" "$work/films/big.srt"
at_splash=$(cpu_ticks "$program_pid")
click 324 550
# Opened once the CPU time stops growing for a second.
last=-1
for _ in $(seq 60); do
  now=$(cpu_ticks "$program_pid")
  [ "$now" = "$last" ] && break
  last=$now
  sleep 1
done
stop_program
awk -v t=$((last - at_splash)) -v k="$ticks" 'BEGIN { printf "open: %.2f s CPU after the splash\n", t / k }'
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
