# Following a player: the clock, the follower and the model's follow mode,
# all on a virtual clock.
telvora_test(follow_test
  SOURCES follow/follow_clock_test.cpp follow/follow_choice_test.cpp follow/player_follower_test.cpp
          follow/follow_mode_test.cpp
  LIBS telvora_follow telvora_playback)
# The whole program following a made-up player, on the headless backend.
telvora_test(follow_program_test
  SOURCES follow/follow_program_test.cpp
  LIBS telvora_program telvora_ui_headless)
