# Drives the real Ferrowind.exe against the registered stand-in server.
target_link_libraries(wine_program_tests PRIVATE standin_com_server)
add_dependencies(wine_program_tests MervaneStandIn Ferrowind)
target_compile_definitions(wine_program_tests PRIVATE
  STANDIN_DLL="$<TARGET_FILE:MervaneStandIn>"
  FERROWIND_EXE="$<TARGET_FILE:Ferrowind>")
target_link_libraries(wine_program_tests PRIVATE ferrowind_uidriver)
