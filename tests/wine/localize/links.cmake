# The test program carries the program's own resources (for BuiltInString) and
# reads the built Ferrowind.exe as a data file.
target_sources(wine_localize_tests PRIVATE ${PROJECT_SOURCE_DIR}/res/Ferrowind.rc)
add_dependencies(wine_localize_tests Ferrowind)
