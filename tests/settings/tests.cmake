# The settings file: its document, typed values, location, and the file on
# the disk with real writer processes (settings_writer, beside the test).
add_executable(settings_writer settings/settings_writer_main.cpp)
target_link_libraries(settings_writer PRIVATE telvora_settings telvora_base telvora_test_headers)
telvora_warnings(settings_writer)

set(settings_test_libs telvora_settings telvora_base)
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/../support/win32/tests.cmake)
  list(APPEND settings_test_libs telvora_test_support_win32)
endif()
telvora_test(settings_test
  SOURCES settings/ini_document_test.cpp settings/typed_values_test.cpp
          settings/location_test.cpp settings/settings_file_test.cpp
          settings/settings_folder.cpp settings/writer_process.cpp
  LIBS ${settings_test_libs})
add_dependencies(settings_test settings_writer)
