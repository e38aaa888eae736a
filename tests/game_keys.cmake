# The keyboard on the table and the places it tells, display-free.
tovrel_test(game_keys_test SOURCES game_keys_test.cpp LIBS tovrel_game)
