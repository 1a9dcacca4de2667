# Tests of a cross build (Windows programs run under Wine): googletest built
# from Debian's sources for the target, and one test per test program. Each
# Wine start costs about a second, so the programs are not asked for their
# test list at build time nor started once per test; a program runs all its
# tests and fails when one fails.
set(ZELOMAR_GTEST_SOURCE /usr/src/googletest CACHE PATH
    "googletest's sources (Debian package googletest)")
if(NOT EXISTS ${ZELOMAR_GTEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "A cross build's tests need googletest's sources in "
                      "${ZELOMAR_GTEST_SOURCE}: install the Debian package googletest "
                      "(scripts/install-deps.sh does), or configure with -DZELOMAR_TESTS=OFF.")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
# googletest is not held to our warnings.
get_directory_property(our_options COMPILE_OPTIONS)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "")
add_subdirectory(${ZELOMAR_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "${our_options}")

include(GoogleTest)
# Replaces GoogleTest's function of the same name for this build.
function(gtest_discover_tests target)
  add_test(NAME ${target} COMMAND ${target} --gtest_brief=1)
  set_tests_properties(${target} PROPERTIES LABELS windows)
endfunction()
