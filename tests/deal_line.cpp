// A winning line for a numbered deal, for the scripts that play the real game
// from outside: one move a line, "from to", the piles as the solver numbers
// them (1 .. 8 the tableau, 9 .. 20 the dial's hours). Ends with status 1,
// saying so, when the solver finds no win for the deal. With --deck, the deal's
// order instead, as the record keeps a game's deck: the identity code (suit *
// 13 + rank - 1) of each slot, one byte each, in upper-case hex as sqlite3's
// hex() shows it.
//   usage: deal_line N [--deck]
#include "Deck.h"
#include "Solver.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

int main(int argc, char** argv)
{
    const bool deck = argc == 3 && std::string(argv[2]) == "--deck";
    if (argc != 2 && !deck) {
        std::fprintf(stderr, "usage: deal_line N [--deck]\n");
        return 2;
    }
    std::int64_t number = 0;
    try {
        std::size_t used = 0;
        number = std::stoll(argv[1], &used);
        if (argv[1][used] != '\0')
            throw std::invalid_argument(argv[1]);
        if (deck) {
            for (const TIdentity& card : NumberedOrder(number))
                std::printf("%02X", IdentityCode(card));
            std::printf("\n");
            return 0;
        }
        // A generous budget: the scripts choose deals that are won, and a slow
        // machine must not turn one into "unknown".
        const TSolution solution = Solve(DealtPosition(NumberedOrder(number)), TBudget{std::chrono::seconds(30)});
        if (solution.Verdict != TVerdict::Won) {
            std::fprintf(stderr, "deal %lld: the solver finds no win (%s)\n", static_cast<long long>(number),
                         solution.Verdict == TVerdict::Lost ? "lost" : "unknown");
            return 1;
        }
        for (const TMove& move : solution.Line)
            std::printf("%d %d\n", move.From, move.To);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "deal_line %s: %s\n", argv[1], error.what());
        return 2;
    }
    return 0;
}
