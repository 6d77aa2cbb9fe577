# GoogleTest and the rule that turns one test executable into one CTest test.
#
# Natively GoogleTest comes from libgtest-dev. For mingw it is built here
# from the sources Debian ships, with the cross compiler.

if(CMAKE_CROSSCOMPILING)
  set(KIV_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  # GoogleTest's own sources are not held to our warning rules.
  add_subdirectory(${KIV_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  foreach(t gtest gtest_main)
    target_compile_options(${t} PRIVATE -w)
  endforeach()
  set(KIV_TEST_EMULATOR ${CMAKE_SOURCE_DIR}/cmake/wine-run.sh ${KIV_WINE_LOADER})
  set(KIV_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
else()
  find_package(GTest REQUIRED)
  set(KIV_TEST_EMULATOR "")
endif()
# The host's python3 checks files the build or the tests wrote.
find_program(KIV_PYTHON3 python3 NO_CMAKE_FIND_ROOT_PATH REQUIRED)

# kiv_add_test(NAME SOURCES... [LIBS ...])
# One executable, one CTest test: Wine starts once per executable, not once
# per test case. Under Wine the test is labelled "wine", so a host that
# cannot run the build's programs can still run the checks that need none.
function(kiv_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main GTest::gtest)
  add_test(NAME ${name} COMMAND ${KIV_TEST_EMULATOR} $<TARGET_FILE:${name}>
           WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  if(CMAKE_CROSSCOMPILING)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "WINEPREFIX=${KIV_WINEPREFIX}" LABELS wine)
  endif()
endfunction()
