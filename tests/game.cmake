tovrel_test(game_table_test SOURCES game_table_test.cpp LIBS tovrel_game)
