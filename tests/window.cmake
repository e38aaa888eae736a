# The main window, its buttons, timer and rules text, on the offscreen platform,
# with the game's own application object (WindowTestMain.cpp).
tovrel_test(window_form_test
  SOURCES window_form_test.cpp
  MAIN WindowTestMain.cpp
  LIBS tovrel_window Qt6::Test)
# One test starts the game itself with no display to reach.
add_dependencies(window_form_test TovrelP)
target_compile_definitions(window_form_test PRIVATE TOVRELP_FILE="$<TARGET_FILE:TovrelP>")
