# How every tool of the project is built:
#   d88_add_tool(<name> <source>... [LIBRARIES <library>...] [SHARED_RUNTIME]
#                [PAGE_MODULE <export name>] [NODE_PRE_JS <template>])
# - its sources see the one version header (d88::version);
# - natively it carries its own copy of the C++ runtime: a run takes a few
#   milliseconds, and loading and relocating the shared runtime is a large
#   share of them. Sanitizer builds keep the shared runtime that their
#   interceptors expect, and so does a tool with SHARED_RUNTIME;
# - under emscripten, a tool with PAGE_MODULE runs under node with the real
#   file system and exit status (the `web` tests and the benchmark start it),
#   and has a page variant <name>_page of the same sources and libraries, a
#   module the page starts for each run. NODE_PRE_JS is configured (@ONLY)
#   and run before the node variant's main.

# The project's version, configured once for every tool.
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in
               ${PROJECT_BINARY_DIR}/version/version.h @ONLY)
add_library(d88_version INTERFACE)
add_library(d88::version ALIAS d88_version)
target_include_directories(d88_version INTERFACE
  $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/version>)

function(d88_add_tool name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "SHARED_RUNTIME" "PAGE_MODULE;NODE_PRE_JS" "LIBRARIES")
  set(sources ${arg_UNPARSED_ARGUMENTS})
  set(libraries ${arg_LIBRARIES} d88::version d88_warnings)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${libraries})
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

  if(NOT EMSCRIPTEN)
    if(NOT arg_SHARED_RUNTIME AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
      target_link_options(${name} PRIVATE -static-libstdc++ -static-libgcc)
    endif()
    return()
  endif()
  if(NOT arg_PAGE_MODULE)
    return()
  endif()

  target_link_options(${name} PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1)
  if(arg_NODE_PRE_JS)
    set(pre_js ${CMAKE_CURRENT_BINARY_DIR}/${name}_pre.js)
    configure_file(${arg_NODE_PRE_JS} ${pre_js} @ONLY)
    target_link_options(${name} PRIVATE "SHELL:--pre-js ${pre_js}")
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${pre_js})
  endif()

  # The page's module: an in-memory file system; the page takes its standard
  # streams byte by byte (d88cut's lines are Shift_JIS) and its exit status
  # through onExit. All the modules sit in web/, where the page is made.
  add_executable(${name}_page ${sources})
  target_link_libraries(${name}_page PRIVATE ${libraries})
  set_target_properties(${name}_page PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/web)
  target_link_options(${name}_page PRIVATE
    -sMODULARIZE=1 -sEXPORT_NAME=${arg_PAGE_MODULE} -sINVOKE_RUN=0 -sEXIT_RUNTIME=1
    -sALLOW_MEMORY_GROWTH=1 -sMAXIMUM_MEMORY=2GB -sENVIRONMENT=web,worker,node
    -sFORCE_FILESYSTEM=1 "-sEXPORTED_RUNTIME_METHODS=[FS,callMain]")
endfunction()
