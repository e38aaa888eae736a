# The table zoomed to windows of other sizes, on screens of other ratios: the
# same tests on a plain screen and on screens that magnify 1.25, 1.5 and 3
# times, each comparing the screen with the sheet the drawing program draws.
add_executable(window_zoom_test window_zoom_test.cpp WindowTestMain.cpp)
target_link_libraries(window_zoom_test PRIVATE GTest::gtest tovrel_window tovrel_art Qt6::Test)
target_compile_definitions(window_zoom_test PRIVATE TOVREL_DRAWSHEET="$<TARGET_FILE:tovrel_drawsheet>")
add_dependencies(window_zoom_test tovrel_drawsheet)
foreach(ratio 1 1.25 1.5 3)
  gtest_discover_tests(window_zoom_test DISCOVERY_MODE PRE_TEST TEST_SUFFIX ".at${ratio}x"
    PROPERTIES ENVIRONMENT "QT_SCALE_FACTOR=${ratio}")
endforeach()
