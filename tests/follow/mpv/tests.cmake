# The mpv source: its protocol and behaviour on a virtual clock (everywhere),
# against Debian's mpv on Linux, and its named pipe under Wine.
telvora_test(mpv_source_test
  SOURCES follow/mpv/mpv_protocol_test.cpp follow/mpv/mpv_source_test.cpp
  LIBS telvora_follow_mpv)
