# The Debian package (`cpack -G DEB` in a native build folder, or
# tools/package.sh): the two programs in /usr/bin, the desktop entry, the
# icons, the AppStream metainfo, the manual pages, the copyright and the
# changelog. The generated files are made by the telvora_package_files
# target, which tools/package.sh builds before cpack.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_PACKAGE_CONTACT "The Telvora authors <telvora@example.org>")
# The release's date, in the changelog, the metainfo and the manual pages.
set(TELVORA_RELEASE_DATE 2026-12-16)
set(TELVORA_RELEASE_TIME "Wed, 16 Dec 2026 00:00:00 +0000")

set(linux_sources ${CMAKE_CURRENT_LIST_DIR}/linux)
set(package_files ${CMAKE_BINARY_DIR}/package-files)
file(MAKE_DIRECTORY ${package_files})
configure_file(${linux_sources}/org.example.telvora.metainfo.xml.in
               ${package_files}/org.example.telvora.metainfo.xml @ONLY)
configure_file(${linux_sources}/changelog.in ${package_files}/changelog @ONLY)
configure_file(${linux_sources}/telvora-cue.1.in ${package_files}/telvora-cue.1 @ONLY)

# The copyright file in Debian's machine-readable form, around LICENSE.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license_text)
string(REGEX REPLACE "\n+$" "" license_text "${license_text}")
string(REGEX REPLACE "\n\n" "\n.\n" license_text "${license_text}")
string(REGEX REPLACE "\n" "\n " license_text "${license_text}")
file(WRITE ${package_files}/copyright
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: Telvora\n"
  "Upstream-Contact: ${CPACK_PACKAGE_CONTACT}\n"
  "Source: https://example.org/\n\n"
  "Files: *\n"
  "Copyright: 2026 The Telvora authors (example.org)\n"
  "License: Expat\n"
  " ${license_text}\n")

# Compressed as Debian wants them (gzip -9n: no name, no time stamp).
# telvora's manual page is made from its own --help and --version.
add_custom_command(OUTPUT ${package_files}/telvora.1.gz
  COMMAND help2man --no-info --no-discard-stderr --section=1
          "--name=show a film's subtitles over any video player"
          --include=${linux_sources}/telvora.h2m --output=${package_files}/telvora.1
          $<TARGET_FILE:telvora>
  COMMAND gzip -9nf ${package_files}/telvora.1
  DEPENDS telvora ${linux_sources}/telvora.h2m
  VERBATIM)
add_custom_command(OUTPUT ${package_files}/telvora-cue.1.gz ${package_files}/changelog.gz
  COMMAND gzip -9nkf ${package_files}/telvora-cue.1 ${package_files}/changelog
  DEPENDS ${package_files}/telvora-cue.1 ${package_files}/changelog
  VERBATIM)
add_custom_target(telvora_package_files
  DEPENDS ${package_files}/telvora.1.gz ${package_files}/telvora-cue.1.gz
          ${package_files}/changelog.gz)

install(TARGETS telvora telvora-cue RUNTIME DESTINATION bin)
install(FILES ${linux_sources}/telvora.desktop DESTINATION share/applications)
install(FILES ${package_files}/org.example.telvora.metainfo.xml DESTINATION share/metainfo)
foreach(size 48 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/telvora-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME telvora.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/telvora.svg
        DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${package_files}/telvora.1.gz ${package_files}/telvora-cue.1.gz
        DESTINATION share/man/man1)
install(FILES ${package_files}/copyright ${package_files}/changelog.gz
        DESTINATION share/doc/telvora)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME telvora)
set(CPACK_PACKAGE_VENDOR example.org)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "show a film's subtitles over any video player")
# The long description; CPack puts the summary above it as the synopsis.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Telvora shows a film's subtitles over whatever program plays the film: a
see-through, click-through strip that stays on top, a skinned control panel
and global hot keys that keep the subtitles in step while the player has the
keyboard. It reads SubRip, WebVTT, ASS/SSA and MicroDVD scripts.

telvora-cue checks a script and prints when its cues show.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://example.org/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS mpv-mpris)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
