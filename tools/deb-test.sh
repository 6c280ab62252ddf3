#!/usr/bin/env bash
# The Debian package as a user gets it: builds it from a native build
# (build/native unless named; tools/package.sh), checks its contents,
# lintian, the desktop entry and the metainfo, then installs it with
# apt-get, checks the installed program and the desktop's file types, starts
# the entry's Exec line with a script whose path holds spaces and accents
# (tests/packaging/installed_deb_test.cpp, on a private Xvfb screen), purges
# it and checks that nothing of it is left.
# Installing needs root: elsewhere the test says so and is skipped.
# Reports go to $DEB_RESULTS (GoogleTest XML, the shell's checks as one more
# report); prints "N passed, N failed" and exits non-zero on a failure.
set -uo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
cd "$repo" || exit 1
dir="$(realpath -m "${1:-build/native}")"
results="$(realpath -m "${DEB_RESULTS:-$dir/deb-test-results}")"
rm -rf "$results"
mkdir -p "$results"

if [ "$(id -u)" -ne 0 ]; then
  echo "Debian package test skipped: installing a package needs root."
  exit 0
fi

# shellcheck source=tools/checks.sh
. "$repo/tools/checks.sh"

started=$(date +%s)
deb=$(tools/package.sh "$dir")
check "the package is built" test -f "$deb" || exit 1
packaged=$(date +%s)
version=$(sed -n 's/^project(telvora VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
check "the package is named after the version" test "$(basename "$deb")" = "telvora_${version}_amd64.deb"

# Contents, as the package lists them.
listing() { dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' | grep -v '/$' | sort; }
expected_listing() {
  printf '%s\n' /usr/bin/telvora /usr/bin/telvora-cue \
    /usr/share/applications/telvora.desktop \
    /usr/share/metainfo/org.example.telvora.metainfo.xml \
    /usr/share/icons/hicolor/scalable/apps/telvora.svg \
    /usr/share/icons/hicolor/48x48/apps/telvora.png \
    /usr/share/icons/hicolor/128x128/apps/telvora.png \
    /usr/share/icons/hicolor/256x256/apps/telvora.png \
    /usr/share/man/man1/telvora.1.gz /usr/share/man/man1/telvora-cue.1.gz \
    /usr/share/doc/telvora/copyright /usr/share/doc/telvora/changelog.gz | sort
}
check "the package holds the programs, the desktop files, the manual pages and the docs" \
  diff <(listing) <(expected_listing)
field() { dpkg-deb -f "$deb" "$1"; }
check "its dependencies are computed (Qt among them)" grep -q 'libqt6widgets6' <<<"$(field Depends)"
check "mpv-mpris is suggested" test "$(field Suggests)" = mpv-mpris
# Every tag down to the informational ones goes to the log; errors fail.
lintian_check() { lintian --fail-on error -I --tag-display-limit 0 "$deb" >"$results/lintian.log" 2>&1; }
check "lintian reports no error" lintian_check

contents="$results/contents"
dpkg-deb -x "$deb" "$contents"
check "desktop-file-validate is clean" \
  test -z "$(desktop-file-validate "$contents/usr/share/applications/telvora.desktop" 2>&1)"
# Not even a pedantic note; the screenshot's address is not fetched.
check "appstreamcli validate is clean" test "$(appstreamcli validate --no-net --pedantic \
  "$contents/usr/share/metainfo/org.example.telvora.metainfo.xml")" = "✔ Validation was successful."
check "each icon has its size" test "$(for s in 48 128 256; do
  identify -format '%wx%h ' "$contents/usr/share/icons/hicolor/${s}x${s}/apps/telvora.png"; done)" \
  = "48x48 128x128 256x256 "
check "the changelog says it is the first release" \
  grep -q '^  \* Initial release\.$' <(zcat "$contents/usr/share/doc/telvora/changelog.gz")

# What existed before, so that the purge can be checked against it.
apt-get purge -y -q telvora >/dev/null 2>&1
before="$results/before.txt"
listing_dirs() { dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|; s|/$||' | grep -v '^$'; }
while read -r path; do [ -e "$path" ] && echo "$path"; done < <(listing_dirs) >"$before"

check "apt-get installs it with its dependencies" \
  env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$deb"
check "telvora --version prints the version" test "$(telvora --version)" = "telvora $version"
check "telvora --help lists the options" grep -q -- '--version' <(telvora --help)
check "telvora-cue runs" telvora-cue lint "$repo/resources/sample/demo.sub"

# The desktop's default for SubRip, as a fresh user sees it.
home="$results/home"
mkdir -p "$home"
check "xdg-mime names the entry as SubRip's default" test "$(HOME="$home" XDG_CONFIG_HOME="$home/.config" \
  XDG_DATA_HOME="$home/.local/share" xdg-mime query default application/x-subrip)" = telvora.desktop

cmake --build "$dir" -j"${JOBS:-2}" --target installed_deb_test >"$results/build.log" 2>&1
check "the installed program's test builds" test -x "$dir/tests/installed_deb_test"
# shellcheck source=tools/xvfb.sh
. tools/xvfb.sh
if xvfb_start; then
  HOME="$home" XDG_CONFIG_HOME="$home/.config" QT_QPA_PLATFORM=xcb timeout 120 \
    "$dir/tests/installed_deb_test" --gtest_output="xml:$results/installed.xml" \
    >"$results/installed.log" 2>&1
  grep -E '^\[  (PASSED|FAILED) |^\[  FAILED' "$results/installed.log"
  check "the installed program's test reports" test -f "$results/installed.xml"
  xvfb_stop
else
  check "a virtual screen starts" false
fi

check "apt-get purge removes it" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q telvora
check "dpkg knows nothing of it any more" test -z "$(dpkg-query -W -f='${Status}' telvora 2>/dev/null)"
left_behind() {
  while read -r path; do
    [ -e "$path" ] && ! grep -qxF "$path" "$before" && echo "$path"
  done < <(listing_dirs)
  ls /var/lib/dpkg/info/telvora.* 2>/dev/null
  true
}
check "nothing of it is left" test -z "$(left_behind | tee -a "$results/checks.log")"
finished=$(date +%s)

# The shell's own checks, as one more report.
write_checks_report "$results/deb-checks.xml" "Debian package checks"

count_reports
echo "package: $(stat -c %s "$deb") bytes; lintian: $(grep -c '^W:' "$results/lintian.log") warnings, $(grep -c '^I:' "$results/lintian.log") notes"
echo "packaging: $((packaged - started)) s, checks and install/purge: $((finished - packaged)) s"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
