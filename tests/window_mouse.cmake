# Playing with the mouse on the real window: presses, moves, releases and
# double-clicks go through Qt's own delivery to the window, on the offscreen
# platform, with the game's application object (WindowTestMain.cpp).
tovrel_test(window_mouse_test
  SOURCES window_mouse_test.cpp
  MAIN WindowTestMain.cpp
  LIBS tovrel_window Qt6::Test)
