# The command line, read before any window or display: display-free, with
# gtest's own main. The version --version must print is the project's.
tovrel_test(window_cmdline_test SOURCES window_cmdline_test.cpp LIBS tovrel_window)
target_compile_definitions(window_cmdline_test PRIVATE PROJECT_VERSION="${PROJECT_VERSION}")
