# The review window on its own, fed games played on tables of the test's own
# (offscreen, the game's application object), its picture read back pixel by
# pixel, on a plain screen and on one that Qt magnifies twice.
tovrel_test(window_review_test
  SOURCES window_review_test.cpp
  MAIN WindowTestMain.cpp
  LIBS tovrel_window Qt6::Test
  AT_BOTH_SCALES)
