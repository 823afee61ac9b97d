# toml++ (Debian libtomlplusplus-dev) is header-only, the same for every
# target: native, MinGW and emscripten builds all take the host's headers
# through a folder that holds only toml++, since a cross compiler must not
# search the host's /usr/include. Errors come back as values, never as
# exceptions.
find_path(D88_TOMLPLUSPLUS_INCLUDE toml++/toml.h
  PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
  DOC "Where toml++/toml.h stands (Debian package libtomlplusplus-dev)" REQUIRED)
set(D88_TOMLPLUSPLUS_ONLY ${PROJECT_BINARY_DIR}/tomlplusplus-include)
file(MAKE_DIRECTORY ${D88_TOMLPLUSPLUS_ONLY})
if(NOT EXISTS ${D88_TOMLPLUSPLUS_ONLY}/toml++)
  file(CREATE_LINK ${D88_TOMLPLUSPLUS_INCLUDE}/toml++ ${D88_TOMLPLUSPLUS_ONLY}/toml++ SYMBOLIC)
endif()
add_library(d88_tomlplusplus INTERFACE)
target_include_directories(d88_tomlplusplus SYSTEM INTERFACE ${D88_TOMLPLUSPLUS_ONLY})
target_compile_definitions(d88_tomlplusplus INTERFACE TOML_EXCEPTIONS=0 TOML_HEADER_ONLY=1)
