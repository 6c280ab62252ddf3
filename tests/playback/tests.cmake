telvora_test(loaded_script_test SOURCES playback/loaded_script_test.cpp LIBS telvora_playback)
telvora_test(playback_test
  SOURCES playback/script_test.cpp playback/scheduler_test.cpp playback/commands_test.cpp
          playback/settings_test.cpp
  LIBS telvora_panel telvora_ui_headless)
