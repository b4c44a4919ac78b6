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
