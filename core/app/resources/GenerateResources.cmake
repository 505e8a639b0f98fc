# cmake -DOUTPUT=<file.cpp> -DINPUTS=<list of AppResources*.json> -P GenerateResources.cmake
# Checks that each table is one JSON object of texts and writes its bytes into a C++ source.
set(body "")
set(entries "")
set(index 0)
foreach(input IN LISTS INPUTS)
  get_filename_component(name ${input} NAME)
  if(name STREQUAL "AppResources.json")
    set(culture "")
  elseif(name MATCHES "^AppResources\\.([A-Za-z]+(-[A-Za-z0-9]+)?)\\.json$")
    set(culture ${CMAKE_MATCH_1})
  else()
    message(FATAL_ERROR "${input}: a text table is named AppResources.json or AppResources.<culture>.json")
  endif()
  file(READ ${input} text)
  string(JSON type ERROR_VARIABLE error TYPE "${text}")
  if(error)
    message(FATAL_ERROR "${input}: ${error}")
  endif()
  if(NOT type STREQUAL "OBJECT")
    message(FATAL_ERROR "${input}: the table must be one JSON object of key to text")
  endif()
  string(JSON count LENGTH "${text}")
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      string(JSON key MEMBER "${text}" ${i})
      string(JSON valueType TYPE "${text}" "${key}")
      if(NOT valueType STREQUAL "STRING")
        message(FATAL_ERROR "${input}: the value of \"${key}\" is not a text")
      endif()
    endforeach()
  endif()
  file(READ ${input} hex HEX)
  string(LENGTH "${hex}" hexLength)
  math(EXPR size "${hexLength} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND body "const unsigned char kTable${index}[] = {${bytes}};\n")
  string(APPEND entries
    "        {\"${culture}\", {reinterpret_cast<const char*>(kTable${index}), ${size}}},\n")
  math(EXPR index "${index} + 1")
endforeach()

set(source "// Generated from core/app/resources by GenerateResources.cmake; do not edit.
#include \"core/app/detail/EmbeddedTextTables.h\"

namespace tavlo::app::detail {
namespace {
${body}} // namespace

const std::vector<EmbeddedTextTable>& EmbeddedTextTables()
{
    static const std::vector<EmbeddedTextTable> tables{
${entries}    };
    return tables;
}

} // namespace tavlo::app::detail
")
# Rewrite only on a change, so an unchanged table recompiles nothing.
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} previous)
  if(previous STREQUAL source)
    return()
  endif()
endif()
file(WRITE ${OUTPUT} "${source}")
