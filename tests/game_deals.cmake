# Today's deal and the winnable deals: display-free, against answers from
# scripts/todays-deal.py and the solver's word.
tovrel_test(game_deals_test SOURCES game_deals_test.cpp LIBS tovrel_game)
