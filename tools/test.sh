#!/usr/bin/env bash
# Builds every configuration and runs every test: native, sanitized, and the
# Windows programs under Wine on a private Xvfb screen. Prints one line
# "N passed, N failed" and exits non-zero on any failure.
set -uo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
cd "$repo"
# As many compile jobs as the machine has cores (JOBS overrides).
jobs="${JOBS:-$(nproc)}"

tools/setup-deps.sh || exit 1

results="$repo/build/test-results"
rm -rf "$results"
mkdir -p "$results"
failed_programs=0

configure_and_build() {  # dir, [--target T], cmake args...
  local dir=$1; shift
  local target=()
  if [ "${1:-}" = "--target" ]; then target=(--target "$2"); shift 2; fi
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >"$dir.configure.log" 2>&1 ||
    { cat "$dir.configure.log"; return 1; }
  cmake --build "$dir" -j"$jobs" "${target[@]}" >"$dir.build.log" 2>&1 ||
    { grep -E 'error|Error' "$dir.build.log" | head -50; return 1; }
}

run_suite() {  # name, build dir, [ctest args...]
  local name=$1 dir=$2
  shift 2
  echo "== $name tests"
  mkdir -p "$results/$name"
  local report_dir="$results/$name/"
  # Programs under Wine read a Unix path as relative to their own folder.
  case $name in windows*) report_dir="$(winepath -w "$results/$name")\\" ;; esac
  GTEST_OUTPUT="xml:$report_dir" ctest --test-dir "$dir" --output-on-failure -j1 "$@" \
    >"$results/$name.log" 2>&1
  local rc=$?
  tail -n 3 "$results/$name.log"
  if [ $rc -ne 0 ]; then
    grep -E '^\s*[0-9]+ - |Failed|FAILED' "$results/$name.log" | head -40
    failed_programs=$((failed_programs + 1))
  fi
}

mkdir -p build
if configure_and_build build/native -DTELVORA_BENCH=ON; then
  # The native Linux program's tests need an X server: their own suite below.
  run_suite native build/native -LE 'linux|mpris'
else
  echo "native build failed"; failed_programs=$((failed_programs + 1))
fi

# MPRIS players for real (mpv, VLC) and a fault player of our own, each test
# on a private session bus.
if [ -x build/native/tests/mpris_players_test ]; then
  echo "== mpris tests"
  MPRIS_RESULTS="$results/mpris" tools/mpris-test.sh build/native >"$results/mpris.log" 2>&1 ||
    { grep -E 'FAILED|Failure' "$results/mpris.log" | head -20; failed_programs=$((failed_programs + 1)); }
  tail -n 2 "$results/mpris.log"
fi

if configure_and_build build/sanitize -DTELVORA_SANITIZE=ON; then
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run_suite sanitize build/sanitize \
    -LE 'linux|mpris'
else
  echo "sanitizer build failed"; failed_programs=$((failed_programs + 1))
fi

# Short fuzzing runs (libFuzzer, with ASan and UBSan): the parsers, the
# settings text, the whole program driven by random user actions, and what
# mpv's IPC server sends.
echo "== fuzz (4 x 20 s)"
if CXX=clang++ configure_and_build build/fuzz --target script_fuzz -DTELVORA_FUZZ=ON &&
  { cmake --build build/fuzz -j"$jobs" --target settings_fuzz program_fuzz mpv_line_fuzz \
    >>build/fuzz.build.log 2>&1 ||
    { grep -E 'error|Error' build/fuzz.build.log | head -50; false; }; }; then
  for target in script_fuzz:tests/fuzz/corpus settings_fuzz:tests/fuzz/settings_corpus \
    program_fuzz:tests/fuzz/program_corpus mpv_line_fuzz:tests/fuzz/mpv_corpus; do
    name=${target%%:*}
    mkdir -p "build/$name-corpus"
    cp "${target#*:}"/* "build/$name-corpus/"
    if build/fuzz/"$name" -max_total_time=20 -artifact_prefix=build/"$name"- \
      "build/$name-corpus" >"build/$name.log" 2>&1; then
      echo "$name: $(tail -n 1 "build/$name.log")"
    else
      tail -n 30 "build/$name.log"; failed_programs=$((failed_programs + 1))
    fi
  done
else
  echo "fuzz build failed"; failed_programs=$((failed_programs + 1))
fi

# The native Linux program on a private Xvfb screen with no compositor, with
# no window manager and then under one (shapes, clicks through the overlay,
# raw hot keys, the whole evening through Qt's dialogs).
if [ -x build/native/bin/telvora ]; then
  # shellcheck source=tools/xvfb.sh
  . tools/xvfb.sh
  # A home of their own: Qt's dialogs and the players keep nothing in the
  # user's.
  real_home=$HOME
  export HOME="$repo/build/linux-home"
  mkdir -p "$HOME"
  if xvfb_start; then
    QT_QPA_PLATFORM=xcb run_suite linux build/native -L linux
    xvfb_stop
  else
    failed_programs=$((failed_programs + 1))
  fi
  # A screen that changes size under the program (RandR).
  if xvfb_start 1280x1024 && xephyr_resizable_start 1024x768; then
    QT_QPA_PLATFORM=xcb TELVORA_RESIZABLE_SCREEN=1 GTEST_FILTER='*ScreenSize*' \
      run_suite linux-resize build/native -R '^linux_program_test$'
    xephyr_stop
  else
    failed_programs=$((failed_programs + 1))
  fi
  xvfb_stop
  # Again under a window manager, as on a desktop: focus, keys and stacking.
  if desktop_start "$results/openbox-linux.log"; then
    QT_QPA_PLATFORM=xcb run_suite linux-wm build/native -L linux
  else
    failed_programs=$((failed_programs + 1))
  fi
  desktop_stop
  HOME=$real_home

  # The Debian package from the native build's programs: installed with
  # apt-get, started as the desktop starts it, purged.
  echo "== Debian package tests"
  DEB_RESULTS="$results/deb" tools/deb-test.sh build/native >"$results/deb.log" 2>&1 ||
    failed_programs=$((failed_programs + 1))
  tail -n 3 "$results/deb.log"
fi

if configure_and_build build/windows -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake"; then
  # The Windows programs and Wine get a home of their own, so that nothing
  # they write lands in the user's (the package test's builds keep the
  # user's home, where the compiler cache is). It stays like the prefixes:
  # a prefix links its Desktop and Documents folders to the home it was
  # made with.
  real_home=$HOME
  HOME="$repo/build/wine-home"
  mkdir -p "$HOME"
  # shellcheck source=tools/xvfb.sh
  . tools/xvfb.sh
  if xvfb_start; then
    export WINEPREFIX="$repo/build/wineprefix"
    # shellcheck source=tools/wine-env.sh
    . tools/wine-env.sh
    wine_prefix_prepare
    run_suite windows build/windows -E '^(program_monitors_test|program_dpi_test)$'
    wine_stop
    # The program at 200 %: a prefix of its own whose screen is 192 dpi.
    export WINEPREFIX="$repo/build/wineprefix-dpi"
    wine_prefix_prepare
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 192 /f >/dev/null 2>&1
    wineserver -w
    run_suite windows-dpi build/windows -R '^program_dpi_test$'
    wine_stop
    xvfb_stop
  else
    failed_programs=$((failed_programs + 1))
  fi

  # The two-monitor test, on a desktop of two monitors side by side (1024 x
  # 768, then 1280 x 1024): Xinerama screens of a nested X server, which
  # Wine reads as monitors when told not to ask RandR.
  if xvfb_start 2304x1024 && xephyr_start 1024x768 1280x1024; then
    export WINEPREFIX="$repo/build/wineprefix-monitors"
    wine_prefix_prepare
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /t REG_SZ /d N /f >/dev/null 2>&1
    wineserver -w
    TELVORA_TWO_MONITORS=1 run_suite windows-monitors build/windows -R '^program_monitors_test$'
    wine_stop
    xephyr_stop
    xvfb_stop
  else
    xvfb_stop
    failed_programs=$((failed_programs + 1))
  fi

  # The screen changing size under the program (RandR), on a resizable
  # nested screen, with the prefix of the first run.
  if xvfb_start 1280x1024 && xephyr_resizable_start 1024x768; then
    export WINEPREFIX="$repo/build/wineprefix"
    TELVORA_RESIZABLE_SCREEN=1 GTEST_FILTER='*ScreenSize*' \
      run_suite windows-resize build/windows -R '^program_win32_test$'
    wine_stop
    xephyr_stop
  else
    failed_programs=$((failed_programs + 1))
  fi
  xvfb_stop

  # The programs whose tests involve focus, keyboard or stacking once more,
  # under a window manager on a fresh screen, with Wine's windows managed
  # by it as on a desktop.
  if xvfb_start; then
    export WINEPREFIX="$repo/build/wineprefix-wm"
    # The prefix is made before the window manager runs.
    wine_prefix_prepare managed
    if openbox_start "$results/openbox.log" ||
      { wine_stop; desktop_stop; desktop_start "$results/openbox.log"; }; then
      run_suite windows-wm build/windows \
        -R '^(hook_library_test|win32_backend_test|program_win32_test)$'
    else
      failed_programs=$((failed_programs + 1))
    fi
    wine_stop
  else
    failed_programs=$((failed_programs + 1))
  fi
  desktop_stop
  HOME=$real_home

  # The zip and the installer, installed and uninstalled in a fresh prefix.
  echo "== package tests"
  PACKAGE_RESULTS="$results/package" tools/package-test.sh build/windows \
    >"$results/package.log" 2>&1 || failed_programs=$((failed_programs + 1))
  tail -n 3 "$results/package.log"
else
  echo "windows build failed"; failed_programs=$((failed_programs + 1))
fi

# Sum the test cases of every GoogleTest report.
passed=0
failed=0
while IFS= read -r xml; do
  line=$(grep -m1 '<testsuites' "$xml")
  t=$(sed -n 's/.* tests="\([0-9]*\)".*/\1/p' <<<"$line")
  f=$(sed -n 's/.* failures="\([0-9]*\)".*/\1/p' <<<"$line")
  e=$(sed -n 's/.* errors="\([0-9]*\)".*/\1/p' <<<"$line")
  d=$(sed -n 's/.* disabled="\([0-9]*\)".*/\1/p' <<<"$line")
  passed=$((passed + ${t:-0} - ${f:-0} - ${e:-0} - ${d:-0}))
  failed=$((failed + ${f:-0} + ${e:-0}))
done < <(find "$results" -name '*.xml' | sort)

# A program that failed without a failing case (a crash, a missing report)
# still counts as a failure.
if [ "$failed_programs" -gt 0 ] && [ "$failed" -eq 0 ]; then failed=$failed_programs; fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$failed_programs" -eq 0 ]
