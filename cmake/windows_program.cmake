# What each Windows program carries beyond its code (windows/): an icon
# made from the program's own icon art, the manifest (UTF-8 as the ANSI
# code page, so argv and the C library's file names are UTF-8; per-monitor
# DPI awareness; common controls 6; run as the user who started it) and a
# version resource. The C++ run-time is linked in, so each program is one
# file that needs only DLLs every Windows 10 and 11 has
# (scripts/check-windows-imports.sh checks that).
enable_language(RC)
add_link_options(-static)

# The icon tool runs on the build machine, so the build machine's compiler
# makes it.
find_program(ZELOMAR_HOST_CXX NAMES c++ g++ clang++ DOC "The build machine's C++ compiler")
if(NOT ZELOMAR_HOST_CXX)
  message(FATAL_ERROR "The Windows build makes its icons with a tool for the build machine: "
                      "install g++ (scripts/install-deps.sh does).")
endif()
set(ZELOMAR_MAKE_ICON ${CMAKE_BINARY_DIR}/windows/make_icon)
set(ZELOMAR_ICON_SOURCES ${PROJECT_SOURCE_DIR}/windows/make_icon.cpp
    ${PROJECT_SOURCE_DIR}/app/icon_art.cpp ${PROJECT_SOURCE_DIR}/app/icon_art.h
    ${PROJECT_SOURCE_DIR}/runner/runner_icon_art.h
    ${PROJECT_SOURCE_DIR}/wizard/resources/wizard_icon_art.h)
add_custom_command(
  OUTPUT ${ZELOMAR_MAKE_ICON}
  COMMAND ${ZELOMAR_HOST_CXX} -std=c++20 -O1 -Wall -Wextra -Werror -I${PROJECT_SOURCE_DIR}
          ${PROJECT_SOURCE_DIR}/windows/make_icon.cpp ${PROJECT_SOURCE_DIR}/app/icon_art.cpp
          -o ${ZELOMAR_MAKE_ICON}
  DEPENDS ${ZELOMAR_ICON_SOURCES}
  COMMENT "Building the icon tool for the build machine"
  VERBATIM)
# Other folders' icons depend on the tool through this target (a custom
# command's file is known only in its own folder) and on the art itself.
add_custom_target(zelomar_make_icon DEPENDS ${ZELOMAR_MAKE_ICON})

# zelomar_windows_program(TARGET ART ICON_ID DESCRIPTION): gives the program
# TARGET its resources, with the icon from ART (runner or wizard) as icon
# ICON_ID (the id the program's resources give its main icon; the lowest id
# is the one Explorer shows).
function(zelomar_windows_program target art icon_id description)
  set(dir ${CMAKE_BINARY_DIR}/windows/${target})
  set(ZM_PROGRAM ${target})
  set(ZM_DESCRIPTION ${description})
  set(ZM_ICON_ID ${icon_id})
  set(ZM_ICON_FILE ${dir}/${target}.ico)
  set(ZM_MANIFEST_FILE ${dir}/${target}.manifest)
  set(ZM_VERSION_QUAD ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
  string(REPLACE "." "," ZM_VERSION_COMMAS ${ZM_VERSION_QUAD})
  configure_file(${PROJECT_SOURCE_DIR}/windows/program.manifest.in ${ZM_MANIFEST_FILE} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/windows/program.rc.in ${dir}/${target}.rc @ONLY)
  add_custom_command(
    OUTPUT ${ZM_ICON_FILE}
    COMMAND ${ZELOMAR_MAKE_ICON} ${art} ${ZM_ICON_FILE}
    DEPENDS zelomar_make_icon ${ZELOMAR_ICON_SOURCES}
    COMMENT "Making ${target}'s icon"
    VERBATIM)
  set_source_files_properties(${dir}/${target}.rc PROPERTIES
    OBJECT_DEPENDS "${ZM_ICON_FILE};${ZM_MANIFEST_FILE}")
  target_sources(${target} PRIVATE ${dir}/${target}.rc)
endfunction()
