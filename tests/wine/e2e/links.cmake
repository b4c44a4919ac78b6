# The shipped program, the stand-in it talks to and the UI driver that acts
# on its windows by their captions.
target_link_libraries(wine_e2e_tests PRIVATE standin_com_server ferrowind_uidriver)
add_dependencies(wine_e2e_tests MervaneStandIn Ferrowind FerrowindCmd uidriver uidriver-menus)
target_compile_definitions(wine_e2e_tests PRIVATE
  STANDIN_DLL="$<TARGET_FILE:MervaneStandIn>"
  FERROWIND_EXE="$<TARGET_FILE:Ferrowind>"
  FERROWINDCMD_EXE="$<TARGET_FILE:FerrowindCmd>"
  UIDRIVER_EXE="$<TARGET_FILE:uidriver>")
# The local HTTP server of the update check.
target_link_libraries(wine_e2e_tests PRIVATE ws2_32)
# A web browser for Wine's winebrowser that only records the address it is
# given, beside itself: the update check's OK is tested without a browser.
set(browser_recorder ${CMAKE_CURRENT_BINARY_DIR}/record-browser.sh)
file(CONFIGURE OUTPUT ${browser_recorder} CONTENT "#!/bin/sh\nprintf '%s\\n' \"$*\" >> \"$0.opened\"\n" @ONLY)
file(CHMOD ${browser_recorder} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
     WORLD_READ WORLD_EXECUTE)
target_compile_definitions(wine_e2e_tests PRIVATE BROWSER_RECORDER="${browser_recorder}")
