# The rules text, the focus and drags on a scrolled table, at 1x and at 2x.
tovrel_test(window_rules_text_test
  SOURCES window_rules_text_test.cpp
  MAIN WindowTestMain.cpp
  LIBS tovrel_window Qt6::Test
  AT_BOTH_SCALES)
