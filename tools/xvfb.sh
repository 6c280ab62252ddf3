#!/usr/bin/env bash
# Sourced: starts a private Xvfb screen (1024 x 768, Composite on) and
# exports DISPLAY; xvfb_stop ends it. The first free display from
# $XVFB_FIRST_DISPLAY (90 by default) is taken.
xvfb_start() {
  local n=${XVFB_FIRST_DISPLAY:-90}
  while [ -e "/tmp/.X${n}-lock" ] || [ -e "/tmp/.X11-unix/X${n}" ]; do n=$((n + 1)); done
  Xvfb ":${n}" -screen 0 1024x768x24 -extension Composite -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  export DISPLAY=":${n}"
  for _ in $(seq 1 50); do
    xdpyinfo >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "Xvfb did not start" >&2
  return 1
}
xvfb_stop() {
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  XVFB_PID=
}
