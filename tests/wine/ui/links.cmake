# The windows themselves, and the stand-in directory model they are driven
# over in the test process.
target_link_libraries(wine_ui_tests PRIVATE ferrowind_ui standin_model)
# The About window's tests copy the shipped language libraries from bin/.
add_dependencies(wine_ui_tests Ferrowind)
