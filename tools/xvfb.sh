#!/usr/bin/env bash
# Sourced: starts a private Xvfb screen (1024 x 768 unless a size is given,
# Composite on) and exports DISPLAY; xvfb_stop ends it. The first free display
# from $XVFB_FIRST_DISPLAY (90 by default) is taken. xephyr_start puts a
# nested server of one Xinerama screen per size, side by side, on that screen
# and exports its DISPLAY instead; xephyr_stop ends it. openbox_start runs
# the openbox window manager on the current DISPLAY (log to $1) and waits
# until it manages the screen; openbox_stop ends it.
xvfb_start() {
  local size=${1:-1024x768}
  local n=${XVFB_FIRST_DISPLAY:-90}
  local attempt
  # A server that dies at start (its display taken after all) leaves the
  # number to another one: the next is tried, so nothing answers for it.
  for attempt in 1 2 3 4 5; do
    while [ -e "/tmp/.X${n}-lock" ] || [ -e "/tmp/.X11-unix/X${n}" ]; do n=$((n + 1)); done
    Xvfb ":${n}" -screen 0 "${size}x24" -extension Composite -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    export DISPLAY=":${n}"
    for _ in $(seq 1 50); do
      kill -0 "$XVFB_PID" 2>/dev/null || break
      xdpyinfo >/dev/null 2>&1 && kill -0 "$XVFB_PID" 2>/dev/null && return 0
      sleep 0.1
    done
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
    n=$((n + 1))
  done
  XVFB_PID=
  echo "Xvfb did not start" >&2
  return 1
}
xvfb_stop() {
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  XVFB_PID=
}
xephyr_start() {
  local n=90 args=() left=0 size
  while [ -e "/tmp/.X${n}-lock" ] || [ -e "/tmp/.X11-unix/X${n}" ]; do n=$((n + 1)); done
  for size in "$@"; do
    [ "$left" -gt 0 ] && args+=(-origin "${left},0")
    args+=(-screen "$size")
    left=$((left + ${size%x*}))
  done
  Xephyr ":${n}" +xinerama "${args[@]}" -no-host-grab -nolisten tcp >/dev/null 2>&1 &
  XEPHYR_PID=$!
  export DISPLAY=":${n}"
  for _ in $(seq 1 50); do
    xdpyinfo >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "Xephyr did not start" >&2
  return 1
}
xephyr_stop() {
  [ -n "${XEPHYR_PID:-}" ] && kill "$XEPHYR_PID" 2>/dev/null && wait "$XEPHYR_PID" 2>/dev/null
  XEPHYR_PID=
}
openbox_start() {
  local attempt
  for attempt in 1 2 3; do
    openbox >>"${1:-/dev/null}" 2>&1 &
    OPENBOX_PID=$!
    for _ in $(seq 1 100); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
      # Gone at once (the screen refused it): start it again.
      kill -0 "$OPENBOX_PID" 2>/dev/null || break
      sleep 0.1
    done
    kill "$OPENBOX_PID" 2>/dev/null
    wait "$OPENBOX_PID" 2>/dev/null
    sleep 0.5
  done
  OPENBOX_PID=
  echo "openbox did not start on $DISPLAY" >&2
  return 1
}
openbox_stop() {
  [ -n "${OPENBOX_PID:-}" ] && kill "$OPENBOX_PID" 2>/dev/null && wait "$OPENBOX_PID" 2>/dev/null
  OPENBOX_PID=
}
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
