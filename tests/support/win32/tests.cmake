# Helpers shared by the Windows test programs: message pumping and reading
# back what windows draw. Included by each area that needs them.
include_guard(GLOBAL)

add_library(telvora_test_support_win32 STATIC
  ${CMAKE_CURRENT_LIST_DIR}/child_process.cpp
  ${CMAKE_CURRENT_LIST_DIR}/key_input.cpp
  ${CMAKE_CURRENT_LIST_DIR}/message_pump.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scratch_folder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_capture.cpp)
target_link_libraries(telvora_test_support_win32 PUBLIC telvora_ui_win32 telvora_test_headers)
telvora_warnings(telvora_test_support_win32)
