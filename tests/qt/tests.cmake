# The Qt backend (Linux): its schedule arithmetic and helpers natively, and
# the native program on an X server (label "linux": the test command runs
# those on a private Xvfb screen with no compositor).
if(TARGET telvora_ui_qt)
  find_package(X11 REQUIRED)
  add_executable(qt_backend_test qt/qt_main.cpp qt/timer_service_test.cpp qt/pure_functions_test.cpp)
  target_link_libraries(qt_backend_test PRIVATE telvora_ui_qt telvora_ui_headless
    telvora_hook_contract telvora_test_headers X11::X11 GTest::gtest)
  telvora_warnings(qt_backend_test)
  add_test(NAME qt_backend_test COMMAND qt_backend_test)
  # The event dispatcher only: no screen needed.
  set_tests_properties(qt_backend_test PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endif()

if(TARGET telvora_ui_qt AND TARGET telvora)
  # Needs an X server: DISPLAY set, no compositor (the test command starts
  # Xvfb for these).
  add_executable(linux_program_test qt/qt_main.cpp qt/x_probe.cpp qt/qt_program.cpp
    qt/overlay_shape_test.cpp qt/hotkeys_and_evening_test.cpp qt/dialog_keys_test.cpp
    qt/open_dialog_steps.cpp qt/stacking_test.cpp
    qt/file_drop_test.cpp qt/single_copy_test.cpp qt/overlay_fit_test.cpp qt/panel_menu_test.cpp)
  target_compile_definitions(linux_program_test PRIVATE TELVORA_QT_TEST_WIDGETS
    TELVORA_PROGRAM="$<TARGET_FILE:telvora>")
  add_dependencies(linux_program_test telvora)
  target_link_libraries(linux_program_test PRIVATE telvora_program telvora_resources telvora_ui_qt
    telvora_test_headers X11::X11 X11::Xext GTest::gtest)
  telvora_warnings(linux_program_test)
  add_test(NAME linux_program_test COMMAND linux_program_test)
  set_tests_properties(linux_program_test PROPERTIES LABELS linux)
endif()

if(TARGET telvora AND NOT WIN32)
  # The Linux program as a process of its own, with no display: the command
  # line's answers.
  telvora_test(linux_command_line_test
    SOURCES qt/command_line_process_test.cpp LIBS telvora_command_line)
  target_compile_definitions(linux_command_line_test PRIVATE
    TELVORA_PROGRAM="$<TARGET_FILE:telvora>")
  add_dependencies(linux_command_line_test telvora)
endif()
