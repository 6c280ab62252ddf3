#!/usr/bin/env bash
# Prepares the private Wine prefix once: boots it, and tells Wine's X11
# driver not to wait for a window manager that a virtual screen has none of.
set -euo pipefail
: "${WINEPREFIX:?}"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot -i >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
  wineserver -w
fi
