# The panel's outline code and the pictures it is cut from. Included from
# tests/CMakeLists.txt.
telvora_test(panel_shape_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/shape_test.cpp
  LIBS telvora_panel_shape telvora_resources)
telvora_test(pictures_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/pictures_test.cpp
  LIBS telvora_resources)
