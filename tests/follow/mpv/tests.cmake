# The mpv source: its protocol and behaviour on a virtual clock (everywhere),
# against Debian's mpv on Linux, and its named pipe under Wine.
telvora_test(mpv_source_test
  SOURCES follow/mpv/mpv_protocol_test.cpp follow/mpv/mpv_source_test.cpp
  LIBS telvora_follow_mpv)

# Against Debian's mpv (tools/setup-deps.sh installs it, and sox for the WAV);
# only the event loop of Qt, no screen.
if(TARGET telvora_follow_mpv_link AND NOT WIN32)
  find_package(Qt6 REQUIRED COMPONENTS Core Widgets)
  add_executable(mpv_linux_test follow/mpv/mpv_linux_test.cpp ui/qt/qt_main.cpp)
  target_link_libraries(mpv_linux_test PRIVATE telvora_follow_mpv_link telvora_nlohmann_json
    telvora_test_headers Qt6::Widgets GTest::gtest)
  target_compile_definitions(mpv_linux_test PRIVATE TELVORA_MPV_TEST_DIR="${CMAKE_CURRENT_BINARY_DIR}")
  telvora_warnings(mpv_linux_test)
  add_test(NAME mpv_linux_test COMMAND mpv_linux_test)
  set_tests_properties(mpv_linux_test PROPERTIES TIMEOUT 120)
endif()

# The named-pipe client under Wine, against the test's pipe server.
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/../../support/win32/tests.cmake)
  add_executable(fake_mpv_pipe_server follow/mpv/fake_mpv_pipe_server.cpp)
  target_link_libraries(fake_mpv_pipe_server PRIVATE telvora_nlohmann_json)
  telvora_warnings(fake_mpv_pipe_server)
  telvora_test(mpv_pipe_win32_test SOURCES follow/mpv/mpv_pipe_win32_test.cpp
    LIBS telvora_follow_mpv_link telvora_ui_win32 telvora_test_support_win32)
  add_dependencies(mpv_pipe_win32_test fake_mpv_pipe_server)
  set_tests_properties(mpv_pipe_win32_test PROPERTIES TIMEOUT 120)
endif()
