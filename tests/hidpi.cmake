# The window on a plain screen and on one that magnifies twice: the same tests
# run once at each scale (names end in .at1x and .at2x).
add_executable(window_hidpi_test window_hidpi_test.cpp WindowTestMain.cpp)
target_link_libraries(window_hidpi_test PRIVATE GTest::gtest tovrel_window Qt6::Test)
foreach(scale 1 2)
  gtest_discover_tests(window_hidpi_test DISCOVERY_MODE PRE_TEST TEST_SUFFIX ".at${scale}x"
    PROPERTIES ENVIRONMENT "QT_SCALE_FACTOR=${scale}") # offscreen: WindowTestMain.cpp
endforeach()
