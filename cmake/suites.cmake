# Test suites: one program each, which ctest runs in a Wine prefix of its own.
set(GOOGLETEST_DIR /usr/src/googletest CACHE PATH "The sources of GoogleTest")
set(SUITES_DIR ${PROJECT_SOURCE_DIR}/build/tests)

# Optimising the tests themselves would take longer than running them.
add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-O0>")
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${SUITES_DIR})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${SUITES_DIR})

add_library(googletest STATIC
  ${GOOGLETEST_DIR}/googletest/src/gtest-all.cc ${GOOGLETEST_DIR}/googlemock/src/gmock-all.cc)
target_compile_options(googletest PRIVATE -w -fno-sanitize=undefined)
target_compile_definitions(googletest PUBLIC GTEST_HAS_PTHREAD=0)
target_include_directories(googletest
  SYSTEM PUBLIC ${GOOGLETEST_DIR}/googletest/include ${GOOGLETEST_DIR}/googlemock/include
  PRIVATE ${GOOGLETEST_DIR}/googletest ${GOOGLETEST_DIR}/googlemock)

# q9_suite(<name> [SHIPPED | LOADING] [TIMEOUT <seconds>] [SOURCES <file>...])
#
# Builds <name>_test.cpp as the target <folder>_<name> and registers it as <folder>.<name>.
# A SHIPPED suite calls build/dist/q9ixatdx.cpl through its exports, as any program would. A
# LOADING suite links neither, and loads and unloads that file itself. Any other has the library's
# objects linked in and reaches its internals.
function(q9_suite name)
  cmake_parse_arguments(PARSE_ARGV 1 suite "SHIPPED;LOADING" TIMEOUT SOURCES)
  cmake_path(GET CMAKE_CURRENT_SOURCE_DIR FILENAME folder)
  set(target ${folder}_${name})

  add_executable(${target} ${name}_test.cpp ${suite_SOURCES})
  target_link_libraries(${target} PRIVATE test_support)
  if(suite_SHIPPED)
    target_link_libraries(${target} PRIVATE q9ixatdx)
  elseif(suite_LOADING)
    add_dependencies(${target} q9ixatdx)
  else()
    target_link_libraries(${target} PRIVATE q9_objects test_start_library)
  endif()

  if(NOT suite_TIMEOUT)
    set(suite_TIMEOUT 180)
  endif()
  add_test(NAME ${folder}.${name}
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/in-prefix --limit ${suite_TIMEOUT} --suite
      $<TARGET_FILE:${target}>)
  set_property(TARGET ${target} PROPERTY suite_timeout ${suite_TIMEOUT})
endfunction()

# q9_suite_in_locale(<name> <locale> [<argument>...])
#
# Registers the suite <name> once more as <folder>.<name>.<language>, on a Windows with the language
# and code page of a locale such as ja_JP.UTF-8, and with the arguments given.
function(q9_suite_in_locale name locale)
  cmake_path(GET CMAKE_CURRENT_SOURCE_DIR FILENAME folder)
  set(target ${folder}_${name})
  get_property(timeout TARGET ${target} PROPERTY suite_timeout)
  string(REGEX REPLACE "_.*" "" language ${locale})
  add_test(NAME ${folder}.${name}.${language}
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/in-prefix --limit ${timeout} --locale ${locale} --suite
      $<TARGET_FILE:${target}> ${ARGN})
endfunction()
