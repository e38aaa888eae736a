# The rules text, the focus and drags on a scrolled table, at 1x and at 2x.
add_executable(window_rules_text_test window_rules_text_test.cpp WindowTestMain.cpp)
target_link_libraries(window_rules_text_test PRIVATE GTest::gtest tovrel_window Qt6::Test)
foreach(scale 1 2)
  gtest_discover_tests(window_rules_text_test DISCOVERY_MODE PRE_TEST TEST_SUFFIX ".at${scale}x"
    PROPERTIES ENVIRONMENT "QT_SCALE_FACTOR=${scale}") # offscreen: WindowTestMain.cpp
endforeach()
