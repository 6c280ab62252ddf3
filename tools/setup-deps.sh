#!/usr/bin/env bash
# Installs what building, running and testing need on a Debian 12 machine.
# Quiet and quick when everything is already there.
set -euo pipefail

packages=(
  cmake make g++ googletest libgtest-dev libbenchmark-dev
  g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev binutils-mingw-w64-x86-64
  wine wine64 xvfb xserver-xephyr xauth x11-utils x11-xserver-utils xdotool xcompmgr openbox imagemagick fonts-liberation
  clang libclang-rt-14-dev nsis unzip
  qt6-base-dev libx11-dev libxext-dev libxi-dev libfontconfig-dev libpng-dev nlohmann-json3-dev
  dpkg-dev lintian desktop-file-utils appstream shared-mime-info xdg-utils libglib2.0-bin help2man
  # Real players for the follow tests, on a private session bus.
  dbus mpv mpv-mpris vlc-bin vlc-plugin-base sox
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
