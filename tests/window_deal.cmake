# Numbered deals, the solver's word on a deal, and a deal played again from
# the statistics, in the window (offscreen, the game's application object), on
# a plain screen and on one that Qt magnifies twice.
tovrel_test(window_deal_test
  SOURCES window_deal_test.cpp
  MAIN WindowTestMain.cpp
  LIBS tovrel_window Qt6::Sql Qt6::Test
  AT_BOTH_SCALES)
