# Cross build for 64-bit Windows with Debian's MinGW-w64 (posix thread model),
# run under wine. Debian packages: g++-mingw-w64-x86-64-posix, wine64.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(D88_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${D88_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${D88_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${D88_MINGW_TRIPLE}-windres)

# Libraries and headers come from the MinGW sysroot only; build tools from the
# host.
set(D88_MINGW_SYSROOT /usr/${D88_MINGW_TRIPLE} CACHE PATH "The MinGW-w64 sysroot")
set(CMAKE_FIND_ROOT_PATH ${D88_MINGW_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Executables that need no MinGW DLLs beside them, linked from archives only.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_USER_MAKE_RULES_OVERRIDE ${CMAKE_CURRENT_LIST_DIR}/mingw-w64/static-libraries.cmake)
# MinGW's own C99 printf family (%zu, %lld); msvcrt's knows neither.
set(CMAKE_C_FLAGS_INIT -D__USE_MINGW_ANSI_STDIO=1)
set(CMAKE_CXX_FLAGS_INIT -D__USE_MINGW_ANSI_STDIO=1)

# Header-only packages are the same for every target: nlohmann_json's CMake
# package from the host (nlohmann-json3-dev), which the sysroot lacks, through
# a wrapper that keeps the host's other headers out.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64/nlohmann_json/host_dir.cmake)
if(D88_HOST_NLOHMANN_JSON_DIR)
  set(nlohmann_json_DIR ${CMAKE_CURRENT_LIST_DIR}/mingw-w64/nlohmann_json CACHE PATH
      "nlohmann_json's CMake package for the cross build (header only)")
endif()

# Tests and build-time steps run the .exe under wine, without its debug chatter,
# through a wrapper that makes a run again when wine failed to start it.
find_program(D88_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(NOT D88_WINE)
  find_program(D88_WINE NAMES wine64 wine)
endif()
if(D88_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR sh ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh
      ${CMAKE_BINARY_DIR}/wine-retries.log ${D88_WINE})
endif()
