telvora_test(cue_tool_test SOURCES cli/cue_tool_test.cpp LIBS telvora_cue_tool)
