# Warnings as errors on our own targets only (third-party code keeps its own flags).
function(telvora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
    -Wno-sign-conversion -Werror)
  # GCC 12 reports impossible overlaps inside std::string at -O2 (a known
  # false positive of its -Wrestrict).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()
