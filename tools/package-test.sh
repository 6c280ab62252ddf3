#!/usr/bin/env bash
# The packages as a user gets them: builds the zip and the installer from a
# Windows build (build/windows unless named), checks the zip's listing, then
# in a fresh Wine prefix installs with /S, checks the installation from
# inside Windows (tests/packaging: files, shortcut, Apps entry, "Open with",
# and the installed program opening a script from the "Open with" command
# line); with the installed program running, a silent uninstall and a
# silent install must fail and change nothing, and with a file of it in use
# the uninstall must fail and keep its Apps entry; installing again into another
# folder must remove the first installation, and installing with no folder
# named must go where the last one is; then it uninstalls with the entry's
# quiet command and checks that nothing of it is left while another
# program's "Open with" entry stays. Wine runs with a home of its own, and
# nothing may appear in that home's menus.
# Reports go to $PACKAGE_RESULTS (GoogleTest XML, the shell's checks as one
# more report); prints "N passed, N failed" and exits non-zero on a failure.
set -uo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
cd "$repo" || exit 1
dir="$(realpath -m "${1:-build/windows}")"
results="$(realpath -m "${PACKAGE_RESULTS:-$dir/package-test-results}")"
rm -rf "$results"
mkdir -p "$results"

# shellcheck source=tools/checks.sh
. "$repo/tools/checks.sh"

started=$(date +%s)
packages=$(tools/package.sh "$dir")
check "both packages are built" test -n "$packages" || exit 1
zip=$(grep '\.zip$' <<<"$packages")
setup=$(grep -- '-setup\.exe$' <<<"$packages")
packaged=$(date +%s)

top=$(basename "$zip" .zip)
listing() { unzip -Z1 "$zip" | grep -v '/$' | sort; }
expected_listing() {
  printf '%s\n' "$top/LICENSE" "$top/README-windows.txt" "$top/TelvDll.dll" "$top/telvora.exe" |
    sort
}
check "the zip holds the program, its hook library, the read-me and the licence" \
  diff <(listing) <(expected_listing)
check "the zip is whole" unzip -tq "$zip"

cmake --build "$dir" -j"${JOBS:-2}" --target installed_package_test >"$results/build.log" 2>&1
check "the installation test builds" test -f "$dir/tests/installed_package_test.exe"

# Wine gets a home of its own (the fresh prefix links its Desktop and
# Documents there), so that nothing it does reaches the user's own.
real_home=$HOME
wine_home=$(mktemp -d "${TMPDIR:-/tmp}/telvora-package-home.XXXXXX") || exit 1
trap 'rm -rf "$wine_home"' EXIT
export HOME="$wine_home"
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME

# Every step under Wine has a time limit: none may wait for ever.
# shellcheck source=tools/xvfb.sh
. tools/xvfb.sh
xvfb_start || exit 1
export WINEPREFIX="$dir/package-wineprefix"
# shellcheck source=tools/wine-env.sh
. tools/wine-env.sh
rm -rf "$WINEPREFIX"
wine_prefix_prepare

installed_test() {  # gtest filter, report name
  timeout 300 wine "$dir/tests/installed_package_test.exe" --gtest_filter="$1" \
    --gtest_output="xml:$(winepath -w "$results/$2.xml")" >"$results/$2.log" 2>&1
  grep -E '^\[  (PASSED|FAILED) |^\[  FAILED' "$results/$2.log"
  test -f "$results/$2.xml"
}

classes='HKCU\Software\Classes'
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Telvora'
check "another program is in .srt's Open with before installing" \
  wine reg add "$classes\\.srt\\OpenWithProgids" /v Other.Player /t REG_SZ /d "" /f
check "setup.exe /S succeeds" timeout 120 wine "$setup" /S
timeout 60 wineserver -w
check "the installation test reports" installed_test 'InstalledPackage.*' installed
wine_stop
TELVORA_SETUP=$(winepath -w "$setup")
export TELVORA_SETUP
check "the tests with the program running and a file in use report" \
  installed_test 'WhileTelvoraRuns.*:WhileAFileIsInUse.*' while-in-use
wine_stop
check "the test of a second installation reports" \
  installed_test 'InstalledAgain.IntoAnotherFolder*' another-folder
wine_stop
check "the test of an installation with no folder named reports" \
  installed_test 'InstalledAgain.WithNoFolderNamed*' no-folder-named
wine_stop

# The uninstaller as the Apps list starts it, quietly.
quiet=$(wine reg query "$uninstall_key" /v QuietUninstallString 2>/dev/null | tr -d '\r' |
  sed -n 's/.*QuietUninstallString *REG_SZ *"\(.*\)" \/S$/\1/p')
check "the Apps entry names a quiet uninstaller" test -n "$quiet"
check "the uninstaller /S succeeds" timeout 120 wine "$quiet" /S
# It finishes from a copy of itself in the temporary folder.
timeout 60 wineserver -w
check "the uninstallation test reports" installed_test 'UninstalledPackage.*' uninstalled
wine_stop
xvfb_stop
finished=$(date +%s)

# Wine's menu builder is off: no menu entry or .desktop file of the prefix's
# shortcut and file types in the home Wine had.
menus_of() {  # home
  find "$1/.local/share/applications" "$1/.config/menus" "$1/.local/share/desktop-directories" \
    "$1/.local/share/icons" "$1/.local/share/mime" -type f 2>/dev/null
}
check "Wine wrote no menu entries under its home" test -z "$(menus_of "$wine_home")"
export HOME="$real_home"

# The shell's own checks, as one more report.
write_checks_report "$results/package-checks.xml" "package checks"

count_reports
echo "zip: $(stat -c %s "$zip") bytes, installer: $(stat -c %s "$setup") bytes"
echo "packaging: $((packaged - started)) s, install/uninstall tests: $((finished - packaged)) s"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
