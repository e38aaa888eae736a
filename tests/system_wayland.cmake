# The real game binary under a Wayland compositor of its own (weston's headless
# back end), on Qt's Wayland platform.
add_test(NAME system_wayland
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/system_wayland.sh $<TARGET_FILE:TovrelP>)
set_tests_properties(system_wayland PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120 RUN_SERIAL TRUE)
