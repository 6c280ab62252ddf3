if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/ui/convert_test.cpp)
  telvora_test(convert_test SOURCES ui/convert_test.cpp LIBS telvora_ui)
endif()
telvora_test(ui_test
  SOURCES ui/timer_test.cpp ui/mouse_routing_test.cpp ui/application_test.cpp ui/label_test.cpp
  LIBS telvora_ui_headless)
