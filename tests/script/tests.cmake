telvora_test(script_test
  SOURCES script/encoding_test.cpp script/timed_formats_test.cpp script/text_test.cpp
          script/locale_code_page_test.cpp script/style_runs_test.cpp
  LIBS telvora_script)
