# The shipped program, the stand-in it talks to and the UI driver that acts
# on its windows by their captions.
if(TARGET MervaneStandIn)
  target_link_libraries(wine_e2e_tests PRIVATE standin_com_server ferrowind_uidriver)
  add_dependencies(wine_e2e_tests MervaneStandIn Ferrowind uidriver uidriver-menus)
  target_compile_definitions(wine_e2e_tests PRIVATE
    STANDIN_DLL="$<TARGET_FILE:MervaneStandIn>"
    FERROWIND_EXE="$<TARGET_FILE:Ferrowind>"
    UIDRIVER_EXE="$<TARGET_FILE:uidriver>")
endif()
# The local HTTP server of the update check.
target_link_libraries(wine_e2e_tests PRIVATE ws2_32)
