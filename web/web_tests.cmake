# The `web` tests: the end-to-end tests of the native tools, built again to
# run the WebAssembly d88cut, d88info and d88put under node through
# launchers, with the same expected bytes. Tests of what only a native
# process has (signals, file-size limits, permission bits, a full or closed
# standard output, pipes and FIFOs, the name the program was started by) are
# left out by filter.

set(D88_LAUNCHER_DIR ${CMAKE_CURRENT_BINARY_DIR}/bin)
foreach(tool d88cut:tool/d88cut.js d88info:info/d88info.js d88put:put/d88put.js)
  string(REPLACE ":" ";" tool ${tool})
  list(GET tool 0 name)
  list(GET tool 1 script)
  # Node's built-in fetch cannot load the .wasm beside the script.
  file(GENERATE OUTPUT ${D88_LAUNCHER_DIR}/${name}
    CONTENT "#!/bin/sh\nexec '${D88_NODE}' --no-experimental-fetch '${D88_WASM_DIR}/${script}' \"$@\"\n"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                     WORLD_READ WORLD_EXECUTE)
endforeach()

find_package(GTest REQUIRED)
include(GoogleTest)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# Left out under node: the program name as invoked (node gives the script's
# path), pipes and FIFOs as the image, a closed standard output, argument
# bytes that are not UTF-8 (node decodes the command line as text), and
# libgcrypt's refusals (the digests come from hash-wasm there).
set(D88_WEB_E2E_FILTER
  "-CommandLine.WrongArgumentCountPrintsUsageAndOpensNothing:CommandLine.MissingProgramNameFallsBackToTheToolsName:ImageInput.PipeIsCutLikeAFile:ImageInput.FifoIsCutLikeAFile:StandardOutput.FailureIsReportedAndTheFilesAreStillCut")
set(D88_WEB_INFO_FILTER
  "-InfoCommandLine.WrongCommandLinesAreStatus2:InfoCommandLine.ImageFromAPipeIsListedAsAFile:InfoCommandLine.DigestsTheLibraryRefusesAreOneLineAndStatus1")

set(D88_WEB_PUT_FILTER
  "-Put.ImageThroughAPipe:Put.StandardOutputThatFailsMakesStatus1AfterTheWrite:Put.SignalAtAnyMomentLeavesNoPartialOutput")

include(${PROJECT_SOURCE_DIR}/tests/e2e_programs.cmake)
add_executable(web_e2e_tests ${D88_CUT_E2E_SOURCES})
target_link_libraries(web_e2e_tests PRIVATE ${D88_E2E_LIBRARIES})
target_compile_definitions(web_e2e_tests PRIVATE D88CUT_PATH="${D88_LAUNCHER_DIR}/d88cut")
add_dependencies(web_e2e_tests wasm)
gtest_discover_tests(web_e2e_tests DISCOVERY_TIMEOUT ${D88_DISCOVERY_TIMEOUT} TEST_PREFIX web. PROPERTIES LABELS web
  TEST_FILTER "${D88_WEB_E2E_FILTER}")

add_executable(web_regression_tests ${D88_REGRESSION_SOURCES})
target_link_libraries(web_regression_tests PRIVATE ${D88_E2E_LIBRARIES})
target_compile_definitions(web_regression_tests PRIVATE D88CUT_PATH="${D88_LAUNCHER_DIR}/d88cut")
add_dependencies(web_regression_tests wasm)
gtest_discover_tests(web_regression_tests DISCOVERY_TIMEOUT ${D88_DISCOVERY_TIMEOUT} TEST_PREFIX web. PROPERTIES LABELS web)

add_executable(web_put_e2e_tests ${D88_PUT_E2E_SOURCES})
target_link_libraries(web_put_e2e_tests PRIVATE ${D88_E2E_LIBRARIES})
target_compile_definitions(web_put_e2e_tests PRIVATE
  D88PUT_PATH="${D88_LAUNCHER_DIR}/d88put" D88CUT_PATH="${D88_LAUNCHER_DIR}/d88cut"
  D88_VERSION="${PROJECT_VERSION}")
add_dependencies(web_put_e2e_tests wasm)
gtest_discover_tests(web_put_e2e_tests DISCOVERY_TIMEOUT ${D88_DISCOVERY_TIMEOUT} TEST_PREFIX web. PROPERTIES LABELS web
  TEST_FILTER "${D88_WEB_PUT_FILTER}")

add_executable(web_info_e2e_tests ${D88_INFO_E2E_SOURCES})
target_link_libraries(web_info_e2e_tests PRIVATE ${D88_E2E_LIBRARIES})
target_compile_definitions(web_info_e2e_tests PRIVATE
  D88INFO_PATH="${D88_LAUNCHER_DIR}/d88info" D88CUT_PATH="${D88_LAUNCHER_DIR}/d88cut"
  D88_VERSION="${PROJECT_VERSION}" PYTHON3_PATH="${Python3_EXECUTABLE}")
add_dependencies(web_info_e2e_tests wasm)
gtest_discover_tests(web_info_e2e_tests DISCOVERY_TIMEOUT ${D88_DISCOVERY_TIMEOUT} TEST_PREFIX web. PROPERTIES LABELS web
  TEST_FILTER "${D88_WEB_INFO_FILTER}")

# The `browser` tests: the page opened from file:// in headless Chromium,
# driven by puppeteer-core, checked against the native tools.
find_program(D88_CHROMIUM chromium)
add_executable(make-page-images tests/make_page_images.cpp)
target_link_libraries(make-page-images PRIVATE d88_hostile_images d88_warnings)
set(D88_PAGE_TEST_DIR ${CMAKE_CURRENT_BINARY_DIR}/browser)
add_custom_command(
  OUTPUT ${D88_PAGE_TEST_DIR}/marked.d88 ${D88_PAGE_TEST_DIR}/two-a.d88
         ${D88_PAGE_TEST_DIR}/no-prog2.d88 ${D88_PAGE_TEST_DIR}/65-disks.d88 ${D88_PAGE_TEST_DIR}/junk.bin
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
  ENVIRONMENT "NODE_PATH=${D88_NODE_MODULES};D88_PAGE=${D88_PAGE};D88_CHROMIUM=${D88_CHROMIUM};D88CUT=$<TARGET_FILE:d88cut>;D88INFO=$<TARGET_FILE:d88info>;D88_SAMPLE=${PROJECT_BINARY_DIR}/sample/sample.d88;D88_IMAGES=${D88_PAGE_TEST_DIR};D88_SHOTS=${CMAKE_CURRENT_BINARY_DIR}/screenshots;PYTHON3=${Python3_EXECUTABLE}")
