telvora_test(playback_test
  SOURCES playback/script_test.cpp playback/scheduler_test.cpp playback/commands_test.cpp
          playback/settings_test.cpp
  LIBS telvora_program telvora_ui_headless)
