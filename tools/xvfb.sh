#!/usr/bin/env bash
# Sourced: starts a private Xvfb screen (1024 x 768 unless a size is given,
# Composite on) and exports DISPLAY; xvfb_stop ends it. The first free display
# from $XVFB_FIRST_DISPLAY (90 by default) is taken. xephyr_start puts a
# nested server of one Xinerama screen per size, side by side, on that screen
# and exports its DISPLAY instead; xephyr_stop ends it. openbox_start runs
# the openbox window manager on the current DISPLAY (log to $1) and waits
# until it manages the screen; openbox_stop ends it.
# The first display number from $1 on that no server runs.
free_display() {
  local n=$1
  while [ -e "/tmp/.X${n}-lock" ] || [ -e "/tmp/.X11-unix/X${n}" ]; do n=$((n + 1)); done
  echo "$n"
}
# Waits up to $2 tenths of a second for the command after them to succeed
# while process $1 lives; false if it ended or the time ran out.
wait_ready() {
  local pid=$1 tenths=$2
  shift 2
  for _ in $(seq 1 "$tenths"); do
    kill -0 "$pid" 2>/dev/null || return 1
    "$@" >/dev/null 2>&1 && kill -0 "$pid" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}
# Ends the process whose id the variable named $1 holds, and clears it.
stop_process() {
  local pid=${!1:-}
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  printf -v "$1" '%s' ''
}
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

xvfb_start() {
  local size=${1:-1024x768} n=${XVFB_FIRST_DISPLAY:-90} attempt
  # A server that dies at start (its display taken after all) leaves the
  # number to another one: the next is tried, so nothing answers for it.
  for attempt in 1 2 3 4 5; do
    n=$(free_display "$n")
    Xvfb ":${n}" -screen 0 "${size}x24" -extension Composite -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    export DISPLAY=":${n}"
    wait_ready "$XVFB_PID" 50 xdpyinfo && return 0
    stop_process XVFB_PID
    n=$((n + 1))
  done
  echo "Xvfb did not start" >&2
  return 1
}
xvfb_stop() { stop_process XVFB_PID; }
xephyr_start() {
  local n args=() left=0 size
  n=$(free_display 90)
  for size in "$@"; do
    [ "$left" -gt 0 ] && args+=(-origin "${left},0")
    args+=(-screen "$size")
    left=$((left + ${size%x*}))
  done
  Xephyr ":${n}" +xinerama "${args[@]}" -no-host-grab -nolisten tcp >/dev/null 2>&1 &
  XEPHYR_PID=$!
  export DISPLAY=":${n}"
  wait_ready "$XEPHYR_PID" 50 xdpyinfo && return 0
  echo "Xephyr did not start" >&2
  return 1
}
xephyr_stop() { stop_process XEPHYR_PID; }
# A nested server of one screen of size $1 whose size RandR can change
# (`xrandr -s 800x600`), which Xvfb's cannot; xephyr_stop ends it.
xephyr_resizable_start() {
  local n
  n=$(free_display 90)
  Xephyr ":${n}" -screen "${1:-1024x768}" -resizeable -no-host-grab -nolisten tcp >/dev/null 2>&1 &
  XEPHYR_PID=$!
  export DISPLAY=":${n}"
  wait_ready "$XEPHYR_PID" 50 xdpyinfo && return 0
  echo "Xephyr did not start" >&2
  return 1
}
openbox_start() {
  local attempt
  for attempt in 1 2 3; do
    openbox >>"${1:-/dev/null}" 2>&1 &
    OPENBOX_PID=$!
    # Gone at once (the screen refused it) or never ready: started again.
    wait_ready "$OPENBOX_PID" 100 wm_ready && return 0
    stop_process OPENBOX_PID
    sleep 0.5
  done
  echo "openbox did not start on $DISPLAY" >&2
  return 1
}
openbox_stop() { stop_process OPENBOX_PID; }
# A virtual screen with openbox on it (log to $1), started afresh once more
# if either part fails; desktop_stop ends both.
desktop_start() {
  xvfb_start && openbox_start "$1" && return 0
  openbox_stop
  xvfb_stop
  xvfb_start && openbox_start "$1"
}
desktop_stop() {
  openbox_stop
  xvfb_stop
}
