// How fast the coach answers, over games of random play: numbered deals played
// by random legal moves (seeded; the seed is printed) until no move is left or
// the dial is complete, as many steps as that takes up to a limit. For each
// game: the time to find the step that lost it (the game played again from its
// deck and moves through the table's rules, as the window would from its
// table or a record, then the binary search), and the time to fill its review
// (every position's verdict). Each answer is checked against a plain scan that
// solves every position of the game on its own, which also counts the places
// where a lost position is followed by a winnable one along the line (there
// must be none).
//
//   usage: tovrel_coach_games [games] [seed] [steps]     default 200, 1, 200
#include "Coach.h"
#include "DealtTable.h"
#include "Deck.h"
#include "Solver.h"
#include "Table.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace rules;

namespace
{

using TClock = std::chrono::steady_clock;

double MsSince(TClock::time_point start)
{
    return std::chrono::duration<double, std::milli>(TClock::now() - start).count();
}

// The random play's own generator (splitmix64): the same games on every machine.
class TDice
{
public:
    explicit TDice(std::uint64_t seed) : State(seed) {}
    std::uint64_t Next()
    {
        std::uint64_t z = (State += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }

private:
    std::uint64_t State;
};

// A card a sweep would send to the dial now.
bool SweepMoves(const TTable& table)
{
    for (int p = 1; p <= TableauPiles; ++p) {
        if (table.PileCount(p) == 0)
            continue;
        const int s = table.PileCards(p, table.PileCount(p));
        const int t = table.ClockPile(s);
        if (t != p && table.CanPut(t, s))
            return true;
    }
    return false;
}

bool DialComplete(const TPosition& position)
{
    for (int hour = 1; hour <= Hours; ++hour) {
        const auto& pile = position.Piles[static_cast<std::size_t>(DialPile(hour))];
        if (pile.empty() || !ShowsItsHour(hour, pile.back()))
            return false;
    }
    return true;
}

enum class TEnd { Won, Stuck, Limit };

struct TGame {
    int Deal = 0;
    std::array<TIdentity, SlotCount> Order{};
    std::vector<TTableMove> Moves;
    TEnd End = TEnd::Limit;
};

// Random legal moves from the deal, as the player could make them: a top card
// onto any pile that takes it (on the dial, its own hour), each as likely. Half
// the games are played with auto-play on from the start (the auto button
// pressed first, a step of its own where its sweep moves a card; every move
// then sweeps); in the others the auto button is pressed now and then, which
// sweeps and leaves auto-play on.
TGame PlayAtRandom(int deal, std::uint64_t seed, int maxSteps)
{
    TGame game;
    game.Deal = deal;
    game.Order = NumberedOrder(deal);
    TDealtTable dealt(game.Order);
    TTable& table = dealt.Table;
    TDice dice(seed);
    bool automatic = false;
    const auto make = [&](const TTableMove& move) {
        if (!table.ReplayStep(move))
            return false; // a move that changes nothing: none here, but never loop on one
        game.Moves.push_back(move);
        return true;
    };
    if (dice.Below(2) == 0) {
        automatic = true;
        if (SweepMoves(table))
            make({TTableMove::TKind::AutoButton});
    }
    for (;;) {
        if (DialComplete(PositionOf(table, dealt.Deck))) {
            game.End = TEnd::Won;
            break;
        }
        if (static_cast<int>(game.Moves.size()) >= maxSteps)
            break;
        std::vector<TTableMove> options;
        for (int p = 1; p <= TableauPiles; ++p) {
            if (table.PileCount(p) == 0)
                continue;
            const int s = table.PileCards(p, table.PileCount(p));
            for (int q = 1; q <= PileTotal; ++q) {
                if (q == p || !table.CanPut(q, s))
                    continue;
                if (IsDial(q) && table.ClockPile(s) != q)
                    continue;
                options.push_back({TTableMove::TKind::Card, s, q, automatic});
            }
        }
        if (!automatic && SweepMoves(table) && dice.Below(8) == 0)
            options = {{TTableMove::TKind::AutoButton}};
        if (options.empty()) {
            game.End = TEnd::Stuck;
            break;
        }
        const TTableMove move = options[static_cast<std::size_t>(dice.Below(static_cast<int>(options.size())))];
        if (!make(move)) {
            game.End = TEnd::Stuck;
            break;
        }
        if (move.Kind == TTableMove::TKind::AutoButton)
            automatic = true;
    }
    return game;
}

template <typename T> T Median(std::vector<T> v)
{
    if (v.empty())
        return T{};
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <typename T> std::size_t WorstAt(const std::vector<T>& v)
{
    return static_cast<std::size_t>(std::max_element(v.begin(), v.end()) - v.begin());
}

const char* KindOf(TGameVerdict verdict)
{
    switch (verdict) {
    case TGameVerdict::StillWinnable:
        return "still winnable";
    case TGameVerdict::LostFromDeal:
        return "lost from the deal";
    case TGameVerdict::LostAtStep:
        return "lost at a step";
    case TGameVerdict::Undecided:
        break;
    }
    return "undecided";
}

} // namespace

int main(int argc, char** argv)
{
    const int games = argc > 1 ? std::atoi(argv[1]) : 200;
    const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    const int maxSteps = argc > 3 ? std::atoi(argv[3]) : 200;

    std::vector<double> findMs, replayMs, reviewMs;
    std::vector<int> findSearches, reviewSearches, steps, findLostSearches;
    std::vector<double> findLostMs;
    std::array<int, 4> verdicts{};
    std::array<int, 3> ends{};
    int atSweep = 0, atButton = 0, disagree = 0, rises = 0, unknownPositions = 0, positions = 0;
    long longestScanPosition = 0;
    std::vector<double> scanMs;
    for (int g = 0; g < games; ++g) {
        const int deal = g + 1;
        const TGame game = PlayAtRandom(deal, seed * 1000003u + static_cast<std::uint64_t>(deal), maxSteps);
        steps.push_back(static_cast<int>(game.Moves.size()));
        ++ends[static_cast<std::size_t>(game.End)];

        // What the window would do: play the game again on a table of its own,
        // then search.
        const TClock::time_point start = TClock::now();
        const THistory history = ReplayedHistory(game.Order, game.Moves);
        replayMs.push_back(MsSince(start));
        const TLostStep lost = FindLostStep(history);
        findMs.push_back(MsSince(start));
        findSearches.push_back(lost.Searches);
        if (lost.Verdict == TGameVerdict::LostAtStep) {
            findLostMs.push_back(findMs.back());
            findLostSearches.push_back(lost.Searches);
        }
        ++verdicts[static_cast<std::size_t>(lost.Verdict)];
        if (lost.Verdict == TGameVerdict::LostAtStep && lost.Move) {
            if (lost.Move->Kind == TCoachStep::TKind::AutoButton)
                ++atButton;
            else if (lost.Move->Sweep)
                ++atSweep;
        }

        const TClock::time_point reviewStart = TClock::now();
        const TReview review = Review(history);
        reviewMs.push_back(MsSince(reviewStart));
        reviewSearches.push_back(review.Lost.Searches);

        // The plain scan: every position solved on its own.
        const TClock::time_point scanStart = TClock::now();
        std::vector<TVerdict> scan;
        for (int i = 0; i <= history.Steps; ++i) {
            const TSolution solution = Solve(history.PositionAt(i));
            longestScanPosition = std::max(longestScanPosition, solution.Nodes);
            scan.push_back(solution.Verdict);
        }
        scanMs.push_back(MsSince(scanStart));
        int lastWon = -1, firstLost = history.Steps + 1;
        for (int i = 0; i <= history.Steps; ++i) {
            ++positions;
            if (scan[static_cast<std::size_t>(i)] == TVerdict::Unknown)
                ++unknownPositions;
            if (scan[static_cast<std::size_t>(i)] == TVerdict::Won)
                lastWon = i;
            if (scan[static_cast<std::size_t>(i)] == TVerdict::Lost)
                firstLost = std::min(firstLost, i);
        }
        if (lastWon > firstLost)
            ++rises;
        const bool scanDecided = lastWon + 1 == firstLost;
        const bool agrees = scanDecided ? lost.Verdict != TGameVerdict::Undecided && lost.FirstLost == firstLost
                                        : lost.Verdict == TGameVerdict::Undecided;
        bool reviewAgrees = review.Lost.Verdict == lost.Verdict && review.Lost.FirstLost == lost.FirstLost;
        for (int i = 0; i <= history.Steps; ++i) {
            const TVerdict v = review.Verdicts[static_cast<std::size_t>(i)];
            const TVerdict s = scan[static_cast<std::size_t>(i)];
            if (v == TVerdict::Unknown || (s != TVerdict::Unknown && s != v))
                reviewAgrees = reviewAgrees && s == TVerdict::Unknown && v == TVerdict::Unknown;
        }
        if (!agrees || !reviewAgrees) {
            ++disagree;
            std::fprintf(stderr, "deal %d: the coach says %s at %d, the scan lost from %d\n", deal,
                         KindOf(lost.Verdict), lost.FirstLost, firstLost);
        }
    }

    // The limit on all the searches together: histories of made-up positions
    // no game reaches (48 cards on the tableau, eight hours empty), where every
    // search runs out of its budget. The answer must still come in time, and
    // be 「わかりませんでした。」.
    std::vector<double> crowdedMs;
    int crowdedUndecided = 0, crowdedSearches = 0;
    for (int n = 1; n <= 5; ++n) {
        const std::array<TIdentity, SlotCount> cards = NumberedOrder(n);
        std::vector<TPosition> crowded;
        for (int i = 0; i < 40; ++i) {
            TPosition position;
            for (int s = 0; s < SlotCount - 4; ++s)
                position.Piles[static_cast<std::size_t>((s + i) % TableauPiles + 1)].push_back(
                    cards[static_cast<std::size_t>(s)]);
            for (int hour = 1; hour <= 4; ++hour)
                position.Piles[static_cast<std::size_t>(DialPile(hour))].push_back(
                    cards[static_cast<std::size_t>(SlotCount - hour)]);
            crowded.push_back(position);
        }
        const THistory history = HistoryOf(std::move(crowded));
        const TClock::time_point start = TClock::now();
        const TLostStep lost = FindLostStep(history);
        crowdedMs.push_back(MsSince(start));
        crowdedUndecided += lost.Verdict == TGameVerdict::Undecided;
        crowdedSearches = std::max(crowdedSearches, lost.Searches);
    }

    const std::size_t worstFind = WorstAt(findMs);
    const std::size_t worstReview = WorstAt(reviewMs);
    std::printf("Random play: %d games on numbered deals 1 to %d, seed %llu, at most %d steps a game;\n"
                "%d to %d steps a game (median %d); %d games ended won, %d with no move left, %d at the limit.\n"
                "Each search with the hint's budget (100 ms); the lost step within 250 ms all together.\n\n",
                games, games, static_cast<unsigned long long>(seed), maxSteps,
                *std::min_element(steps.begin(), steps.end()), *std::max_element(steps.begin(), steps.end()),
                Median(steps), ends[0], ends[1], ends[2]);
    std::printf("| measure | median | worst |\n|---|---|---|\n");
    std::printf("| find the lost step: replay the game + binary search, wall clock | %.3f ms | %.3f ms (deal %zu, "
                "%d steps) |\n",
                Median(findMs), findMs[worstFind], worstFind + 1, steps[worstFind]);
    std::printf("| of which the replay (positions from the deck and the moves) | %.3f ms | %.3f ms |\n",
                Median(replayMs), replayMs[WorstAt(replayMs)]);
    std::printf("| searches to find the lost step | %d | %d |\n", Median(findSearches),
                findSearches[WorstAt(findSearches)]);
    if (!findLostMs.empty()) {
        std::printf("| the same, games lost at a step only | %.3f ms | %.3f ms |\n", Median(findLostMs),
                    findLostMs[WorstAt(findLostMs)]);
        std::printf("| searches, games lost at a step only | %d | %d |\n", Median(findLostSearches),
                    findLostSearches[WorstAt(findLostSearches)]);
    }
    std::printf("| fill a review (every position's verdict), wall clock | %.3f ms | %.3f ms (deal %zu, %d steps) |\n",
                Median(reviewMs), reviewMs[worstReview], worstReview + 1, steps[worstReview]);
    std::printf("| searches to fill a review | %d | %d |\n", Median(reviewSearches),
                reviewSearches[WorstAt(reviewSearches)]);
    std::printf("| for comparison: solve every position, wall clock | %.3f ms | %.3f ms |\n", Median(scanMs),
                scanMs[WorstAt(scanMs)]);
    std::printf("| find the lost step in 5 histories of 40 made-up crowded positions, every search out of budget "
                "(%d of 5 undecided, at most %d searches) | %.1f ms | %.1f ms |\n",
                crowdedUndecided, crowdedSearches, Median(crowdedMs), crowdedMs[WorstAt(crowdedMs)]);
    std::printf("\n| games | count |\n|---|---|\n");
    for (int v = 0; v < 4; ++v)
        std::printf("| %s | %d |\n", KindOf(static_cast<TGameVerdict>(v)), verdicts[static_cast<std::size_t>(v)]);
    std::printf("| of those lost at a step: at the auto button's sweep | %d |\n", atButton);
    std::printf("| of those lost at a step: at a move that auto-play swept after | %d |\n", atSweep);
    std::printf("| answers that differ from the plain scan of every position | %d |\n", disagree);
    std::printf("| positions solved by the scan / left unknown | %d / %d |\n", positions, unknownPositions);
    std::printf("| games where a lost position comes before a winnable one | %d |\n", rises);
    std::printf("| most positions a scan's search expanded | %ld |\n", longestScanPosition);
    return disagree == 0 && rises == 0 ? 0 : 1;
}
