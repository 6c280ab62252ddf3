# Sourced by every script that runs Wine: the project's private prefix, a
# quiet Wine that installs nothing of its own, and the prefix's set-up.
telvora_repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export WINEPREFIX="${WINEPREFIX:-$telvora_repo/build/wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
# Wine's menu builder turns a prefix's shortcuts and file types into menu
# entries and .desktop files under the user's home: off in every run, and
# in the prefix itself (below) for a wine started without this file.
case ";$WINEDLLOVERRIDES;" in
  *";winemenubuilder.exe=d;"*) ;;
  *) WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d" ;;
esac

# Boots the prefix once and tells Wine's X11 driver not to wait for a window
# manager (a virtual screen has none, and every window hide would otherwise
# stall for two seconds). With "managed" the windows are left to the window
# manager, as on a desktop.
wine_prefix_prepare() {
  [ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1
  grep -q '^"winemenubuilder.exe"=""' "$WINEPREFIX/user.reg" 2>/dev/null ||
    wine reg add 'HKCU\Software\Wine\DllOverrides' /v winemenubuilder.exe /t REG_SZ /d "" /f \
      >/dev/null 2>&1
  local unmanaged=no
  grep -q '"Managed"="N"' "$WINEPREFIX/user.reg" 2>/dev/null && unmanaged=yes
  if [ "${1:-}" = "managed" ]; then
    [ "$unmanaged" = no ] && return 0
    wine reg delete 'HKCU\Software\Wine\X11 Driver' /v Managed /f >/dev/null 2>&1
  else
    [ "$unmanaged" = yes ] && return 0
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
  fi
  wineserver -w
}

# Ends every program of the prefix and waits until they are gone.
wine_stop() {
  wineserver -k >/dev/null 2>&1
  wineserver -w >/dev/null 2>&1
  return 0
}
