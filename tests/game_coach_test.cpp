// The coach: games played on a real table through its keys, whose first lost
// step is known from a search of its own here, one that shares nothing with
// the solver or the coach but the rules (every top card to every pile that
// takes it, every position remembered, nothing cut); the binary search over
// every pattern of verdicts the solver could leave open; the review, on a
// thread of its own and cancelled; the demonstration line played on the table;
// and the words, against the window's own card names.
#include "Card.h"
#include "Coach.h"
#include "DealtTable.h"
#include "Deck.h"
#include "GameHistory.h"
#include "Rules.h"
#include "Solver.h"
#include "Table.h"
#include "game_fake_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

using namespace rules;

namespace
{

// --- the independent search ------------------------------------------------------

bool DialComplete(const TPosition& position)
{
    for (int hour = 1; hour <= Hours; ++hour) {
        const auto& pile = position.Piles[static_cast<std::size_t>(DialPile(hour))];
        if (pile.empty() || !ShowsItsHour(hour, pile.back()))
            return false;
    }
    return true;
}

// Depth first over every move the rules allow: the top card of a tableau pile
// onto any other pile that takes it (FitsOn; a tableau pile no higher than the
// table holds), each position remembered as its piles (the tableau's taken as
// a set) and the top of each hour. Gives up (nullopt) past a number of
// positions; the games below need a few hundred to a few thousand.
std::optional<bool> Winnable(TPosition position, std::size_t limit = 2'000'000)
{
    const auto key = [](const TPosition& p) {
        std::vector<std::string> piles;
        for (int q = 1; q <= TableauPiles; ++q) {
            std::string pile;
            for (const TIdentity c : p.Piles[static_cast<std::size_t>(q)])
                pile += static_cast<char>(c.Suit * 16 + c.Rank);
            piles.push_back(pile + '|');
        }
        std::sort(piles.begin(), piles.end());
        std::string k;
        for (const std::string& pile : piles)
            k += pile;
        for (int q = TableauPiles + 1; q <= PileTotal; ++q) {
            const auto& pile = p.Piles[static_cast<std::size_t>(q)];
            k += pile.empty() ? '-' : static_cast<char>(pile.back().Suit * 16 + pile.back().Rank);
        }
        return k;
    };
    const auto moves = [](const TPosition& p) {
        std::vector<TMove> found;
        for (int from = 1; from <= TableauPiles; ++from) {
            const auto& pile = p.Piles[static_cast<std::size_t>(from)];
            if (pile.empty())
                continue;
            for (int to = 1; to <= PileTotal; ++to) {
                const auto& onto = p.Piles[static_cast<std::size_t>(to)];
                if (to == from || (IsTableau(to) && onto.size() >= static_cast<std::size_t>(PileCapacity)))
                    continue;
                if (FitsOn(to, pile.back(), onto.empty() ? std::nullopt : std::optional<TIdentity>(onto.back())))
                    found.push_back({from, to});
            }
        }
        return found;
    };
    const auto play = [](TPosition& p, int from, int to) {
        p.Piles[static_cast<std::size_t>(to)].push_back(p.Piles[static_cast<std::size_t>(from)].back());
        p.Piles[static_cast<std::size_t>(from)].pop_back();
    };

    if (DialComplete(position))
        return true;
    std::unordered_set<std::string> seen{key(position)};
    std::vector<std::pair<std::vector<TMove>, std::size_t>> path{{moves(position), 0}};
    while (!path.empty()) {
        auto& [options, next] = path.back();
        if (next == options.size()) {
            path.pop_back();
            if (!path.empty()) {
                const TMove back = path.back().first[path.back().second - 1];
                play(position, back.To, back.From);
            }
            continue;
        }
        const TMove move = options[next++];
        play(position, move.From, move.To);
        if (DialComplete(position))
            return true;
        if (!seen.insert(key(position)).second) {
            play(position, move.To, move.From);
            continue;
        }
        if (seen.size() > limit)
            return std::nullopt;
        path.emplace_back(moves(position), 0);
    }
    return false;
}

// The first position of the history that cannot be won (Steps + 1: none), from
// the search above over every position, which must all be decided. Along the
// way: no lost position comes before a winnable one.
int FirstLostByPlainSearch(const std::vector<TPosition>& positions)
{
    int firstLost = static_cast<int>(positions.size());
    for (int i = 0; i < static_cast<int>(positions.size()); ++i) {
        const std::optional<bool> won = Winnable(positions[static_cast<std::size_t>(i)]);
        EXPECT_TRUE(won.has_value()) << "position " << i << " is too large for the plain search";
        if (!won)
            return -1;
        if (!*won)
            firstLost = std::min(firstLost, i);
        else
            EXPECT_LT(i, firstLost) << "position " << i << " can be won after position " << firstLost << " cannot";
    }
    return firstLost;
}

// --- games played on a table -----------------------------------------------------

// A numbered deal played through the table's keys: "64" takes the top card of
// pile 6 and drops it on pile 4, "3c" sends the top card of pile 3 to the dial
// (Enter), "A" presses the auto button (its sweep; auto-play stays on, so the
// moves after it sweep too). Every command must make a step. The positions are
// taken from the table itself after each step, without the coach.
struct TPlayed {
    explicit TPlayed(std::int64_t deal) : Order(NumberedOrder(deal)), Dealt(std::make_unique<TDealtTable>(Order)) {}
    std::array<TIdentity, SlotCount> Order;
    std::unique_ptr<TDealtTable> Dealt;
    std::vector<TPosition> Positions;
    TTable& Table() { return Dealt->Table; }
    TPosition Now() const { return PositionOf(Dealt->Table, Dealt->Deck); }
};

std::unique_ptr<TPlayed> Play(std::int64_t deal, const std::string& commands)
{
    auto played = std::make_unique<TPlayed>(deal);
    TTable& table = played->Table();
    played->Positions.push_back(played->Now());
    std::istringstream in(commands);
    std::string c;
    while (in >> c) {
        const int before = table.History().Length();
        if (c == "A") {
            EXPECT_FALSE(table.AutoMode());
            Ran(table, table.ToggleAutoMode());
        } else {
            const int from = c.at(0) - '0';
            EXPECT_GT(table.PileCount(from), 0) << c;
            Ran(table, table.KeyPile(from));
            if (c.at(1) == 'c')
                Ran(table, table.KeyClock());
            else
                Ran(table, table.KeyPile(c.at(1) - '0'));
        }
        EXPECT_TRUE(table.Playing()) << "deal " << deal << " " << c << " ended the game";
        EXPECT_EQ(table.History().Length(), before + 1) << "deal " << deal << ": " << c << " made no step";
        played->Positions.push_back(played->Now());
    }
    return played;
}

// The games. Their first lost steps were found by random play and are checked
// here by the plain search.
constexpr const char* Deal29 = "64";
constexpr const char* Deal19 = "83 37 73 51 37 5c 73 5c 75 35 53 35 53 35";
constexpr const char* Deal80 = "54 42 41 21 78 12 71 1c A 13 84 48";
constexpr const char* Deal72 = "43 28 A 85 21 87 76 18 81 67 48 76 67 76";
constexpr const char* Deal85 = "1c 15";
constexpr const char* Deal13 = "6c 74 7c 73 57 47 83 74 47 74 53 75 57 47";

// The coach's history of the game, checked against the positions the table
// itself showed.
THistory HistoryChecked(TPlayed& played)
{
    const THistory history = HistoryOfTable(played.Table(), played.Dealt->Deck);
    EXPECT_EQ(history.Steps + 1, static_cast<int>(played.Positions.size()));
    for (int i = 0; i <= history.Steps && i < static_cast<int>(played.Positions.size()); ++i)
        EXPECT_EQ(history.PositionAt(i), played.Positions[static_cast<std::size_t>(i)]) << "position " << i;
    return history;
}

// --- known answers -----------------------------------------------------------

TEST(CoachKnownAnswers, Deal29IsLostByItsFirstMoveAPlainOne)
{
    // The README's case: winnable as dealt, lost by the six's top card onto the four.
    const auto played = Play(29, Deal29);
    ASSERT_EQ(FirstLostByPlainSearch(played->Positions), 1);
    const TLostStep lost = FindLostStep(HistoryChecked(*played));
    EXPECT_EQ(lost.Verdict, TGameVerdict::LostAtStep);
    EXPECT_EQ(lost.Step, 1);
    ASSERT_TRUE(lost.Move);
    EXPECT_EQ(lost.Move->Kind, TCoachStep::TKind::Card);
    EXPECT_FALSE(lost.Move->Sweep);
    EXPECT_EQ(LostStepSentence(lost), "1手目（ハートの6を4番目の山へ）で揃わなくなりました。");
}

TEST(CoachKnownAnswers, Deal19IsLostAtItsNinthStepAPlainMove)
{
    const auto played = Play(19, Deal19);
    ASSERT_EQ(FirstLostByPlainSearch(played->Positions), 9);
    const TLostStep lost = FindLostStep(HistoryChecked(*played));
    EXPECT_EQ(lost.Verdict, TGameVerdict::LostAtStep);
    EXPECT_EQ(lost.Step, 9);
    EXPECT_EQ(lost.LastWon, 8);
    EXPECT_EQ(lost.FirstLost, 9);
    ASSERT_TRUE(lost.Move);
    EXPECT_FALSE(lost.Move->Sweep);
    EXPECT_EQ(LostStepSentence(lost), "9手目（スペードの4を5番目の山へ）で揃わなくなりました。");
    // Fourteen steps, fifteen positions: the last first, then a binary search.
    EXPECT_LE(lost.Searches, 1 + 4);
}

TEST(CoachKnownAnswers, Deal80IsLostByTheAutoButtonsSweep)
{
    const auto played = Play(80, Deal80);
    ASSERT_EQ(FirstLostByPlainSearch(played->Positions), 9);
    const TLostStep lost = FindLostStep(HistoryChecked(*played));
    EXPECT_EQ(lost.Verdict, TGameVerdict::LostAtStep);
    EXPECT_EQ(lost.Step, 9);
    ASSERT_TRUE(lost.Move);
    EXPECT_EQ(lost.Move->Kind, TCoachStep::TKind::AutoButton);
    EXPECT_EQ(LostStepSentence(lost), "9手目（自動で文字盤へ送った手）で揃わなくなりました。");
}

TEST(CoachKnownAnswers, Deal72IsLostByTheSweepAfterAMoveNotByTheMove)
{
    const auto played = Play(72, Deal72);
    ASSERT_EQ(FirstLostByPlainSearch(played->Positions), 6);
    const TLostStep lost = FindLostStep(HistoryChecked(*played));
    EXPECT_EQ(lost.Verdict, TGameVerdict::LostAtStep);
    EXPECT_EQ(lost.Step, 6);
    ASSERT_TRUE(lost.Move);
    EXPECT_EQ(lost.Move->Kind, TCoachStep::TKind::Card);
    EXPECT_TRUE(lost.Move->Sweep);
    EXPECT_EQ(LostStepSentence(lost), "6手目（クラブのクイーンを7番目の山へ）で揃わなくなりました。");

    // The same card put down without the sweep leaves the game winnable: what
    // lost it was auto-play's sweep that followed.
    TDealtTable again(played->Order);
    for (int i = 1; i < lost.Step; ++i)
        ASSERT_TRUE(again.Table.ReplayStep(played->Table().History().Move(i)));
    TTableMove alone = played->Table().History().Move(lost.Step);
    alone.Sweep = false;
    ASSERT_TRUE(again.Table.ReplayStep(alone));
    EXPECT_EQ(Winnable(PositionOf(again.Table, again.Deck)), std::optional<bool>(true));
}

TEST(CoachKnownAnswers, Deal85IsLostFromTheDeal)
{
    const auto played = Play(85, Deal85);
    ASSERT_EQ(FirstLostByPlainSearch(played->Positions), 0);
    const TLostStep lost = FindLostStep(HistoryChecked(*played));
    EXPECT_EQ(lost.Verdict, TGameVerdict::LostFromDeal);
    EXPECT_EQ(lost.FirstLost, 0);
    EXPECT_FALSE(lost.Move);
    EXPECT_EQ(LostStepSentence(lost), "この配り方は、配ったときから揃えられません。");
}

TEST(CoachKnownAnswers, Deal13IsNeverLost)
{
    const auto played = Play(13, Deal13);
    ASSERT_EQ(FirstLostByPlainSearch(played->Positions), 15);
    const TLostStep lost = FindLostStep(HistoryChecked(*played));
    EXPECT_EQ(lost.Verdict, TGameVerdict::StillWinnable);
    EXPECT_EQ(lost.Searches, 1) << "the last position alone tells";
    EXPECT_EQ(LostStepSentence(lost), "まだ揃えられます。");
}

TEST(CoachKnownAnswers, AGameJustDealtAndOneOutOfPlay)
{
    TDealtTable dealt(NumberedOrder(85));
    EXPECT_EQ(FindLostStep(HistoryOfTable(dealt.Table, dealt.Deck)).Verdict, TGameVerdict::LostFromDeal);
    TDealtTable winnable(NumberedOrder(29));
    EXPECT_EQ(FindLostStep(HistoryOfTable(winnable.Table, winnable.Deck)).Verdict, TGameVerdict::StillWinnable);
}

// A budget of positions so small that the solver leaves positions open: the
// answer is then the right one or 「わかりませんでした。」, never another step; and
// it is decided exactly when the two positions either side of the lost step
// are decided by a search with that budget.
TEST(CoachKnownAnswers, ABudgetCutSearchIsNeverGuessed)
{
    for (const auto& [deal, commands, firstLost] :
         {std::tuple{19, Deal19, 9}, std::tuple{80, Deal80, 9}, std::tuple{72, Deal72, 6}, std::tuple{85, Deal85, 0},
          std::tuple{13, Deal13, 15}}) {
        const auto played = Play(deal, commands);
        const THistory history = HistoryChecked(*played);
        bool sawUndecided = false, sawDecided = false;
        for (long nodes = 0; nodes <= 200; nodes += nodes < 20 ? 1 : 10) {
            TCoachBudget budget;
            budget.Search.Nodes = nodes;
            const TLostStep lost = FindLostStep(history, budget);
            const auto decides = [&](int i) {
                return i < 0 || i > history.Steps ||
                       Solve(history.PositionAt(i), budget.Search).Verdict != TVerdict::Unknown;
            };
            const bool decidable = decides(firstLost - 1) && decides(firstLost);
            if (lost.Verdict == TGameVerdict::Undecided) {
                sawUndecided = true;
                EXPECT_FALSE(decidable) << "deal " << deal << ", " << nodes << " nodes";
                EXPECT_EQ(LostStepSentence(lost), "わかりませんでした。");
                EXPECT_LT(lost.LastWon, firstLost);
                EXPECT_GE(lost.FirstLost, firstLost);
            } else {
                sawDecided = true;
                EXPECT_TRUE(decidable) << "deal " << deal << ", " << nodes << " nodes";
                EXPECT_EQ(lost.FirstLost, firstLost) << "deal " << deal << ", " << nodes << " nodes";
            }
        }
        EXPECT_TRUE(sawUndecided) << "deal " << deal;
        EXPECT_TRUE(sawDecided) << "deal " << deal;
    }
    const auto played = Play(19, Deal19);
    TCoachBudget none;
    none.Search.Nodes = 0;
    const TLostStep lost = FindLostStep(HistoryChecked(*played), none);
    EXPECT_EQ(lost.Verdict, TGameVerdict::Undecided);
    EXPECT_EQ(lost.Searches, 15) << "every position was asked";
    EXPECT_EQ(LostStepSentence(lost), "わかりませんでした。");
}

// What the solver said of a position, once asked, stays with the game's
// history: asked again, the coach answers from it without a search.
TEST(CoachKnownAnswers, TheVerdictsFoundAreKeptWithTheHistoryAndAnsweredFromThere)
{
    const auto played = Play(19, Deal19);
    const THistory history = HistoryChecked(*played);
    TGameHistory said = played->Table().History();
    for (int i = 0; i <= said.Length(); ++i)
        ASSERT_FALSE(said.Verdict(i)) << "nothing asked yet, position " << i;
    const TLostStep first = FindLostStep(history, {}, &said);
    ASSERT_EQ(first.Verdict, TGameVerdict::LostAtStep);
    EXPECT_EQ(first.FirstLost, 9);
    EXPECT_EQ(said.Verdict(first.FirstLost), std::optional<TVerdict>{TVerdict::Lost});
    EXPECT_EQ(said.Verdict(first.LastWon), std::optional<TVerdict>{TVerdict::Won});
    int kept = 0;
    for (int i = 0; i <= said.Length(); ++i)
        kept += said.Verdict(i).has_value();
    EXPECT_EQ(kept, first.Searches) << "every position searched, and only those";

    // No search allowed at all: without what was kept nothing is decided,
    // with it the same answer comes, no position expanded.
    TCoachBudget none;
    none.Search.Nodes = 0;
    EXPECT_EQ(FindLostStep(history, none).Verdict, TGameVerdict::Undecided);
    const TLostStep again = FindLostStep(history, none, &said);
    EXPECT_EQ(again.Verdict, first.Verdict);
    EXPECT_EQ(again.Step, first.Step);
    EXPECT_EQ(again.Nodes, 0);

    // A position changed under a verdict forgets it.
    TState moved = said.StateAt(first.FirstLost);
    std::swap(moved.Places[0], moved.Places[1]);
    said.SetState(first.FirstLost, moved);
    EXPECT_FALSE(said.Verdict(first.FirstLost));
}

// Games of random play on a table, each answer checked against the plain
// search (the random play is the table's own: the top card of a pile onto a
// pile that takes it, or its hour; now and then the auto button).
TEST(CoachKnownAnswers, RandomGamesAgreeWithThePlainSearch)
{
    std::uint32_t seed = 20270105;
    const auto below = [&](int n) {
        seed = seed * 134775813u + 1;
        return static_cast<int>((static_cast<std::uint64_t>(seed) * static_cast<std::uint64_t>(n)) >> 32);
    };
    int lostAtStep = 0;
    for (int deal = 200; deal < 230; ++deal) {
        TDealtTable dealt(NumberedOrder(deal));
        TTable& table = dealt.Table;
        std::vector<TPosition> positions{PositionOf(table, dealt.Deck)};
        while (table.History().Length() < 25) {
            std::vector<std::pair<int, int>> options; // (from, to), to 0 for the dial
            for (int p = 1; p <= TableauPiles; ++p) {
                if (table.PileCount(p) == 0)
                    continue;
                const int s = table.PileCards(p, table.PileCount(p));
                for (int q = 1; q <= TableauPiles; ++q)
                    if (q != p && table.CanPut(q, s))
                        options.emplace_back(p, q);
                if (table.ClockPile(s) != p && table.CanPut(table.ClockPile(s), s))
                    options.emplace_back(p, 0);
            }
            if (options.empty())
                break;
            const int before = table.History().Length();
            if (!table.AutoMode() && below(10) == 0) {
                Ran(table, table.ToggleAutoMode());
            } else {
                const auto [from, to] = options[static_cast<std::size_t>(below(static_cast<int>(options.size())))];
                Ran(table, table.KeyPile(from));
                if (to == 0)
                    Ran(table, table.KeyClock());
                else
                    Ran(table, table.KeyPile(to));
            }
            if (!table.Playing())
                break; // won: the history is gone with the game
            if (table.History().Length() > before)
                positions.push_back(PositionOf(table, dealt.Deck));
        }
        if (!table.Playing())
            continue;
        const THistory history = HistoryOfTable(table, dealt.Deck);
        ASSERT_EQ(history.Steps + 1, static_cast<int>(positions.size()));
        const int firstLost = FirstLostByPlainSearch(positions);
        const TLostStep lost = FindLostStep(history);
        ASSERT_NE(lost.Verdict, TGameVerdict::Undecided) << "deal " << deal;
        EXPECT_EQ(lost.FirstLost, firstLost) << "deal " << deal;
        lostAtStep += lost.Verdict == TGameVerdict::LostAtStep;
    }
    EXPECT_GT(lostAtStep, 3);
}

// --- the binary search, over every pattern of open verdicts --------------------

TEST(CoachSearch, EveryPatternOfOpenVerdictsIsAnsweredRightOrNotAtAll)
{
    for (int steps = 0; steps <= 9; ++steps)
        for (int first = 0; first <= steps + 1; ++first)
            for (unsigned open = 0; open < (1u << (steps + 1)); ++open) {
                std::vector<int> asked(static_cast<std::size_t>(steps) + 1);
                const TVerdictOf oracle = [&](int i) -> std::optional<TVerdict> {
                    EXPECT_GE(i, 0);
                    EXPECT_LE(i, steps);
                    ++asked[static_cast<std::size_t>(i)];
                    if (open & (1u << i))
                        return TVerdict::Unknown;
                    return i < first ? TVerdict::Won : TVerdict::Lost;
                };
                const TLostStep lost = FindLostStep(steps, oracle);
                const auto known = [&](int i) { return i < 0 || i > steps || !(open & (1u << i)); };
                const std::string what = std::to_string(steps) + " steps, lost at " + std::to_string(first) +
                                         ", open " + std::to_string(open);
                for (const int n : asked)
                    ASSERT_LE(n, 1) << what;
                if (known(first - 1) && known(first)) {
                    ASSERT_NE(lost.Verdict, TGameVerdict::Undecided) << what;
                    ASSERT_EQ(lost.FirstLost, first) << what;
                    ASSERT_EQ(lost.LastWon, first - 1) << what;
                    const TGameVerdict expected = first == 0           ? TGameVerdict::LostFromDeal
                                                  : first == steps + 1 ? TGameVerdict::StillWinnable
                                                                       : TGameVerdict::LostAtStep;
                    ASSERT_EQ(lost.Verdict, expected) << what;
                    ASSERT_EQ(lost.Step, expected == TGameVerdict::LostAtStep ? first : 0) << what;
                } else {
                    ASSERT_EQ(lost.Verdict, TGameVerdict::Undecided) << what;
                    ASSERT_LT(lost.LastWon, first) << what;
                    ASSERT_GE(lost.FirstLost, first) << what;
                }
                if (open == 0) {
                    int bound = 1;
                    while ((1 << (bound - 1)) < steps + 1)
                        ++bound;
                    ASSERT_LE(lost.Searches, bound) << what; // 1 + ceil(log2(steps + 1))
                }
            }
}

TEST(CoachSearch, FewSearchesOnALongGame)
{
    for (const int first : {0, 1, 137, 499, 500, 501}) {
        const TLostStep lost = FindLostStep(500, [&](int i) { return i < first ? TVerdict::Won : TVerdict::Lost; });
        EXPECT_EQ(lost.FirstLost, first);
        EXPECT_LE(lost.Searches, 1 + 9);
    }
}

TEST(CoachSearch, AStopEndsTheSearchUndecided)
{
    int calls = 0;
    const TLostStep lost = FindLostStep(40, [&](int i) -> std::optional<TVerdict> {
        if (++calls > 2)
            return std::nullopt;
        return i < 10 ? TVerdict::Won : TVerdict::Lost;
    });
    EXPECT_EQ(lost.Verdict, TGameVerdict::Undecided);
    EXPECT_EQ(lost.Searches, 2);
    EXPECT_EQ(calls, 3);
}

TEST(CoachSearch, TheTotalBudgetEndsTheSearch)
{
    const auto played = Play(19, Deal19);
    TCoachBudget budget;
    budget.Total = std::chrono::microseconds(0);
    const TLostStep lost = FindLostStep(HistoryChecked(*played), budget);
    EXPECT_EQ(lost.Verdict, TGameVerdict::Undecided);
    EXPECT_EQ(lost.Searches, 0);
}

// --- the review ----------------------------------------------------------------------

TEST(CoachReview, EveryPositionHearsItsVerdictOnce)
{
    for (const auto& [deal, commands] : {std::pair{19, Deal19}, std::pair{80, Deal80}, std::pair{72, Deal72},
                                         std::pair{85, Deal85}, std::pair{13, Deal13}}) {
        const auto played = Play(deal, commands);
        const THistory history = HistoryChecked(*played);
        const int firstLost = FirstLostByPlainSearch(played->Positions);
        std::vector<int> heard(static_cast<std::size_t>(history.Steps) + 1);
        int searched = 0;
        const TReview review = Review(history, {}, nullptr, [&](const TReviewEntry& entry) {
            ++heard.at(static_cast<std::size_t>(entry.Position));
            searched += entry.Searched;
            EXPECT_EQ(entry.Verdict, entry.Position < firstLost ? TVerdict::Won : TVerdict::Lost)
                << "deal " << deal << ", position " << entry.Position;
        });
        EXPECT_FALSE(review.Cancelled);
        for (int i = 0; i <= history.Steps; ++i) {
            EXPECT_EQ(heard[static_cast<std::size_t>(i)], 1) << "deal " << deal << ", position " << i;
            EXPECT_EQ(review.Verdicts[static_cast<std::size_t>(i)], i < firstLost ? TVerdict::Won : TVerdict::Lost);
        }
        EXPECT_EQ(searched, review.Lost.Searches);
        const TLostStep lost = FindLostStep(history);
        EXPECT_EQ(review.Lost.Verdict, lost.Verdict);
        EXPECT_EQ(review.Lost.FirstLost, firstLost);
        EXPECT_EQ(review.Lost.Move, lost.Move);
    }
}

TEST(CoachReview, OpenVerdictsAreHeardLastAndStayOpen)
{
    // Twelve steps, lost at 7; the solver leaves 3, 6 and 9 open.
    const auto oracle = [](int i) -> std::optional<TVerdict> {
        if (i == 3 || i == 6 || i == 9)
            return TVerdict::Unknown;
        return i < 7 ? TVerdict::Won : TVerdict::Lost;
    };
    std::vector<TReviewEntry> heard;
    const TReview review = Review(12, oracle, [&](const TReviewEntry& entry) { heard.push_back(entry); });
    ASSERT_EQ(heard.size(), 13u);
    // 3 follows from 5, 9 from 8; 6 stays open, and the step with it.
    EXPECT_EQ(review.Lost.Verdict, TGameVerdict::Undecided);
    EXPECT_EQ(review.Lost.LastWon, 5);
    EXPECT_EQ(review.Lost.FirstLost, 7);
    EXPECT_EQ(heard.back().Position, 6);
    EXPECT_EQ(heard.back().Verdict, TVerdict::Unknown);
    EXPECT_TRUE(heard.back().Searched);
    for (int i = 0; i <= 12; ++i)
        EXPECT_EQ(review.Verdicts[static_cast<std::size_t>(i)],
                  i == 6 ? TVerdict::Unknown : (i < 7 ? TVerdict::Won : TVerdict::Lost));
    for (const TReviewEntry& entry : heard) {
        if (entry.Position == 3 || entry.Position == 9) {
            EXPECT_FALSE(entry.Searched) << "its own search left it open; it follows from another";
        }
    }
}

TEST(CoachReview, RunsOnAThreadOfItsOwnAndStopsWhenAsked)
{
    const auto played = Play(19, Deal19);
    const THistory history = HistoryChecked(*played);

    // Stopped after the first verdict heard: nothing more is heard.
    std::atomic<bool> stop{false};
    std::vector<int> heard;
    TReview review;
    std::thread worker([&] {
        review = Review(history, {}, &stop, [&](const TReviewEntry& entry) {
            heard.push_back(entry.Position);
            stop = true;
        });
    });
    worker.join();
    EXPECT_TRUE(review.Cancelled);
    EXPECT_EQ(review.Lost.Verdict, TGameVerdict::Undecided);
    EXPECT_EQ(review.Lost.Searches, 1);
    // The first search, of the last position (lost), settled that one alone.
    EXPECT_EQ(heard, std::vector<int>{14});

    // Stopped before it starts: no search, nothing heard.
    std::atomic<bool> stopped{true};
    int count = 0;
    std::thread second([&] { review = Review(history, {}, &stopped, [&](const TReviewEntry&) { ++count; }); });
    second.join();
    EXPECT_TRUE(review.Cancelled);
    EXPECT_EQ(review.Lost.Searches, 0);
    EXPECT_EQ(count, 0);

    // Left alone on a thread, it answers as on this one.
    std::thread third([&] { review = Review(history); });
    third.join();
    EXPECT_FALSE(review.Cancelled);
    EXPECT_EQ(review.Lost.Step, 9);
}

// --- the demonstration ---------------------------------------------------------------

TEST(CoachDemonstration, TheLinePlaysToAWinOnTheTable)
{
    const auto played = Play(19, Deal19);
    const THistory history = HistoryChecked(*played);
    // Back to before the lost step: position 8.
    TDealtTable table(played->Order);
    for (int i = 1; i <= 8; ++i)
        ASSERT_TRUE(table.Table.ReplayStep(played->Table().History().Move(i)));
    ASSERT_EQ(PositionOf(table.Table, table.Deck), history.PositionAt(8));

    const TDemonstration shown = Demonstration(history.PositionAt(8));
    ASSERT_EQ(shown.Verdict, TVerdict::Won);
    ASSERT_FALSE(shown.Line.empty());
    const std::string first = MoveWords(PositionOf(table.Table, table.Deck), shown.Line.front());
    EXPECT_NE(first.find("を"), std::string::npos) << first;
    for (const TMove move : shown.Line) {
        const TPosition before = PositionOf(table.Table, table.Deck);
        const TTableMove step = TableMoveOf(table.Table, move);
        EXPECT_EQ(MoveWords(before, move), StepWords(StepMoveOf(step, table.Deck)));
        ASSERT_TRUE(table.Table.ReplayStep(step)) << move.From << " to " << move.To;
    }
    EXPECT_TRUE(DialComplete(PositionOf(table.Table, table.Deck)));
}

TEST(CoachDemonstration, NoLineFromALostPositionNorAnOpenOne)
{
    const auto played = Play(19, Deal19);
    const THistory history = HistoryChecked(*played);
    const TDemonstration lost = Demonstration(history.PositionAt(9));
    EXPECT_EQ(lost.Verdict, TVerdict::Lost);
    EXPECT_TRUE(lost.Line.empty());
    const TDemonstration open = Demonstration(history.PositionAt(8), TBudget{.Nodes = 0});
    EXPECT_EQ(open.Verdict, TVerdict::Unknown);
    EXPECT_TRUE(open.Line.empty());
}

// --- histories -------------------------------------------------------------------------

TEST(CoachHistory, TheTablesHistoryLeavesTheUndoneStepsOutAndTheTableAlone)
{
    const auto played = Play(19, Deal19);
    TTable& table = played->Table();
    table.Undo();
    table.Undo();
    table.Undo();
    const TState before = table.State();
    const THistory history = HistoryOfTable(table, played->Dealt->Deck);
    EXPECT_EQ(table.State(), before);
    EXPECT_EQ(table.History().Position(), 11);
    ASSERT_EQ(history.Steps, 11);
    for (int i = 0; i <= 11; ++i)
        EXPECT_EQ(history.PositionAt(i), played->Positions[static_cast<std::size_t>(i)]);
    // Steps 1..11 are done, the lost one among them.
    EXPECT_EQ(FindLostStep(history).Step, 9);
}

// A card taken up by the keys is in no step yet: the history ends before it.
TEST(CoachHistory, ACardInTheHandIsNoStep)
{
    const auto played = Play(19, Deal19);
    played->Table().KeyPile(1);
    ASSERT_TRUE(played->Table().KeyHolding());
    const THistory history = HistoryOfTable(played->Table(), played->Dealt->Deck);
    ASSERT_EQ(history.Steps, 14);
    EXPECT_EQ(history.PositionAt(14), played->Positions.back());
}

// A record keeps the deck's order before the deal, and the steps in the slots
// the table played (the deal moves the twelve starting cards into slots of
// their own): the replay from that order names the same cards as the table.
TEST(CoachHistory, AReplayFromTheOrderBeforeTheDealNamesTheCardsTheTableMoved)
{
    for (const auto& [deal, commands] : {std::pair{19, Deal19}, std::pair{80, Deal80}, std::pair{72, Deal72}}) {
        const auto played = Play(deal, commands);
        std::vector<TTableMove> moves;
        for (int i = 1; i <= played->Table().History().Length(); ++i)
            moves.push_back(played->Table().History().Move(i));
        std::array<TIdentity, SlotCount> afterTheDeal{};
        for (int s = 0; s < SlotCount; ++s)
            afterTheDeal[static_cast<std::size_t>(s)] = played->Dealt->Deck.Identity(s);
        ASSERT_NE(played->Order, afterTheDeal) << "the deal moved no card to another slot";
        const THistory replayed = ReplayedHistory(NumberedOrder(deal), moves);
        const THistory table = HistoryChecked(*played);
        ASSERT_EQ(replayed.Steps, table.Steps);
        for (int i = 0; i <= table.Steps; ++i)
            EXPECT_EQ(replayed.PositionAt(i), table.PositionAt(i));
        for (int i = 1; i <= table.Steps; ++i)
            EXPECT_EQ(replayed.MoveOf(i), table.MoveOf(i)) << "deal " << deal << ", step " << i;
        EXPECT_EQ(LostStepSentence(FindLostStep(replayed)), LostStepSentence(FindLostStep(table)));
    }
}

TEST(CoachHistory, AReplayRefusesAMoveTheTableRefuses)
{
    const std::array<TIdentity, SlotCount> order = NumberedOrder(19);
    TDealtTable dealt(order);
    // A card from the bottom of a pile cannot move.
    const TTableMove buried{TTableMove::TKind::Card, dealt.Table.PileCards(1, 1), 2, false};
    EXPECT_THROW(ReplayedHistory(order, {buried}), std::invalid_argument);
    const THistory empty = ReplayedHistory(order, {});
    EXPECT_EQ(empty.Steps, 0);
    EXPECT_EQ(empty.PositionAt(0), DealtPosition(order));
}

TEST(CoachHistory, AHistoryOfPositionsNamesItsStepsOrNone)
{
    const auto played = Play(80, Deal80);
    const THistory unnamed = HistoryOf(played->Positions);
    const TLostStep lost = FindLostStep(unnamed);
    EXPECT_EQ(lost.Step, 9);
    EXPECT_FALSE(lost.Move);
    EXPECT_EQ(LostStepSentence(lost), "9手目で揃わなくなりました。");
    EXPECT_THROW(HistoryOf(played->Positions, {TCoachStep{}}), std::invalid_argument);
    EXPECT_THROW(HistoryOf({}), std::invalid_argument);
}

// --- the words -------------------------------------------------------------------------

TEST(CoachWords, CardsAreNamedAsTheScreenReaderNamesThem)
{
    for (int suit = 0; suit < SuitCount; ++suit)
        for (int rank = 1; rank <= RankCount; ++rank)
            EXPECT_EQ(CardWords({static_cast<std::uint8_t>(suit), static_cast<std::uint8_t>(rank)}),
                      CardName(suit, rank).toStdString());
    EXPECT_EQ(CardWords({2, 7}), "ハートの7");
    EXPECT_EQ(CardWords({3, 1}), "スペードのエース");
    EXPECT_THROW(CardWords({4, 1}), std::invalid_argument);
}

TEST(CoachWords, PilesStepsAndSentences)
{
    EXPECT_EQ(PileWords(3), "3番目の山");
    EXPECT_EQ(PileWords(DialPile(5)), "文字盤の5時");
    EXPECT_EQ(PileWords(DialPile(12)), "文字盤の12時");
    EXPECT_THROW(PileWords(0), std::invalid_argument);
    EXPECT_THROW(PileWords(21), std::invalid_argument);

    EXPECT_EQ(StepWords({TCoachStep::TKind::Card, {2, 7}, 3, false}), "ハートの7を3番目の山へ");
    EXPECT_EQ(StepWords({TCoachStep::TKind::Card, {0, 11}, DialPile(5), true}), "クラブのジャックを文字盤の5時へ");
    EXPECT_EQ(StepWords({TCoachStep::TKind::AutoButton}), "自動で文字盤へ送った手");

    TLostStep answer;
    answer.Verdict = TGameVerdict::StillWinnable;
    EXPECT_EQ(LostStepSentence(answer), "まだ揃えられます。");
    answer.Verdict = TGameVerdict::LostFromDeal;
    EXPECT_EQ(LostStepSentence(answer), "この配り方は、配ったときから揃えられません。");
    answer.Verdict = TGameVerdict::LostAtStep;
    answer.Step = 12;
    answer.Move = TCoachStep{TCoachStep::TKind::Card, {2, 7}, 3, false};
    EXPECT_EQ(LostStepSentence(answer), "12手目（ハートの7を3番目の山へ）で揃わなくなりました。");
    answer.Move = TCoachStep{TCoachStep::TKind::AutoButton};
    EXPECT_EQ(LostStepSentence(answer), "12手目（自動で文字盤へ送った手）で揃わなくなりました。");
    answer.Verdict = TGameVerdict::Undecided;
    EXPECT_EQ(LostStepSentence(answer), "わかりませんでした。");

    EXPECT_EQ(VerdictWords(TVerdict::Won), "揃えられる");
    EXPECT_EQ(VerdictWords(TVerdict::Lost), "揃わない");
    EXPECT_EQ(VerdictWords(TVerdict::Unknown), "わからない");
}

} // namespace
