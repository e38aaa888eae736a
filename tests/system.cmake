# The real game binary in a real X server, driven from outside with xdotool.
add_executable(system_realwindow_test system_realwindow_test.cpp)
target_link_libraries(system_realwindow_test PRIVATE GTest::gtest GTest::gtest_main tovrel_cards)
add_dependencies(system_realwindow_test TovrelP)
add_test(NAME system_realwindow
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/in_xvfb.sh
          env TOVREL_GAME=$<TARGET_FILE:TovrelP> $<TARGET_FILE:system_realwindow_test>)
set_tests_properties(system_realwindow PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180 RUN_SERIAL TRUE)
# The same on a screen of 192 dpi, which Qt magnifies twice.
add_test(NAME system_realwindow_2x
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/in_xvfb.sh
          env TOVREL_GAME=$<TARGET_FILE:TovrelP> $<TARGET_FILE:system_realwindow_test>)
set_tests_properties(system_realwindow_2x PROPERTIES
  ENVIRONMENT "TOVREL_SCALE=2" SKIP_RETURN_CODE 77 TIMEOUT 180 RUN_SERIAL TRUE)

# The real game killed with SIGKILL at random moments, started again and its
# game resumed: the table must be the last one its record committed. A short
# run here; scripts/crash-soak.sh runs a long one. The seed is printed.
add_test(NAME system_crash COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/system_crash.sh $<TARGET_FILE:TovrelP> 15)
set_tests_properties(system_crash PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 240 RUN_SERIAL TRUE)
# The real game with a record it cannot write: a disk that fills up, a data
# folder that cannot be made, one it may not write.
add_test(NAME system_record_disk COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/system_record_disk.sh $<TARGET_FILE:TovrelP>)
set_tests_properties(system_record_disk PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180 RUN_SERIAL TRUE)

# deal_line: a numbered deal's order, and a line of moves that wins it.
add_executable(deal_line deal_line.cpp)
target_link_libraries(deal_line PRIVATE tovrel_game)
# The command line of the real game: --help and --version answer with no
# display to reach, a bad argument is refused with one sentence and status 2,
# and Qt's own options still reach Qt (-platform offscreen --deal 5 deals 5).
add_test(NAME system_cmdline
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/system_cmdline.sh $<TARGET_FILE:TovrelP> ${PROJECT_VERSION}
          $<TARGET_FILE:deal_line>)
set_tests_properties(system_cmdline PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
# A numbered deal won in the real window with the keys, along the line the
# solver finds, then dealt again from the statistics window.
add_test(NAME system_numbered
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/system_numbered.sh $<TARGET_FILE:TovrelP> $<TARGET_FILE:deal_line>)
set_tests_properties(system_numbered PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 240 RUN_SERIAL TRUE)
# The sorted deal won with the mouse in the real window filling a 1920 x 1080
# screen, the table zoomed to fit: zoom_line says where each card lies there.
add_executable(zoom_line zoom_line.cpp)
add_test(NAME system_zoom
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/system_zoom.sh $<TARGET_FILE:TovrelP> $<TARGET_FILE:zoom_line>)
set_tests_properties(system_zoom PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 240 RUN_SERIAL TRUE)
# 「お手本を見せる」 in the real window on a numbered deal: stopped by a key, the
# table plays on with the keys; played whole, the game ends as a win shows and
# the record keeps it as the demonstration's.
add_test(NAME system_demo
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/system_demo.sh $<TARGET_FILE:TovrelP> $<TARGET_FILE:deal_line> 13)
set_tests_properties(system_demo PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 240 RUN_SERIAL TRUE)
