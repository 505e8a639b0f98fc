# The text tables (AppResources.json, neutral; AppResources.<culture>.json, translations) are
# turned into a generated source at build time, so the texts travel inside the library.
find_package(nlohmann_json REQUIRED)
file(GLOB tavlo_app_resource_files CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/resources/AppResources*.json)
set(tavlo_app_resource_source ${CMAKE_CURRENT_BINARY_DIR}/AppResourcesData.cpp)
add_custom_command(
  OUTPUT ${tavlo_app_resource_source}
  COMMAND ${CMAKE_COMMAND} "-DOUTPUT=${tavlo_app_resource_source}"
          "-DINPUTS=${tavlo_app_resource_files}"
          -P ${CMAKE_CURRENT_SOURCE_DIR}/resources/GenerateResources.cmake
  DEPENDS ${tavlo_app_resource_files} ${CMAKE_CURRENT_SOURCE_DIR}/resources/GenerateResources.cmake
  COMMENT "Embedding the application's text tables"
  VERBATIM)
target_sources(tavlo_core_app PRIVATE ${tavlo_app_resource_source})
target_link_libraries(tavlo_core_app PRIVATE nlohmann_json::nlohmann_json)
