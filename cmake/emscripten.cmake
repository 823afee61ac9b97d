# The WebAssembly build (preset wasm): emscripten's own toolchain file, found
# in emscripten's tree where em++ leads (on Debian em++ is a link into it, or
# EMSCRIPTEN names the tree), with what em++ and the tests need around it.

find_program(D88_EMXX em++ REQUIRED)
file(REAL_PATH ${D88_EMXX} D88_EMXX_REAL)
get_filename_component(D88_EMXX_DIR ${D88_EMXX_REAL} DIRECTORY)
find_file(D88_EMSCRIPTEN_TOOLCHAIN Emscripten.cmake
  HINTS ${D88_EMXX_DIR} ENV EMSCRIPTEN
  PATH_SUFFIXES cmake/Modules/Platform
  DOC "Emscripten's CMake toolchain file" REQUIRED NO_DEFAULT_PATH)

# em++ loads node modules of its own (acorn) only through NODE_PATH: given to
# the configure run here, and to every compile and link by the launchers.
# Toolchain files run before CMake knows the system's prefixes: look beside
# node's and em++'s own trees.
find_program(D88_NODE node REQUIRED)
get_filename_component(D88_NODE_PREFIX ${D88_NODE} DIRECTORY)
get_filename_component(D88_NODE_PREFIX ${D88_NODE_PREFIX} DIRECTORY)
find_path(D88_EMSCRIPTEN_NODE_PATH acorn/package.json
  HINTS ${D88_EMXX_DIR} ${D88_NODE_PREFIX}
  PATH_SUFFIXES node_modules share/nodejs lib/node_modules
  DOC "Where the node modules em++ runs with (acorn) are" REQUIRED)
set(ENV{NODE_PATH} ${D88_EMSCRIPTEN_NODE_PATH})
foreach(lang C CXX)
  set(CMAKE_${lang}_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${D88_EMSCRIPTEN_NODE_PATH})
  set(CMAKE_${lang}_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${D88_EMSCRIPTEN_NODE_PATH})
endforeach()

include(${D88_EMSCRIPTEN_TOOLCHAIN})
