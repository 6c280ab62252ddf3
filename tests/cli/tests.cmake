telvora_test(cue_tool_test SOURCES cli/cue_tool_test.cpp LIBS telvora_cue_tool telvora_ui)
target_compile_definitions(cue_tool_test PRIVATE
  TELVORA_SAMPLE_SCRIPT="${PROJECT_SOURCE_DIR}/resources/sample/demo.sub"
  TELVORA_FUZZ_CORPUS="${PROJECT_SOURCE_DIR}/tests/fuzz/corpus")
