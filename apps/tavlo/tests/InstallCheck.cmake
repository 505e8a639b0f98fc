# Installs the build into a fresh prefix, as a user's `cmake --install` does, and runs the
# installed binary on its installed demo, headless, in a home folder of its own.
#   cmake -DBUILD_DIR=<build folder> -DWORK_DIR=<scratch folder> -P InstallCheck.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${errors}")
endif()

foreach(installed IN ITEMS bin/tavlo share/applications/tavlo.desktop
    share/icons/hicolor/scalable/apps/tavlo.svg share/tavlo/demo/demo.m3u)
  if(NOT EXISTS ${prefix}/${installed})
    message(FATAL_ERROR "${installed} was not installed")
  endif()
endforeach()

# The entry starts the installed binary with the opened address and claims the tavlo: scheme.
# (Read whole: its lists end in ';', which a CMake list would split at.)
file(READ ${prefix}/share/applications/tavlo.desktop entry)
foreach(line IN ITEMS "Exec=tavlo %u" "Icon=tavlo" "MimeType=x-scheme-handler/tavlo")
  string(FIND "${entry}" "\n${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the desktop entry lacks \"${line}\"")
  endif()
endforeach()
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
  execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${prefix}/share/applications/tavlo.desktop
    RESULT_VARIABLE status OUTPUT_VARIABLE problems ERROR_VARIABLE problems)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the desktop entry is not valid: ${problems}")
  endif()
endif()

# The installed binary finds its demo beside it and stores it.
set(home ${WORK_DIR}/home)
file(MAKE_DIRECTORY ${home})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=XDG_DATA_HOME --unset=XDG_CONFIG_HOME
    --unset=XDG_CACHE_HOME --unset=XDG_STATE_HOME --unset=DBUS_SESSION_BUS_ADDRESS HOME=${home}
    ${prefix}/bin/tavlo --headless
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors TIMEOUT 60)
if(NOT status EQUAL 0 OR NOT output MATCHES "Tavlo: [0-9]+ entries of")
  message(FATAL_ERROR "the installed tavlo did not store its demo (${status}): ${output}${errors}")
endif()
# Its entries play from the installed demo, not from the source tree.
string(FIND "${output}" "file://${prefix}/share/tavlo/demo/" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the installed tavlo did not read its installed demo: ${output}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
