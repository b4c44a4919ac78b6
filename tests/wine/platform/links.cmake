target_link_libraries(wine_platform_tests PRIVATE ws2_32)
# A disk that fills up in the middle of a write, as a limit on the size of
# the files this test may write (ulimit -f, in 512-byte blocks; the signal
# the limit raises is ignored, so the write fails instead). The test is
# skipped in the ordinary run, which has no limit.
add_test(NAME wine.platform.Win32FilesTest.SaveOnADiskThatFillsUp
  COMMAND sh -c "ulimit -f 64 && trap '' XFSZ && exec \"$@\"" sh
          ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:wine_platform_tests>
          --gtest_filter=Win32FilesTest.SaveOnADiskThatFillsUpKeepsTheOldFile)
set_tests_properties(wine.platform.Win32FilesTest.SaveOnADiskThatFillsUp PROPERTIES
  FIXTURES_REQUIRED wine_env RUN_SERIAL TRUE WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  ENVIRONMENT "${FERROWIND_WINE_TEST_ENV};FERROWIND_FILE_SIZE_LIMIT=32768"
  SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
