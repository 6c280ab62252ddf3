telvora_test(hotkey_bridge_test
  SOURCES hotkeys/bridge_test.cpp
  LIBS telvora_program telvora_ui_headless)
