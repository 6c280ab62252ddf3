telvora_test(loaded_script_test SOURCES playback/loaded_script_test.cpp LIBS telvora_playback)
telvora_test(playback_test
  SOURCES playback/script_test.cpp playback/scheduler_test.cpp playback/commands_test.cpp
          playback/settings_test.cpp
  LIBS telvora_program telvora_ui_headless)
# The model on its own: no window, only a view that records what it is told.
telvora_test(playback_model_test
  SOURCES playback/model_test.cpp playback/timeline_test.cpp playback/second_script_test.cpp
  LIBS telvora_playback)
# The quick conversions against the checked ones they stand in for.
telvora_test(frames_test SOURCES playback/frames_test.cpp LIBS telvora_playback)
# The timeline against the relative chain of waits it replaced.
telvora_test(timeline_property_test
  SOURCES playback/timeline_property_test.cpp playback/relative_chain.cpp
  LIBS telvora_cue_tool telvora_playback)
target_compile_definitions(timeline_property_test PRIVATE
  TELVORA_FUZZ_CORPUS="${PROJECT_SOURCE_DIR}/tests/fuzz/corpus")
