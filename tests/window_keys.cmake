# The window from the keyboard and through the accessibility interfaces, on the
# offscreen platform, with the game's application object (WindowTestMain.cpp).
tovrel_test(window_keys_test
  SOURCES window_keys_test.cpp
  MAIN WindowTestMain.cpp
  LIBS tovrel_window Qt6::Test)
