# Where the host keeps nlohmann_json's CMake package: under the prefix CMake
# itself is installed in, never under a cross build's sysroot. Toolchain
# files run before CMake knows the system's prefixes, hence the hint.
get_filename_component(_d88_cmake_prefix ${CMAKE_ROOT}/../.. ABSOLUTE)
find_path(D88_HOST_NLOHMANN_JSON_DIR nlohmann_jsonConfig.cmake
  HINTS ${_d88_cmake_prefix}
  PATH_SUFFIXES share/cmake/nlohmann_json lib/cmake/nlohmann_json
  DOC "The host's nlohmann_json CMake package (Debian nlohmann-json3-dev)"
  NO_CMAKE_FIND_ROOT_PATH)
