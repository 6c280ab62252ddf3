# The test harness of real media players (Linux): a private session bus,
# mpv with mpv-mpris and its IPC, VLC as an unprivileged user
# (tests/support/players/media_peers.h). Any test program may link it.
if(NOT WIN32)
  find_package(Qt6 QUIET COMPONENTS Core)
  if(Qt6Core_FOUND)
    add_library(telvora_test_players STATIC support/players/child_process.cpp
      support/players/private_session_bus.cpp support/players/media_peers.cpp)
    target_link_libraries(telvora_test_players PUBLIC telvora_test_headers
      PRIVATE telvora_base Qt6::Core)
    telvora_warnings(telvora_test_players)
  endif()
endif()
