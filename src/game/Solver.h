#pragma once
// The solver behind the hint: every card lies face up, so from any position it
// can look for a line of moves that completes the dial, or show that none
// exists. It searches depth first, remembers every position it has seen (the
// tableau piles taken as a set: which pile holds a run does not matter; and
// the top of each hour, where an hour started empty), and
// cuts only moves that can be shown never to be needed. It runs on the thread
// that asks, within a budget of time (and, for the tests, of positions); past
// the budget it answers "unknown". Plain C++, no display.

#include "Deck.h"
#include "Rules.h"

#include <array>
#include <chrono>
#include <limits>
#include <optional>
#include <vector>

class TTable;

// The top card of tableau pile From (1..8) goes to pile To: another tableau
// pile (1..8) or its hour on the dial (9..20).
struct TMove {
    int From = 0;
    int To = 0;
    friend bool operator==(const TMove&, const TMove&) = default;
};

// The twenty piles as the cards they hold, bottom first; [0] is unused. On the
// dial only each pile's top card counts.
struct TPosition {
    std::array<std::vector<TIdentity>, rules::PileTotal + 1> Piles;
    friend bool operator==(const TPosition&, const TPosition&) = default;
};

// The position on the table. The card in the hand during a drag counts as
// lying on the pile it was taken from, where it goes back if it is dropped
// where it does not fit.
TPosition PositionOf(const TTable& table, const TDeck& deck);
// The position the table deals from a deck whose slots carry order.
TPosition DealtPosition(const std::array<TIdentity, SlotCount>& order);

enum class TVerdict { Won, Lost, Unknown };

// How far one search may go: a time from its start, and a number of positions
// it may expand (the tests use the latter, which does not depend on the
// machine). Whichever runs out first ends the search with "unknown".
struct TBudget {
    // Half the 0.2 s that a hint may keep the window waiting: the clock is read
    // only every so many positions, and a search that runs out of time still
    // has to unwind.
    std::chrono::microseconds Time = std::chrono::milliseconds(100);
    long Nodes = std::numeric_limits<long>::max();
};

struct TSolution {
    TVerdict Verdict = TVerdict::Unknown;
    std::vector<TMove> Line; // when Won: the moves that complete the dial
    long Nodes = 0;          // positions expanded
};

// Raises std::invalid_argument for a position the table cannot hold: a card
// twice, a card that is no card, a tableau pile higher than PileCapacity.
TSolution Solve(const TPosition& position, TBudget budget = {});

// What to play next. Won: the first move of a winning line. Lost: none, there
// is nothing to save. Unknown: the move the search was following when the
// budget ran out (the moves it had tried before lead nowhere the search could
// find), or its first choice; none when no move is legal at all.
struct THint {
    TVerdict Verdict = TVerdict::Unknown;
    std::optional<TMove> Move;
};

THint Hint(const TPosition& position, TBudget budget = {});
