# The test program carries the program's own resources (for BuiltInString) and
# reads the built Ferrowind.exe and its language libraries as data files.
target_sources(wine_localize_tests PRIVATE ${PROJECT_SOURCE_DIR}/res/Ferrowind.rc)
add_dependencies(wine_localize_tests Ferrowind)

# A library with a few ids only, built like the shipped ones.
add_library(PartialLanguage SHARED ${CMAKE_CURRENT_LIST_DIR}/PartialLanguage.rc)
set_target_properties(PartialLanguage PROPERTIES LINKER_LANGUAGE C PREFIX ""
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/testdata)
target_link_options(PartialLanguage PRIVATE -nostdlib -nostartfiles -Wl,-e,0)
add_dependencies(wine_localize_tests PartialLanguage)

# A library whose texts are as long as the string table's buffer and longer,
# generated so the lengths stay exact: 1,199, 1,200 and 3,000 characters.
string(REPEAT "0123456789" 120 digits_1200)
string(SUBSTRING "${digits_1200}" 0 1199 digits_1199)
string(REPEAT "abcdefghij" 300 letters_3000)
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/LongLanguage.rc
  "#include <windows.h>\nLANGUAGE LANG_GERMAN, SUBLANG_GERMAN\nSTRINGTABLE\nBEGIN\n"
  "  13, \"${letters_3000}\"\n  26, \"${digits_1199}\"\n  33, \"${digits_1200}\"\nEND\n")
add_library(LongLanguage SHARED ${CMAKE_CURRENT_BINARY_DIR}/LongLanguage.rc)
set_target_properties(LongLanguage PROPERTIES LINKER_LANGUAGE C PREFIX ""
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/testdata)
target_link_options(LongLanguage PRIVATE -nostdlib -nostartfiles -Wl,-e,0)
add_dependencies(wine_localize_tests LongLanguage)
