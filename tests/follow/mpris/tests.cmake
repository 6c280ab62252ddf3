# The MPRIS source (Linux, Qt D-Bus).
if(TARGET telvora_follow_mpris AND TARGET telvora_test_players)
  find_package(Qt6 REQUIRED COMPONENTS DBus)
  # Its rules and the D-Bus values as players send them: no bus needed.
  telvora_test(mpris_rules_test
    SOURCES follow/mpris/mpris_rules_test.cpp follow/mpris/dbus_values_test.cpp
    LIBS telvora_follow_mpris)
  # Real mpv and VLC and our fault player, each on a private session bus
  # (label "mpris": tools/mpris-test.sh runs it, not the plain native run).
  add_executable(mpris_players_test follow/mpris/players_main.cpp follow/mpris/fault_player.cpp
    follow/mpris/mpv_test.cpp follow/mpris/vlc_test.cpp follow/mpris/fault_player_test.cpp
    follow/mpris/bus_test.cpp)
  target_link_libraries(mpris_players_test PRIVATE telvora_follow_mpris telvora_test_players
    telvora_test_headers telvora_base Qt6::DBus GTest::gtest)
  telvora_warnings(mpris_players_test)
  add_test(NAME mpris_players_test COMMAND mpris_players_test)
  set_tests_properties(mpris_players_test PROPERTIES LABELS mpris)
endif()
