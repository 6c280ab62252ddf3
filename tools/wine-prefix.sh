#!/usr/bin/env bash
# Prepares the private Wine prefix: boots it once, and tells Wine's X11
# driver not to wait for a window manager (a virtual screen has none, and
# every window hide would otherwise stall for two seconds). With "managed"
# the windows are left to the window manager, as on a desktop.
set -euo pipefail
: "${WINEPREFIX:?}"
[ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1
if [ "${1:-}" = "managed" ]; then
  if grep -q '"Managed"="N"' "$WINEPREFIX/user.reg" 2>/dev/null; then
    wine reg delete 'HKCU\Software\Wine\X11 Driver' /v Managed /f >/dev/null 2>&1
    wineserver -w
  fi
  exit 0
fi
if ! grep -q '"Managed"="N"' "$WINEPREFIX/user.reg" 2>/dev/null; then
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
  wineserver -w
fi
