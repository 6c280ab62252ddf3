telvora_test(convert_test SOURCES base/convert_test.cpp LIBS telvora_base)
