# The emscripten build's own targets (included from web/CMakeLists.txt).

find_package(nlohmann_json 3 REQUIRED)
find_package(Threads REQUIRED)

set(D88_NODE_MODULES "" CACHE PATH "The npm packages (hash-wasm) for d88info under node")

# The tools for node: the real file system and the real exit status, for
# the `web` tests and the benchmark. The launchers start them with node.
set(D88_WASM_NODE_OPTIONS -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1)
target_link_options(d88cut PRIVATE ${D88_WASM_NODE_OPTIONS})
target_link_options(d88put PRIVATE ${D88_WASM_NODE_OPTIONS})
# d88info's digests come from hash-wasm, handed to the module before main.
configure_file(node_hashers.js.in ${CMAKE_CURRENT_BINARY_DIR}/node_hashers.js @ONLY)
target_link_options(d88info PRIVATE ${D88_WASM_NODE_OPTIONS}
  "SHELL:--pre-js ${CMAKE_CURRENT_BINARY_DIR}/node_hashers.js")
set_property(TARGET d88info APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_CURRENT_BINARY_DIR}/node_hashers.js)

# The page's modules: started by the page for each run, on an in-memory file
# system; their standard streams are taken byte by byte (d88cut's lines are
# Shift_JIS), their exit status through onExit.
function(d88_page_module target export_name)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  target_link_options(${target} PRIVATE
    -sMODULARIZE=1 -sEXPORT_NAME=${export_name} -sINVOKE_RUN=0 -sEXIT_RUNTIME=1
    -sALLOW_MEMORY_GROWTH=1 -sMAXIMUM_MEMORY=2GB -sENVIRONMENT=web,worker,node
    -sFORCE_FILESYSTEM=1 "-sEXPORTED_RUNTIME_METHODS=[FS,callMain]")
endfunction()

# A page module of a tool target: exactly its sources and settings.
function(d88_page_copy tool export_name)
  get_target_property(sources ${tool} SOURCES)
  get_target_property(dir ${tool} SOURCE_DIR)
  get_target_property(includes ${tool} INCLUDE_DIRECTORIES)
  get_target_property(libraries ${tool} LINK_LIBRARIES)
  list(TRANSFORM sources PREPEND ${dir}/)
  add_executable(${tool}_page ${sources})
  if(includes)
    target_include_directories(${tool}_page PRIVATE ${includes})
  endif()
  target_link_libraries(${tool}_page PRIVATE ${libraries})
  d88_page_module(${tool}_page ${export_name})
endfunction()
d88_page_copy(d88cut D88cutModule)
d88_page_copy(d88info D88infoModule)
d88_page_copy(d88put D88putModule)
