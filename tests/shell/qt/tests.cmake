# The native Linux program on an X server (label "linux": the test command
# runs those on a private Xvfb screen with no compositor), and as a process
# of its own.
if(TARGET telvora_ui_qt AND TARGET telvora)
  # Needs an X server: DISPLAY set, no compositor (the test command starts
  # Xvfb for these).
  add_executable(linux_program_test ui/qt/qt_main.cpp shell/qt/x_probe.cpp
    shell/qt/qt_program.cpp shell/qt/overlay_shape_test.cpp shell/qt/hotkeys_and_evening_test.cpp
    shell/qt/dialog_keys_test.cpp shell/qt/open_dialog_steps.cpp shell/qt/stacking_test.cpp
    shell/qt/file_drop_test.cpp shell/qt/single_copy_test.cpp shell/qt/overlay_fit_test.cpp
    shell/qt/panel_menu_test.cpp shell/qt/settings_window_test.cpp
    shell/qt/styled_cue_pixels_test.cpp shell/qt/second_cue_pixels_test.cpp
    shell/qt/script_styling_pixels_test.cpp
    shell/qt/transcript_window_test.cpp)
  target_compile_definitions(linux_program_test PRIVATE TELVORA_QT_TEST_WIDGETS
    TELVORA_PROGRAM="$<TARGET_FILE:telvora>")
  add_dependencies(linux_program_test telvora)
  target_link_libraries(linux_program_test PRIVATE telvora_program telvora_resources telvora_ui_qt
    telvora_test_headers X11::X11 X11::Xext GTest::gtest)
  telvora_warnings(linux_program_test)
  add_test(NAME linux_program_test COMMAND linux_program_test)
  set_tests_properties(linux_program_test PROPERTIES LABELS linux)
endif()

# The overlay's translucent box, on an X screen of its own with the
# Composite extension, with and without a compositing manager (xcompmgr;
# label "linux").
if(TARGET telvora_ui_qt AND TARGET telvora)
  add_executable(linux_translucent_test shell/qt/own_screen_main.cpp shell/qt/x_probe.cpp
    shell/qt/qt_program.cpp shell/qt/translucent_box_test.cpp)
  target_link_libraries(linux_translucent_test PRIVATE telvora_program telvora_resources
    telvora_ui_qt telvora_test_headers X11::X11 X11::Xext GTest::gtest)
  telvora_warnings(linux_translucent_test)
  add_test(NAME linux_translucent_test COMMAND linux_translucent_test)
  set_tests_properties(linux_translucent_test PROPERTIES LABELS linux)
endif()

# The same at 200 % (Qt's device pixel ratio 2), a program of its own: the
# scale is read when the application starts (label "linux"). Then at 150 %,
# where Qt stretches by uneven steps.
if(TARGET telvora_ui_qt AND TARGET telvora)
  add_executable(linux_high_dpi_test ui/qt/qt_main.cpp shell/qt/x_probe.cpp
    shell/qt/qt_program.cpp shell/qt/high_dpi_test.cpp)
  target_compile_definitions(linux_high_dpi_test PRIVATE TELVORA_QT_TEST_WIDGETS
    TELVORA_QT_TEST_SCALE="2" TELVORA_QT_TEST_SCALE_PERCENT=200)
  target_link_libraries(linux_high_dpi_test PRIVATE telvora_program telvora_resources telvora_ui_qt
    telvora_test_headers X11::X11 X11::Xext GTest::gtest)
  telvora_warnings(linux_high_dpi_test)
  add_test(NAME linux_high_dpi_test COMMAND linux_high_dpi_test)
  set_tests_properties(linux_high_dpi_test PROPERTIES LABELS linux)
  add_executable(linux_fractional_dpi_test ui/qt/qt_main.cpp shell/qt/x_probe.cpp
    shell/qt/qt_program.cpp shell/qt/high_dpi_test.cpp)
  target_compile_definitions(linux_fractional_dpi_test PRIVATE TELVORA_QT_TEST_WIDGETS
    TELVORA_QT_TEST_SCALE="1.5" TELVORA_QT_TEST_SCALE_PERCENT=150)
  target_link_libraries(linux_fractional_dpi_test PRIVATE telvora_program telvora_resources
    telvora_ui_qt telvora_test_headers X11::X11 X11::Xext GTest::gtest)
  telvora_warnings(linux_fractional_dpi_test)
  add_test(NAME linux_fractional_dpi_test COMMAND linux_fractional_dpi_test)
  set_tests_properties(linux_fractional_dpi_test PROPERTIES LABELS linux)
endif()

# The Linux program following a real mpv (mpv-mpris) on a private session
# bus, on the same screen (label "linux").
if(TARGET telvora_ui_qt AND TARGET telvora_follow_mpris AND TARGET telvora_test_players)
  add_executable(linux_follow_test ui/qt/qt_main.cpp shell/qt/x_probe.cpp shell/qt/qt_program.cpp
    shell/qt/follow_players_test.cpp)
  target_compile_definitions(linux_follow_test PRIVATE TELVORA_QT_TEST_WIDGETS)
  target_link_libraries(linux_follow_test PRIVATE telvora_program telvora_resources telvora_ui_qt
    telvora_follow_mpris telvora_test_players telvora_test_headers X11::X11 X11::Xext GTest::gtest)
  telvora_warnings(linux_follow_test)
  add_test(NAME linux_follow_test COMMAND linux_follow_test)
  set_tests_properties(linux_follow_test PROPERTIES LABELS linux)
endif()

if(TARGET telvora AND NOT WIN32)
  # The Linux program as a process of its own, with no display: the command
  # line's answers.
  telvora_test(linux_command_line_test
    SOURCES shell/qt/command_line_process_test.cpp LIBS telvora_command_line)
  target_compile_definitions(linux_command_line_test PRIVATE
    TELVORA_PROGRAM="$<TARGET_FILE:telvora>")
  add_dependencies(linux_command_line_test telvora)
endif()
