# The panel's window outline from its mask picture (platform-free).
# Included from panel/CMakeLists.txt.
add_library(telvora_panel_shape STATIC ${CMAKE_CURRENT_LIST_DIR}/window_shape.cpp)
telvora_headers(telvora_panel_shape PUBLIC panel/window_shape.h)
target_link_libraries(telvora_panel_shape PUBLIC telvora_ui)
telvora_warnings(telvora_panel_shape)
