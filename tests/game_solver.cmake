# The solver behind the hint: display-free, against the table's own rules.
tovrel_test(game_solver_test SOURCES game_solver_test.cpp LIBS tovrel_game)
