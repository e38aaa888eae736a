# Qt's own texts in the window (the rules text's and the scroll bar's menus) in
# Japanese, with the game's own application object (WindowTestMain.cpp).
tovrel_test(window_locale_test
  SOURCES window_locale_test.cpp
  MAIN WindowTestMain.cpp
  LIBS tovrel_window Qt6::Test)
# Once more with the process's language forced to C: the texts must not depend
# on the desktop's language.
gtest_discover_tests(window_locale_test DISCOVERY_MODE PRE_TEST TEST_SUFFIX .LANG_C
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C;LC_ALL=C;LC_MESSAGES=C;LANGUAGE=C")
