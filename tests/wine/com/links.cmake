# The transport's both halves, and the stand-in DLL and setup tool the
# end-to-end tests register and run.
target_link_libraries(wine_com_tests PRIVATE standin_com)
target_link_libraries(wine_com_tests PRIVATE standin_com_server)
add_dependencies(wine_com_tests MervaneStandIn standin-setup)
target_compile_definitions(wine_com_tests PRIVATE
  STANDIN_DLL="$<TARGET_FILE:MervaneStandIn>"
  STANDIN_SETUP_EXE="$<TARGET_FILE:standin-setup>")
