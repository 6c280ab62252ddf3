# The Qt backend (Linux): its schedule arithmetic and helpers, natively.
if(TARGET telvora_ui_qt)
  find_package(X11 REQUIRED)
  add_executable(qt_backend_test ui/qt/qt_main.cpp ui/qt/timer_service_test.cpp
    ui/qt/pure_functions_test.cpp)
  target_link_libraries(qt_backend_test PRIVATE telvora_ui_qt telvora_ui_headless
    telvora_hook_contract telvora_test_headers X11::X11 GTest::gtest)
  telvora_warnings(qt_backend_test)
  add_test(NAME qt_backend_test COMMAND qt_backend_test)
  # The event dispatcher only: no screen needed.
  set_tests_properties(qt_backend_test PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endif()
