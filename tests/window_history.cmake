# Undo, redo and hints in the window (offscreen, the game's application object).
tovrel_test(window_history_test
  SOURCES window_history_test.cpp
  MAIN WindowTestMain.cpp
  LIBS tovrel_window Qt6::Test)
