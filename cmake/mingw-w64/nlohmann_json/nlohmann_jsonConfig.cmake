# nlohmann_json for the MinGW cross build: the host's header-only package
# (Debian nlohmann-json3-dev), with its include directory narrowed to the
# nlohmann headers alone, since the host's /usr/include would shadow the
# MinGW C library's headers.
include(${CMAKE_CURRENT_LIST_DIR}/host_dir.cmake)
include(${D88_HOST_NLOHMANN_JSON_DIR}/nlohmann_jsonConfig.cmake)

get_target_property(_d88_json_includes nlohmann_json::nlohmann_json INTERFACE_INCLUDE_DIRECTORIES)
list(GET _d88_json_includes 0 _d88_json_host_include)
set(_d88_json_only ${CMAKE_BINARY_DIR}/nlohmann_json_headers)
if(NOT EXISTS ${_d88_json_only}/nlohmann)
  file(MAKE_DIRECTORY ${_d88_json_only})
  file(CREATE_LINK ${_d88_json_host_include}/nlohmann ${_d88_json_only}/nlohmann SYMBOLIC)
endif()
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${_d88_json_only})
