# The window on Qt's X11 platform, in an X server of the test's own: the time
# panel's own window, and the end messages in the middle of the screen. At 1x
# and on a screen that Qt magnifies twice.
add_executable(window_x11_test window_x11_test.cpp WindowTestMain.cpp)
target_link_libraries(window_x11_test PRIVATE GTest::gtest tovrel_window Qt6::Test)
foreach(scale 1 2)
  add_test(NAME window_x11_at${scale}x
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/in_xvfb.sh env QT_QPA_PLATFORM=xcb $<TARGET_FILE:window_x11_test>)
  set_tests_properties(window_x11_at${scale}x PROPERTIES
    ENVIRONMENT "TOVREL_SCALE=${scale}" SKIP_RETURN_CODE 77 TIMEOUT 120)
endforeach()
