# The statistics window on its own, fed hand-made games through its access
# (offscreen, the game's application object), on a plain screen and on one that
# Qt magnifies twice.
tovrel_test(window_stats_test
  SOURCES window_stats_test.cpp
  MAIN WindowTestMain.cpp
  LIBS tovrel_window Qt6::Test
  AT_BOTH_SCALES)
