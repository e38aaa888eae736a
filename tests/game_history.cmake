# The table's history of moves, without a display.
tovrel_test(game_history_test SOURCES game_history_test.cpp LIBS tovrel_game)
