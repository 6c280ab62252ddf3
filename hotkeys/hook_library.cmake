# TelvDll.dll: the system-wide keyboard hook procedure (Windows only).
# It lands in ${CMAKE_BINARY_DIR}/bin; telvora.exe loads it from its own
# folder, so the program belongs there too.
add_library(TelvDll SHARED
  ${CMAKE_CURRENT_LIST_DIR}/hook_library/hook_procedure.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hook_library/TelvDll.def)
set_target_properties(TelvDll PROPERTIES
  PREFIX ""
  OUTPUT_NAME TelvDll
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
# Loaded into other programs: it must not need any DLL of ours or of the toolchain.
target_link_options(TelvDll PRIVATE -static -static-libgcc)
target_link_libraries(TelvDll PRIVATE telvora_hook_contract user32 kernel32)
telvora_warnings(TelvDll)
