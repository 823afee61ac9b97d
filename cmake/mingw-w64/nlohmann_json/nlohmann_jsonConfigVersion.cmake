# The host package's version and its rules for a match.
include(${CMAKE_CURRENT_LIST_DIR}/host_dir.cmake)
include(${D88_HOST_NLOHMANN_JSON_DIR}/nlohmann_jsonConfigVersion.cmake)
