# The record of games, without a display: files in temporary folders, with
# children of the test (made by fork) as other programs, under a file size
# limit, or as another user. The statistics and the clearing of the record
# have a program of their own.
tovrel_test(store_test
  SOURCES store_record_test.cpp store_file_test.cpp store_place_test.cpp store_support.cpp store_support.h
  LIBS tovrel_store)
tovrel_test(store_stats_test
  SOURCES store_stats_test.cpp store_support.cpp store_support.h
  LIBS tovrel_store)
# Hostile records: the ways files once lost the player's bytes or steps, and
# a seeded fuzz of real records (display-free: the window's recorder replays
# the games on tables of their own).
tovrel_test(store_hostile_test
  SOURCES store_hostile_test.cpp store_fuzz_test.cpp store_real_games.cpp store_real_games.h
    store_support.cpp store_support.h
  LIBS tovrel_window)
# A record that travels: exports, the table of games and imports, with real
# games replayed through the rules on tables of their own (display-free).
tovrel_test(store_export_test
  SOURCES store_export_test.cpp store_real_games.cpp store_real_games.h store_support.cpp store_support.h
  LIBS tovrel_window)
