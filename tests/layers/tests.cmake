# The layer order of the sources, read from the source tree itself; native
# only (the tree is on the build machine).
if(NOT CMAKE_CROSSCOMPILING)
  telvora_test(layer_check_test
    SOURCES layers/layer_table.cpp layers/source_tree.cpp layers/folder_graph.cpp
            layers/layer_check.cpp
            layers/layer_check_test.cpp)
  target_compile_definitions(layer_check_test PRIVATE TELVORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
