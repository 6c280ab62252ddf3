#!/usr/bin/env bash
# Builds the Windows packages from a fresh clone: the portable zip and the
# per-user installer (CPack's ZIP and NSIS generators), and prints their
# paths. With a build folder that is already configured (as tools/test.sh's
# build/windows) it packages that build; otherwise it makes a Release build
# in build/package.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
cd "$repo"
dir="$(realpath -m "${1:-build/package}")"
jobs="${JOBS:-2}"

tools/setup-deps.sh
if [ ! -f "$dir/CMakeCache.txt" ]; then
  mkdir -p "$dir"
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" >"$dir.configure.log" 2>&1 ||
    { cat "$dir.configure.log"; exit 1; }
fi
cmake --build "$dir" -j"$jobs" --target telvora TelvDll >"$dir.build.log" 2>&1 ||
  { grep -E 'error|Error' "$dir.build.log" | head -50; exit 1; }
rm -rf "$dir/packages"
(cd "$dir" && cpack -G "ZIP;NSIS" -B "$dir/packages") >"$dir.cpack.log" 2>&1 ||
  { cat "$dir.cpack.log"; exit 1; }
packages=$(sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p' "$dir.cpack.log")
[ "$(wc -l <<<"$packages")" -eq 2 ] || { cat "$dir.cpack.log"; exit 1; }
echo "$packages"
