# The random-input soak of the real window (offscreen). A longer run:
# scripts/soak.sh <events> [seed].
tovrel_test(window_soak_test
  SOURCES window_soak_test.cpp
  MAIN WindowTestMain.cpp
  LIBS tovrel_window Qt6::Test)
