# One static library per folder, its sources found by glob, and one GoogleTest binary for the
# folder's tests/ subfolder.

set(TAVLO_WARNINGS -Wall -Wextra -Wpedantic)
# GCC 12 at -O2 reports Asio's own coroutine frame allocator as mismatched wherever an awaitable
# frame is inlined (a known false positive of that compiler); it is never about our code.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND TAVLO_WARNINGS -Wno-mismatched-new-delete)
endif()

function(tavlo_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/(tests|fuzz|bench)/")
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  if(NOT sources)
    # A module whose first sources are still to come links through as a header-only target.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${TAVLO_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# tavlo_tests(<library> [DEPS ...]) builds tests/*.cpp of the current folder into
# <library>_tests and registers each test case with CTest.
function(tavlo_tests name)
  if(NOT TAVLO_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "TIMEOUT" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT sources)
    return()
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  add_executable(${name}_tests ${sources})
  target_compile_options(${name}_tests PRIVATE ${TAVLO_WARNINGS})
  target_link_libraries(${name}_tests PRIVATE ${name} tavlo_testing ${ARG_DEPS})
  add_dependencies(${name}_tests tavlo_check_inputs)
  gtest_discover_tests(${name}_tests
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${ARG_TIMEOUT})
endfunction()
