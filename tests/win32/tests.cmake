if(WIN32)
  telvora_test(win32_smoke_test SOURCES win32/smoke_test.cpp)
endif()
