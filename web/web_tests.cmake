# The `web` tests: the end-to-end tests of the native tools, built again to
# run the WebAssembly d88cut, d88info, d88put and d88conv under node through
# launchers, with the same expected bytes. Tests of what only a native
# process has (signals, file-size limits, permission bits, a full or closed
# standard output, pipes and FIFOs, the name the program was started by,
# argument bytes that are not UTF-8, libgcrypt's refusals) carry the label
# `native` where tests/e2e/ declares them, and are left out.

set(D88_LAUNCHER_DIR ${CMAKE_CURRENT_BINARY_DIR}/bin)
set(D88_WEB_TOOLS "")
foreach(tool IN LISTS D88_WEB_NODE_TOOLS)
  string(REPLACE ":" ";" tool ${tool})
  list(GET tool 0 name)
  list(GET tool 1 script)
  list(APPEND D88_WEB_TOOLS ${name})
  # Node's built-in fetch cannot load the .wasm beside the script.
  file(GENERATE OUTPUT ${D88_LAUNCHER_DIR}/${name}
    CONTENT "#!/bin/sh\nexec '${D88_NODE}' --no-experimental-fetch '${D88_WASM_DIR}/${script}' \"$@\"\n"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                     WORLD_READ WORLD_EXECUTE)
endforeach()

find_package(GTest REQUIRED)
include(GoogleTest)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# The end-to-end test programs of tests/e2e/, made again for the tools that
# have a launcher.
set(D88_E2E_WEB ON)
add_subdirectory(${PROJECT_SOURCE_DIR}/tests/e2e ${CMAKE_CURRENT_BINARY_DIR}/e2e)

# The `browser` tests: the page opened from file:// in headless Chromium,
# driven by puppeteer-core, checked against the native tools.
find_program(D88_CHROMIUM chromium)
add_executable(make-page-images tests/make_page_images.cpp)
find_package(nlohmann_json 3 REQUIRED)
target_link_libraries(make-page-images PRIVATE d88_hostile_images nlohmann_json::nlohmann_json d88_warnings)
set(D88_PAGE_TEST_DIR ${CMAKE_CURRENT_BINARY_DIR}/browser)
add_custom_command(
  OUTPUT ${D88_PAGE_TEST_DIR}/marked.d88 ${D88_PAGE_TEST_DIR}/two-a.d88
         ${D88_PAGE_TEST_DIR}/no-prog2.d88 ${D88_PAGE_TEST_DIR}/65-disks.d88 ${D88_PAGE_TEST_DIR}/text.d88
         ${D88_PAGE_TEST_DIR}/merging.d88
         ${D88_PAGE_TEST_DIR}/second.d88 ${D88_PAGE_TEST_DIR}/second.toml ${D88_PAGE_TEST_DIR}/bad.toml
         ${D88_PAGE_TEST_DIR}/second-twice.d88 ${D88_PAGE_TEST_DIR}/n88.d88 ${D88_PAGE_TEST_DIR}/n88.json
         ${D88_PAGE_TEST_DIR}/junk.bin
  COMMAND ${CMAKE_COMMAND} -E make_directory ${D88_PAGE_TEST_DIR}
  COMMAND make-page-images ${D88_PAGE_TEST_DIR}
  DEPENDS make-page-images
  COMMENT "Generating the browser tests' images"
  VERBATIM)
add_custom_target(page-test-images ALL DEPENDS ${D88_PAGE_TEST_DIR}/marked.d88)
add_test(NAME browser.page
  COMMAND ${D88_NODE} --test ${CMAKE_CURRENT_SOURCE_DIR}/tests/page.test.js)
set_tests_properties(browser.page PROPERTIES
  LABELS browser
  TIMEOUT 300
  ENVIRONMENT "NODE_PATH=${D88_NODE_MODULES};D88_PAGE=${D88_PAGE};D88_CHROMIUM=${D88_CHROMIUM};D88CUT=$<TARGET_FILE:d88cut>;D88INFO=$<TARGET_FILE:d88info>;D88PUT=$<TARGET_FILE:d88put>;D88PATCH=$<TARGET_FILE:d88patch>;D88DIFF=$<TARGET_FILE:d88diff>;D88CONV=$<TARGET_FILE:d88conv>;D88GET=$<TARGET_FILE:d88get>;D88LS=$<TARGET_FILE:d88ls>;D88_SAMPLE=${PROJECT_BINARY_DIR}/sample/sample.d88;D88_IMAGES=${D88_PAGE_TEST_DIR};D88_SHOTS=${CMAKE_CURRENT_BINARY_DIR}/screenshots;PYTHON3=${Python3_EXECUTABLE}")
