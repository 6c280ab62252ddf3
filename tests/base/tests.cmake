telvora_test(convert_test SOURCES base/convert_test.cpp LIBS telvora_base)
telvora_test(failure_test SOURCES base/failure_test.cpp LIBS telvora_base)
telvora_test(text_buffer_test SOURCES base/text_buffer_test.cpp LIBS telvora_base)
