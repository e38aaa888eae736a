# The record of games in the window: resume, the menu's entry, bad and
# unwritable records (offscreen, the game's application object).
tovrel_test(window_record_test
  SOURCES window_record_test.cpp
  MAIN WindowTestMain.cpp
  LIBS tovrel_window Qt6::Sql Qt6::Test)
