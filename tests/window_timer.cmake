# The window's time: the 1 ms ticks caught up at each wake, the time display,
# the window hidden and shown, the slide paced only on screen. Offscreen, with
# the game's own application object and an injected clock.
tovrel_test(window_timer_test
  SOURCES window_timer_test.cpp
  MAIN WindowTestMain.cpp
  LIBS tovrel_window Qt6::Test)
# What reaches the screen, on one that magnifies twice as well.
gtest_discover_tests(window_timer_test DISCOVERY_MODE PRE_TEST TEST_SUFFIX ".at2x" TEST_FILTER "TableOnScreen.*"
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=2")
