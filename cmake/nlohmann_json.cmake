# nlohmann's JSON library, header-only, from Debian's nlohmann-json3-dev.
# The cross build must not see the host's /usr/include, so the target gets
# a folder in the build tree that holds a link to the library's folder only.
include_guard(GLOBAL)
set(telvora_nlohmann_json_dir /usr/include/nlohmann)
if(NOT EXISTS ${telvora_nlohmann_json_dir}/json.hpp)
  message(FATAL_ERROR "nlohmann/json.hpp not found: install nlohmann-json3-dev (tools/setup-deps.sh)")
endif()
set(telvora_nlohmann_json_view ${CMAKE_BINARY_DIR}/third_party/nlohmann_json)
file(MAKE_DIRECTORY ${telvora_nlohmann_json_view})
file(CREATE_LINK ${telvora_nlohmann_json_dir} ${telvora_nlohmann_json_view}/nlohmann SYMBOLIC)
add_library(telvora_nlohmann_json INTERFACE)
target_include_directories(telvora_nlohmann_json SYSTEM INTERFACE ${telvora_nlohmann_json_view})
