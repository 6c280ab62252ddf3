# The whole program on the Win32 backend, driven through real window messages.
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/../../support/win32/tests.cmake)

  set(program_win32_support
    ${CMAKE_CURRENT_LIST_DIR}/cue_text_drawing.cpp
    ${CMAKE_CURRENT_LIST_DIR}/other_program.cpp
    ${CMAKE_CURRENT_LIST_DIR}/timed_steps.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window_probe.cpp)

  telvora_test(program_win32_test
    SOURCES ${program_win32_support}
            ${CMAKE_CURRENT_LIST_DIR}/program_run.cpp
            ${CMAKE_CURRENT_LIST_DIR}/start_up_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/cue_text_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/styled_cue_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/script_styling_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/overlay_mouse_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/failure_report_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/panel_window_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/hotkey_message_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/missing_library_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/command_line_box_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/typed_keys_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/panel_menu_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/unicode_script_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/stacking_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/single_copy_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/display_change_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/measured_labels_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/second_cue_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/settings_window_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/transcript_window_test.cpp
    LIBS telvora_program telvora_command_line telvora_resources telvora_ui_win32
         telvora_test_support_win32)

  # Beside TelvDll.dll, which the panel loads from the program's own folder
  # only, and beside telvora.exe, which the missing-library tests copy elsewhere.
  set_target_properties(program_win32_test PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  # A library with a keyboard procedure under another name than HookProcedure,
  # for the test that puts it beside the program as TelvDll.dll.
  add_library(program_test_library_without_hook SHARED
    ${CMAKE_CURRENT_LIST_DIR}/../../ui/win32/test_hook_library.cpp)
  set_target_properties(program_test_library_without_hook PROPERTIES
    PREFIX "" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  telvora_warnings(program_test_library_without_hook)
  # Stands in for a player that puts itself above everything.
  add_executable(stacking_test_player ${CMAKE_CURRENT_LIST_DIR}/topmost_player.cpp)
  set_target_properties(stacking_test_player PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  telvora_warnings(stacking_test_player)
  add_dependencies(program_win32_test TelvDll telvora hotkey_test_player
    program_test_library_without_hook stacking_test_player)
  set_tests_properties(program_win32_test PROPERTIES TIMEOUT 300)

  # Needs a desktop of two monitors side by side (tools/test.sh makes one for
  # it); on a single monitor its cases are skipped.
  telvora_test(program_monitors_test
    SOURCES ${program_win32_support}
            ${CMAKE_CURRENT_LIST_DIR}/program_run.cpp
            ${CMAKE_CURRENT_LIST_DIR}/two_monitor_test.cpp
    LIBS telvora_program telvora_resources telvora_ui_win32 telvora_test_support_win32)
  set_target_properties(program_monitors_test PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  add_dependencies(program_monitors_test TelvDll)
  set_tests_properties(program_monitors_test PROPERTIES TIMEOUT 120)

  # At 200 %: tools/test.sh runs it in a prefix of 192 dpi (elsewhere its
  # cases are skipped). It carries the program's manifest.
  enable_language(RC)
  telvora_test(program_dpi_test
    SOURCES ${program_win32_support}
            ${CMAKE_CURRENT_LIST_DIR}/program_run.cpp
            ${CMAKE_CURRENT_LIST_DIR}/high_dpi_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/dpi_aware.rc
    LIBS telvora_program telvora_resources telvora_ui_win32 telvora_test_support_win32)
  set_target_properties(program_dpi_test PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  add_dependencies(program_dpi_test TelvDll)
  set_tests_properties(program_dpi_test PROPERTIES TIMEOUT 120)
endif()
