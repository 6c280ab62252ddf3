if(WIN32)
  # Stands in for the video player that holds the keyboard focus.
  add_executable(hotkey_test_player hook_library/test_player.cpp)
  telvora_warnings(hotkey_test_player)

  telvora_test(hook_library_test
    SOURCES hook_library/hook_library_file.cpp hook_library/recording_window.cpp
            hook_library/hook_procedure_test.cpp hook_library/real_key_path_test.cpp
    LIBS telvora_hook_contract)
  # Stands in for a second copy of the program, with its own panel and hook.
  add_executable(hotkey_test_second_copy hook_library/second_copy.cpp
    hook_library/hook_library_file.cpp hook_library/recording_window.cpp)
  target_link_libraries(hotkey_test_second_copy PRIVATE telvora_hook_contract)
  telvora_warnings(hotkey_test_second_copy)
  add_dependencies(hook_library_test TelvDll hotkey_test_player hotkey_test_second_copy)
  # Beside TelvDll.dll, which the test loads from its own folder as telvora.exe does.
  set_target_properties(hook_library_test hotkey_test_player hotkey_test_second_copy PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  set_tests_properties(hook_library_test PROPERTIES TIMEOUT 120)
endif()
