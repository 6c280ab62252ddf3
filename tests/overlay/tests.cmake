telvora_test(overlay_test
  SOURCES overlay/form2_test.cpp overlay/drop_placement_test.cpp overlay/cue_style_settings_test.cpp
    overlay/cue_layout_test.cpp overlay/styled_cue_test.cpp
    overlay/script_styling_test.cpp
  LIBS telvora_program telvora_ui_headless)
