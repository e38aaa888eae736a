# What a screen reader hears from the real game: AT-SPI reads a card's name,
# and the table's menu whole at each of three openings, in an X server, a
# D-Bus session and an accessibility bus of the test's own.
add_test(NAME system_atspi
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/system_atspi.sh $<TARGET_FILE:TovrelP>)
set_tests_properties(system_atspi PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120 RUN_SERIAL TRUE)
