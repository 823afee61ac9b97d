# The sources and libraries of the end-to-end test programs that two builds
# make: tests/ runs them on the native tools, web/web_tests.cmake on the
# WebAssembly tools through launchers. Paths are absolute, so both can use
# them.

# d88cut end to end. The native program adds what only a native process has.
set(D88_CUT_E2E_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/recognition_e2e_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cut_e2e_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/console_e2e_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/marked_sectors_e2e_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/image_input_e2e_test.cpp)
# The whole tool on hostile images, and every input a fuzzer found.
set(D88_REGRESSION_SOURCES ${CMAKE_CURRENT_LIST_DIR}/hostile_image_test.cpp)
set(D88_PUT_E2E_SOURCES ${CMAKE_CURRENT_LIST_DIR}/put_e2e_test.cpp)
set(D88_INFO_E2E_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/info_bytes_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/info_command_line_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/info_cut_rows_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/info_digests_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/info_map_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/info_marks_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/info_summary_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/info_tracks_test.cpp)
set(D88_E2E_LIBRARIES d88_hostile_images d88_test_support GTest::gtest_main d88_warnings)
set(D88_PATCH_E2E_SOURCES ${CMAKE_CURRENT_LIST_DIR}/patch_e2e_test.cpp)
