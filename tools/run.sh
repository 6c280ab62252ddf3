#!/usr/bin/env bash
# Builds Telvora and starts it: on Linux the native program (Qt 6), or with
# --wine the Windows build under Wine. On your display when there is one;
# otherwise on a virtual screen, where it plays the bundled sample script
# (opened through the open dialog and started with the mouse and the
# keyboard, as a user would) and writes a screenshot to
# build/screenshot-N.png every few seconds.
#
#   tools/run.sh [--wine] [script]
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
# A script named by a relative path is looked for in the caller's folder
# first, then in the repository's.
arguments=()
for argument in "$@"; do
  if [[ $argument != /* && $argument != -* && -e $argument ]]; then
    argument="$(realpath -- "$argument")"
  fi
  arguments+=("$argument")
done
set -- "${arguments[@]}"
cd "$repo"
tools/setup-deps.sh
mkdir -p build

wine_build=no
if [ "${1:-}" = "--wine" ]; then
  wine_build=yes
  shift
fi

if [ "$wine_build" = yes ]; then
  cmake -S . -B build/windows -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" >build/windows.configure.log
  cmake --build build/windows -j"${JOBS:-2}" --target telvora TelvDll >build/windows.build.log ||
    { tail -40 build/windows.build.log; exit 1; }
  exe="$repo/build/windows/bin/telvora.exe"
  # shellcheck source=tools/wine-env.sh
  . tools/wine-env.sh
  wine_prefix_prepare
  start=(wine "$exe")
  sample="Z:${repo//\//\\}\\resources\\sample\\demo.sub"
else
  cmake -S . -B build/native -DCMAKE_BUILD_TYPE=RelWithDebInfo >build/native.configure.log
  cmake --build build/native -j"${JOBS:-2}" --target telvora >build/native.build.log ||
    { tail -40 build/native.build.log; exit 1; }
  start=("$repo/build/native/bin/telvora")
  sample="$repo/resources/sample/demo.sub"
fi

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "${start[@]}" "$@"
fi

# No display: a virtual screen, the sample script, and screenshots.
. tools/xvfb.sh
xvfb_start
cleanup() {
  [ "$wine_build" = yes ] && wine_stop
  [ -n "${program_pid:-}" ] && kill "$program_pid" 2>/dev/null
  xvfb_stop
}
trap cleanup EXIT
echo "No display: running on virtual screen $DISPLAY; screenshots go to build/."
"${start[@]}" &
program_pid=$!
sleep 4
click() { xdotool mousemove "$1" "$2" click 1; sleep 1; }
# 1024 x 768 screen: the splash and the panel are centred.
click 324 550                      # the splash's Close button
click 505 481                      # the panel's open hot spot
sleep 2
xdotool type --delay 30 "$sample"
xdotool key Return
sleep 2
click 656 301                      # the panel's Play hot spot
for n in $(seq 1 10); do
  sleep 3
  import -window root "build/screenshot-$n.png" 2>/dev/null && echo "build/screenshot-$n.png"
done
echo "Done; the program keeps running until you press Ctrl+C."
wait
