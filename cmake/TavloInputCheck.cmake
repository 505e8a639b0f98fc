# Tests, benchmarks and the applications read only files of this repository or files they make
# themselves: a clone must build and pass on its own. Two checks enforce that and stop the build
# when it is broken.
#
# 1. Included by the top-level CMakeLists.txt after every target exists: a compile definition
#    holding an absolute path must name a place inside the source or the build tree.
# 2. Run as a script (cmake -P) by the target tavlo_check_inputs on every build: the sources of
#    tests, benchmarks and applications must not climb out of the checkout from the source
#    folder, neither in CMake ("${PROJECT_SOURCE_DIR}/..") nor through testing::SourceFile.

# The source files that check 2 reads: every module's tests/, testing/, bench/ and apps/.
function(tavlo_input_check_files source_dir out_var)
  set(patterns)
  foreach(extension IN ITEMS cpp h txt cmake)
    list(APPEND patterns ${source_dir}/*/tests/*.${extension} ${source_dir}/*/*/tests/*.${extension}
         ${source_dir}/testing/*.${extension} ${source_dir}/bench/*.${extension}
         ${source_dir}/bench/*/*.${extension} ${source_dir}/apps/*/*.${extension})
  endforeach()
  file(GLOB_RECURSE files ${patterns})
  list(FILTER files EXCLUDE REGEX "^${source_dir}/build/")
  set(${out_var} ${files} PARENT_SCOPE)
endfunction()

function(tavlo_input_check_sources source_dir)
  tavlo_input_check_files(${source_dir} files)
  set(offending)
  foreach(file IN LISTS files)
    file(STRINGS ${file} hits REGEX "_DIR}/\\.\\.|SourceFile\\(\"\\.\\.")
    if(hits)
      list(GET hits 0 first)
      string(STRIP "${first}" first)
      list(APPEND offending "  ${file}: ${first}")
    endif()
  endforeach()
  if(offending)
    list(JOIN offending "\n" lines)
    message(FATAL_ERROR "Tests, benchmarks and applications must read only files inside the "
                        "repository; these name a path outside it:\n${lines}")
  endif()
endfunction()

# Every target below `directory`, recursively.
function(tavlo_input_check_targets directory out_var)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    tavlo_input_check_targets(${subdirectory} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out_var} ${targets} PARENT_SCOPE)
endfunction()

function(tavlo_input_check_definitions)
  tavlo_input_check_targets(${PROJECT_SOURCE_DIR} targets)
  set(offending)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    set(definitions)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(own ${target} COMPILE_DEFINITIONS)
      if(own)
        list(APPEND definitions ${own})
      endif()
    endif()
    get_target_property(interface ${target} INTERFACE_COMPILE_DEFINITIONS)
    if(interface)
      list(APPEND definitions ${interface})
    endif()
    list(REMOVE_DUPLICATES definitions)
    foreach(definition IN LISTS definitions)
      if(NOT definition MATCHES "^[A-Za-z_][A-Za-z0-9_]*=\"?(/[^\"]*)\"?$")
        continue()
      endif()
      cmake_path(SET path NORMALIZE "${CMAKE_MATCH_1}")
      cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${path}" NORMALIZE inside_source)
      cmake_path(IS_PREFIX PROJECT_BINARY_DIR "${path}" NORMALIZE inside_build)
      if(NOT inside_source AND NOT inside_build)
        list(APPEND offending "  ${target}: ${definition}")
      endif()
    endforeach()
  endforeach()
  if(offending)
    list(JOIN offending "\n" lines)
    message(FATAL_ERROR "These compile definitions name a path outside the source and build "
                        "trees:\n${lines}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  tavlo_input_check_sources(${TAVLO_SOURCE_DIR})
else()
  tavlo_input_check_definitions()
  tavlo_input_check_sources(${PROJECT_SOURCE_DIR})
  add_custom_target(tavlo_check_inputs ALL
    COMMAND ${CMAKE_COMMAND} -DTAVLO_SOURCE_DIR=${PROJECT_SOURCE_DIR}
            -P ${CMAKE_CURRENT_LIST_FILE}
    COMMENT "Checking that tests, benchmarks and applications read only repository files"
    VERBATIM)
endif()
