telvora_test(shell_test
  SOURCES shell/program_test.cpp shell/dialogs_test.cpp shell/flat_button_test.cpp
          shell/panel_menu_test.cpp shell/program_start_test.cpp shell/transcript_window_test.cpp
          shell/remembered_settings_test.cpp shell/remember_program_test.cpp
          settings/settings_folder.cpp
  LIBS telvora_program telvora_program_start telvora_resources telvora_script telvora_ui_headless)

telvora_test(command_line_test
  SOURCES shell/command_line_test.cpp
  LIBS telvora_command_line telvora_hook_contract)
