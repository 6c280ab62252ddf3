# Which of the project's headers a target and its users may include.
#
#   telvora_headers(<target> <PUBLIC|PRIVATE|INTERFACE> [RECURSE] <pattern>...)
#
# Sources include project headers as "folder/file.h" from the repository's
# root, but no target gets the root as an include directory: each one gets a
# folder in the build tree that holds links to its own headers only (the
# patterns, relative to the root). A target thus sees its own headers and
# those of the targets it links, and an include of any other folder does not
# compile. RECURSE takes the patterns' subfolders too. A pattern that matches
# nothing is an error.
function(telvora_headers target scope)
  set(recurse GLOB)
  set(patterns ${ARGN})
  if(ARGV2 STREQUAL "RECURSE")
    set(recurse GLOB_RECURSE)
    list(POP_FRONT patterns)
  endif()
  string(TOLOWER ${scope} view_name)
  set(view ${CMAKE_BINARY_DIR}/headers/${target}/${view_name})
  get_property(taken GLOBAL PROPERTY telvora_header_view_${target}_${view_name})
  if(taken)
    message(FATAL_ERROR "telvora_headers: ${target} ${scope} named twice")
  endif()
  set_property(GLOBAL PROPERTY telvora_header_view_${target}_${view_name} TRUE)

  file(REMOVE_RECURSE ${view})
  foreach(pattern IN LISTS patterns)
    file(${recurse} headers RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS
      ${PROJECT_SOURCE_DIR}/${pattern})
    if(NOT headers)
      message(FATAL_ERROR "telvora_headers: ${target}: no header matches ${pattern}")
    endif()
    foreach(header IN LISTS headers)
      get_filename_component(folder ${view}/${header} DIRECTORY)
      file(MAKE_DIRECTORY ${folder})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${header} ${view}/${header} SYMBOLIC)
    endforeach()
  endforeach()
  target_include_directories(${target} ${scope} ${view})
endfunction()
