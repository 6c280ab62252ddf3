if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/../../support/win32/tests.cmake)

  telvora_test(win32_smoke_test SOURCES ui/win32/smoke_test.cpp)

  # Stands in for the hot-key hook library; built beside the test program.
  add_library(win32_test_hook SHARED ui/win32/test_hook_library.cpp)
  set_target_properties(win32_test_hook PROPERTIES PREFIX "")
  telvora_warnings(win32_test_hook)

  telvora_test(win32_backend_test
    SOURCES ui/win32/form_window_test.cpp ui/win32/paint_test.cpp ui/win32/mouse_test.cpp
            ui/win32/timer_test.cpp ui/win32/timer_service_test.cpp ui/win32/modal_test.cpp
            ui/win32/system_services_test.cpp ui/win32/system_failure_test.cpp ui/win32/unicode_test.cpp
            ui/win32/layered_test.cpp
    LIBS telvora_ui_win32 telvora_test_support_win32)
  add_dependencies(win32_backend_test win32_test_hook)
  # Each test's watchdog ends its loops; this is the backstop for the rest.
  set_tests_properties(win32_backend_test PROPERTIES TIMEOUT 300)
  target_compile_definitions(win32_backend_test PRIVATE TEST_HOOK_LIBRARY="win32_test_hook.dll")
endif()
