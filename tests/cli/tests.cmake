telvora_test(cue_tool_test SOURCES cli/cue_tool_test.cpp LIBS telvora_cue_tool telvora_base)
target_compile_definitions(cue_tool_test PRIVATE
  TELVORA_SAMPLE_SCRIPT="${PROJECT_SOURCE_DIR}/resources/sample/demo.sub"
  TELVORA_FUZZ_CORPUS="${PROJECT_SOURCE_DIR}/tests/fuzz/corpus")

if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/../support/win32/tests.cmake)
  telvora_test(cue_tool_win32_test
    SOURCES cli/cue_tool_win32_test.cpp LIBS telvora_test_support_win32)
  # Beside telvora-cue.exe, which it runs as a program of its own.
  set_target_properties(cue_tool_win32_test PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY $<TARGET_FILE_DIR:telvora-cue>)
  add_dependencies(cue_tool_win32_test telvora-cue)
endif()
