# Where the host keeps nlohmann_json's CMake package.
foreach(_d88_dir /usr/share/cmake/nlohmann_json /usr/lib/cmake/nlohmann_json)
  if(EXISTS ${_d88_dir}/nlohmann_jsonConfig.cmake)
    set(D88_HOST_NLOHMANN_JSON_DIR ${_d88_dir})
    break()
  endif()
endforeach()
