# The coach: where a game was lost, the way on, the review; display-free, with
# the window's card names (tovrel_cards) to check its words against.
tovrel_test(game_coach_test SOURCES game_coach_test.cpp LIBS tovrel_game tovrel_cards)
