# The media-session source: its timeline arithmetic everywhere; under Wine,
# the client against a media session of the test's own.
telvora_test(media_session_timeline_test
  SOURCES follow/media_session/session_timeline_test.cpp
  LIBS telvora_follow_media_session_timeline)

if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/../../support/win32/tests.cmake)

  # Stands in for the system's media session, which Wine lacks; the test
  # registers it in its prefix as the class's in-process server.
  add_library(fake_media_control SHARED follow/media_session/fake_media_control.cpp)
  set_target_properties(fake_media_control PROPERTIES PREFIX "")
  target_link_libraries(fake_media_control PRIVATE telvora_follow_media_session telvora_test_headers
    runtimeobject uuid)
  telvora_warnings(fake_media_control)

  telvora_test(media_session_test
    SOURCES follow/media_session/media_session_test.cpp
    LIBS telvora_follow_media_session fake_media_control telvora_ui_headless
         telvora_test_support_win32 advapi32)
  set_tests_properties(media_session_test PROPERTIES TIMEOUT 120)
endif()
