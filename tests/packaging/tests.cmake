# The installed package, checked inside the Wine prefix it was installed in.
# Not a ctest test: tools/package-test.sh runs it around the installer and
# the uninstaller.
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/../support/win32/tests.cmake)
  add_executable(installed_package_test
    ${CMAKE_CURRENT_LIST_DIR}/installed_package_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../shell/win32/cue_text_drawing.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../shell/win32/other_program.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../shell/win32/window_probe.cpp)
  target_link_libraries(installed_package_test PRIVATE
    telvora_program telvora_resources telvora_ui_win32 telvora_test_support_win32
    telvora_test_headers GTest::gtest_main version ole32 uuid)
  telvora_warnings(installed_package_test)
endif()

# The installed Debian package, started as the desktop starts it. Not a
# ctest test: tools/deb-test.sh runs it between apt-get install and purge.
if(TARGET telvora_ui_qt AND NOT WIN32)
  find_package(X11 REQUIRED)
  add_executable(installed_deb_test ${CMAKE_CURRENT_LIST_DIR}/installed_deb_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../ui/qt/qt_main.cpp ${CMAKE_CURRENT_LIST_DIR}/../shell/qt/x_probe.cpp)
  target_compile_definitions(installed_deb_test PRIVATE TELVORA_QT_TEST_WIDGETS)
  target_link_libraries(installed_deb_test PRIVATE telvora_ui_qt telvora_test_headers
    X11::X11 X11::Xext GTest::gtest)
  telvora_warnings(installed_deb_test)
endif()
