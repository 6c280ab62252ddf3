# The Windows packages, from the install rules below: a portable zip and a
# per-user installer (`cpack -G "ZIP;NSIS"` in the build folder, or
# tools/package.sh). The hook library stays beside telvora.exe: the program
# loads it from its own folder only.
# Packaging builds what it installs, not every test program.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
install(TARGETS telvora TelvDll RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/docs/README-windows.txt ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION .)

set(CPACK_PACKAGE_NAME Telvora)
set(CPACK_PACKAGE_VENDOR example.org)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Telvora subtitle projector")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Telvora)
set(CPACK_PACKAGE_FILE_NAME Telvora-${PROJECT_VERSION}-win64)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/resources/telvora.ico)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR ZIP NSIS)
# The installer's own name ends in -setup.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/package_names.cmake)
# The installer finds a running Telvora by its panel's window, as the hook
# library does: the class and caption come from their one definition.
set(panel_contact ${PROJECT_SOURCE_DIR}/hook_contract/panel_contact.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${panel_contact})
file(READ ${panel_contact} panel_contact_text)
foreach(part Class Caption)
  if(NOT panel_contact_text MATCHES "kPanelWindow${part} = \"([^\"]+)\"")
    message(FATAL_ERROR "kPanelWindow${part} not found in ${panel_contact}")
  endif()
  string(TOUPPER ${part} upper)
  set(CPACK_TELVORA_PANEL_${upper} ${CMAKE_MATCH_1})
endforeach()
# Our NSIS.template.in replaces CPack's.
list(PREPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})
include(CPack)
