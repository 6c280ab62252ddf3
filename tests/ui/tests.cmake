telvora_test(ui_test
  SOURCES ui/timer_test.cpp ui/timer_queue_test.cpp ui/mouse_routing_test.cpp ui/application_test.cpp ui/label_test.cpp
          ui/monitors_test.cpp ui/raise_limiter_test.cpp ui/text_wrap_test.cpp ui/atom_table_test.cpp
          ui/hand_off_test.cpp ui/popup_menu_test.cpp ui/bitmap_test.cpp ui/scaling_test.cpp ui/dpi_layout_test.cpp
          ui/alpha_plane_test.cpp ui/disc_dilation_test.cpp ui/recent_widths_test.cpp
  LIBS telvora_ui_headless)
