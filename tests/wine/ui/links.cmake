# The windows themselves, and the stand-in directory model they are driven
# over in the test process.
target_link_libraries(wine_ui_tests PRIVATE ferrowind_ui standin_model)
# The About window's tests copy the shipped language libraries from bin/.
add_dependencies(wine_ui_tests Ferrowind)
# The local HTTP server of the update check's test.
target_link_libraries(wine_ui_tests PRIVATE ws2_32)
target_compile_definitions(wine_ui_tests PRIVATE FERROWIND_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
