#!/usr/bin/env bash
# The MPRIS source against real players: mpv with mpv-mpris, VLC, and the
# test's own fault player, each test on a private session bus of its own
# (dbus-daemon --session), never the machine's. Runs the "mpris" tests of a
# native build (build/native unless named). VLC refuses root, so as root an
# unprivileged user runs it ($TELVORA_TEST_USER, made here if missing). The
# tone file they play is written once and kept. Reports go to
# $MPRIS_RESULTS (GoogleTest XML); ends whatever the tests left running.
set -uo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
cd "$repo" || exit 1
dir="$(realpath -m "${1:-build/native}")"
results="$(realpath -m "${MPRIS_RESULTS:-$dir/mpris-test-results}")"
rm -rf "$results"
mkdir -p "$results"

export TELVORA_TEST_USER="${TELVORA_TEST_USER:-telvora-test}"
if [ "$(id -u)" -eq 0 ] && ! id "$TELVORA_TEST_USER" >/dev/null 2>&1; then
  useradd --system --create-home --home-dir "/var/lib/$TELVORA_TEST_USER" \
    --shell /usr/sbin/nologin "$TELVORA_TEST_USER" || exit 1
fi
export TELVORA_TONE_FILE="${TELVORA_TONE_FILE:-${TMPDIR:-/tmp}/telvora-test-tone-3600s.wav}"

# Every program the tests start is written to this list (the harness's
# ChildProcess); one still running after the run (a test that crashed) is
# ended here, by its id.
export TELVORA_CHILD_PIDS="$results/child-pids"
: >"$TELVORA_CHILD_PIDS"
started=$(date +%s%N)
GTEST_OUTPUT="xml:$results/" ctest --test-dir "$dir" --output-on-failure -L mpris
rc=$?
while read -r pid program; do
  [ -n "$pid" ] || continue
  if [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = "$program" ]; then
    echo "ending $program ($pid), left running"
    kill -KILL "$pid" 2>/dev/null
  fi
done <"$TELVORA_CHILD_PIDS"
echo "mpris tests took $((($(date +%s%N) - started) / 1000000)) ms"
exit $rc
