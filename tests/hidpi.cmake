# The window on a plain screen and on one that magnifies twice: the same tests
# run once at each scale.
tovrel_test(window_hidpi_test
  SOURCES window_hidpi_test.cpp
  MAIN WindowTestMain.cpp
  LIBS tovrel_window Qt6::Test
  AT_BOTH_SCALES)
