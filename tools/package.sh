#!/usr/bin/env bash
# Builds the packages from a fresh clone and prints their paths, one a line:
# the Windows packages (the portable zip and the per-user installer, CPack's
# ZIP and NSIS generators) from a Release build in build/package, and the
# Debian package (CPack's DEB generator) from a native Release build in
# build/package-deb.
#
#   tools/package.sh              both
#   tools/package.sh DIR          the packages of that build folder: the
#                                 Debian package when DIR is a configured
#                                 native build (as tools/test.sh's
#                                 build/native), else the Windows packages
#                                 (a Release build is made there first when
#                                 DIR is not configured yet)
#   tools/package.sh --deb [DIR]  the Debian package only (build/package-deb)
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
cd "$repo"
jobs="${JOBS:-2}"

tools/setup-deps.sh

configured() { [ -f "$1/CMakeCache.txt" ]; }
cross_built() { grep -q '^CMAKE_TOOLCHAIN_FILE:' "$1/CMakeCache.txt"; }

# dir, build type arguments...: a Release build there unless configured.
configure() {
  local dir=$1; shift
  configured "$dir" && return 0
  mkdir -p "$dir"
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@" >"$dir.configure.log" 2>&1 ||
    { cat "$dir.configure.log"; return 1; }
}

# dir, generators, expected count, targets...
build_and_pack() {
  local dir=$1 generators=$2 count=$3; shift 3
  cmake --build "$dir" -j"$jobs" --target "$@" >"$dir.build.log" 2>&1 ||
    { grep -E 'error|Error' "$dir.build.log" | head -50; return 1; }
  rm -rf "$dir/packages"
  (cd "$dir" && cpack -G "$generators" -B "$dir/packages") >"$dir.cpack.log" 2>&1 ||
    { cat "$dir.cpack.log"; return 1; }
  local packages
  packages=$(sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p' "$dir.cpack.log")
  [ "$(wc -l <<<"$packages")" -eq "$count" ] || { cat "$dir.cpack.log"; return 1; }
  echo "$packages"
}

windows_packages() {
  configure "$1" -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake"
  build_and_pack "$1" "ZIP;NSIS" 2 telvora TelvDll
}

debian_package() {
  configure "$1"
  build_and_pack "$1" DEB 1 telvora telvora-cue telvora_package_files
}

case "${1:-}" in
  "")
    windows_packages "$(realpath -m build/package)"
    debian_package "$(realpath -m build/package-deb)"
    ;;
  --deb)
    debian_package "$(realpath -m "${2:-build/package-deb}")"
    ;;
  *)
    dir="$(realpath -m "$1")"
    if configured "$dir" && ! cross_built "$dir"; then
      debian_package "$dir"
    else
      windows_packages "$dir"
    fi
    ;;
esac
