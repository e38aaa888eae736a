# The statistics window's picture of the record, drawn offscreen from
# hand-built games and read back pixel by pixel, on a plain screen and on one
# that Qt magnifies twice.
tovrel_test(window_chart_test
  SOURCES window_chart_test.cpp
  MAIN WindowTestMain.cpp
  LIBS tovrel_window Qt6::Test
  AT_BOTH_SCALES)
