include(${CMAKE_CURRENT_SOURCE_DIR}/panel/shape_tests.cmake)
telvora_test(panel_test
  SOURCES panel/face_test.cpp panel/seek_bar_test.cpp panel/arrows_test.cpp
          panel/scaled_panel_test.cpp
  LIBS telvora_program telvora_ui_headless telvora_resources)
