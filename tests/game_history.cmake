# The table's history of moves, without a display.
tovrel_test(game_history_test SOURCES game_history_test.cpp LIBS tovrel_game)
# The record's bytes of a table and of a move.
tovrel_test(game_state_bytes_test SOURCES game_state_bytes_test.cpp LIBS tovrel_game)
