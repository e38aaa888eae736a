// The solver: its winning lines are played on the table, each move judged by
// the table's own rules; its "lost" is checked against a plain search over the
// table's moves that cuts nothing; positions built by hand, whose answer is
// known by construction, get that answer and the hint that goes with it; and a
// budget that runs out answers "unknown" with a legal move, or none.
#include "Deck.h"
#include "RandomBelow.h"
#include "Solver.h"
#include "Table.h"
#include "game_fake_view.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

using namespace rules;

namespace
{

constexpr const char* RankNames = "A23456789TJQK";
constexpr const char* SuitNames = "CDHS";

// "9H" is the 9 of hearts, "TC" the 10 of clubs.
TIdentity Id(const std::string& name)
{
    const auto rank = std::string(RankNames).find(name.at(0));
    const auto suit = std::string(SuitNames).find(name.at(1));
    if (rank == std::string::npos || suit == std::string::npos || name.size() != 2)
        throw std::invalid_argument("bad card name " + name);
    return {static_cast<std::uint8_t>(suit), static_cast<std::uint8_t>(rank + 1)};
}

std::string NameOf(TIdentity id)
{
    return {RankNames[id.Rank - 1], SuitNames[id.Suit]};
}

const std::string Congratulation = "\r\r\r\u3000\u3000\u3000おめでとう\u3000\u3000\u3000\r\r\r";

// A screen that shows nothing, for searches that play many moves.
using TQuietView = TNoView;

// A table of its own on a sorted deck, anchors laid out, nothing dealt.
template <typename View = TFakeView> struct TFreshTable {
    View Screen;
    TDeck Deck;
    TTable Table{Screen};
    TFreshTable()
    {
        Deck.ResetIdentities();
        Table.SetTrump(&Deck);
        Table.InitLayout();
    }

    int Slot(TIdentity id) const { return Deck.SlotOf(id.Suit, id.Rank); }
    int TopSlot(int p) const { return Table.PileCards(p, Table.PileCount(p)); }
};

// A position by hand: the card on top of each hour, one o'clock first (none
// for an empty hour), and the tableau piles, bottom first. Only an hour's top
// card counts for the rules, so the hours get that card alone, and the cards
// below it in a real game are free to lie on the tableau.
struct TLayout {
    std::vector<const char*> DialTops;
    std::vector<std::vector<const char*>> Tableau;
};

template <typename View> void Lay(TFreshTable<View>& t, const TLayout& layout)
{
    ASSERT_EQ(layout.DialTops.size(), static_cast<std::size_t>(Hours));
    for (int hour = 1; hour <= Hours; ++hour)
        if (const char* top = layout.DialTops[hour - 1])
            t.Table.PutCard(DialPile(hour), t.Slot(Id(top)));
    ASSERT_LE(layout.Tableau.size(), static_cast<std::size_t>(TableauPiles));
    for (std::size_t p = 0; p < layout.Tableau.size(); ++p)
        for (const char* name : layout.Tableau[p])
            t.Table.PutCard(static_cast<int>(p) + 1, t.Slot(Id(name)));
}

// Plays one move on the table as the player can: the card is the top of its
// tableau pile, the table accepts it where it goes, and a card for a card of
// the dial goes to the hour the table itself sends it to. (An empty hour,
// which only a position laid out by hand has, takes any card.)
template <typename View> void PlayMove(TFreshTable<View>& t, TMove move)
{
    ASSERT_TRUE(IsTableau(move.From)) << move.From;
    ASSERT_GT(t.Table.PileCount(move.From), 0) << "pile " << move.From << " is empty";
    const int s = t.TopSlot(move.From);
    const std::string card = NameOf(t.Deck.Identity(s));
    ASSERT_TRUE(t.Table.IsTopCard(s)) << card;
    ASSERT_TRUE(t.Table.CanPut(move.To, s)) << card << " does not fit on pile " << move.To;
    if (IsDial(move.To) && t.Table.PileCount(move.To) > 0) {
        ASSERT_EQ(t.Table.ClockPile(s), move.To) << card;
    }
    t.Table.TakeCard(move.From);
    t.Table.DropCard(move.To, s);
    ASSERT_EQ(t.Table.CardPlace(s).Pile, move.To) << card;
}

template <typename View> void PlayLine(TFreshTable<View>& t, const std::vector<TMove>& line)
{
    for (const TMove& move : line)
        ASSERT_NO_FATAL_FAILURE(PlayMove(t, move));
}

template <typename View> bool DialComplete(const TFreshTable<View>& t)
{
    for (int hour = 1; hour <= Hours; ++hour) {
        const int p = DialPile(hour);
        if (t.Table.PileCount(p) == 0 || !ShowsItsHour(hour, t.Deck.Identity(t.TopSlot(p))))
            return false;
    }
    return true;
}

// The search the solver must agree with: every top card of the tableau to
// every other pile the table takes it on (CanPut: on the dial, only the hour
// ClockPile names takes it, or an empty one), each position remembered exactly
// as it lies, nothing cut. It shares nothing with the solver but the table's
// rules. Gives up (nullopt) past a number of positions.
class TPlainSearch
{
public:
    explicit TPlainSearch(TFreshTable<TQuietView>& t, std::size_t limit) : T(t), Limit(limit) {}

    std::optional<bool> Wins()
    {
        if (DialComplete(T))
            return true;
        Seen.insert(Key());
        // Depth first, one frame a position: its moves and the next to try.
        std::vector<std::pair<std::vector<TMove>, std::size_t>> path{{Moves(), 0}};
        while (!path.empty()) {
            auto& [moves, next] = path.back();
            if (next == moves.size()) {
                path.pop_back();
                if (!path.empty())
                    Back(path.back().first[path.back().second - 1]);
                continue;
            }
            const TMove move = moves[next++];
            Play(move);
            if (DialComplete(T))
                return true;
            if (!Seen.insert(Key()).second) {
                Back(move);
                continue;
            }
            if (Seen.size() > Limit)
                return std::nullopt;
            path.emplace_back(Moves(), 0);
        }
        return false;
    }

    // Every move the table allows on t.
    static std::vector<TMove> MovesOn(const TFreshTable<TQuietView>& T)
    {
        std::vector<TMove> moves;
        for (int p = 1; p <= TableauPiles; ++p) {
            if (T.Table.PileCount(p) == 0)
                continue;
            const int s = T.TopSlot(p);
            for (int q = 1; q <= PileTotal; ++q)
                if (q != p && T.Table.CanPut(q, s))
                    moves.push_back({p, q});
        }
        return moves;
    }

private:
    std::vector<TMove> Moves() const { return MovesOn(T); }
    void Play(TMove move)
    {
        const int s = T.TopSlot(move.From);
        T.Table.TakeCard(move.From);
        T.Table.PutCard(move.To, s);
    }
    void Back(TMove move)
    {
        const int s = T.TopSlot(move.To);
        T.Table.TakeCard(move.To);
        T.Table.PutCard(move.From, s);
    }
    // The tableau piles and the top of each hour.
    std::string Key() const
    {
        std::string key;
        for (int p = 1; p <= TableauPiles; ++p) {
            for (int k = 1; k <= T.Table.PileCount(p); ++k)
                key += static_cast<char>(T.Table.PileCards(p, k));
            key += '|';
        }
        for (int p = TableauPiles + 1; p <= PileTotal; ++p)
            key += T.Table.PileCount(p) == 0 ? '-' : static_cast<char>(T.TopSlot(p));
        return key;
    }

    TFreshTable<TQuietView>& T;
    std::size_t Limit;
    std::unordered_set<std::string> Seen;
};

// Jack of hearts on the King of clubs, Ace of clubs on the 10 of hearts: each
// covers the card the other waits for on the dial (one o'clock shows the Queen
// of clubs, eleven o'clock the 9 of hearts). The Jack could leave only for a
// Queen or an empty pile, the Ace only for a 2 or an empty pile; the other
// piles hold cards that fit on no hour and nowhere else, but the 6 of hearts,
// which can go from the 7 of spades to the 7 of clubs and back. So no pile
// ever empties, no Queen or 2 ever shows: lost. Every other hour is complete.
const TLayout CrossedBlock{{"QC", "2D", "3H", "4S", "5C", "6D", "7H", "8S", "9C", "TD", "9H", "QS"},
                           {{"KC", "JH"}, {"TH", "AC"}, {"7S", "6H"}, {"7C"}, {"KD"}, {"JC"}, {"9D"}, {"4D"}}};

// The same, with the last pile empty: the Jack or the Ace goes there, and the
// four cards follow one another to the dial.
const TLayout CrossedBlockWithAnEmptyPile{CrossedBlock.DialTops,
                                          {{"KC", "JH"}, {"TH", "AC"}, {"7S", "6H"}, {"7C"}, {"KD"}, {"JC"}, {"9D"}}};

// The crossed block with no move at all: the 6 of hearts is gone.
const TLayout Stuck{CrossedBlock.DialTops,
                    {{"KC", "JH"}, {"TH", "AC"}, {"7S"}, {"7C"}, {"KD"}, {"JC"}, {"9D"}, {"4D"}}};

// Solves the table's position and proves the answer: a win is played out on
// the table to a complete dial, a loss is confirmed by the plain search. Adds
// one to won or to lost.
void ProveVerdict(TFreshTable<TQuietView>& t, int& won, int& lost)
{
    // Bounded by positions alone: how busy the machine is must not decide a
    // test, nor the time a search takes to start after the plain search freed
    // its last table.
    const TSolution solution = Solve(PositionOf(t.Table, t.Deck), {.Time = std::chrono::minutes(10), .Nodes = 1000000});
    ASSERT_NE(solution.Verdict, TVerdict::Unknown);
    if (solution.Verdict == TVerdict::Won) {
        ++won;
        ASSERT_NO_FATAL_FAILURE(PlayLine(t, solution.Line));
        ASSERT_TRUE(DialComplete(t));
    } else {
        ++lost;
        ASSERT_EQ(TPlainSearch(t, 1000000).Wins(), false);
    }
}

TPosition PositionOfLayout(const TLayout& layout)
{
    TFreshTable<TQuietView> t;
    Lay(t, layout);
    return PositionOf(t.Table, t.Deck);
}

} // namespace

// --- winning lines, played on the table ---------------------------------------------

TEST(Solver, SortedDealIsWonByALineTheTablePlays)
{
    TFreshTable t;
    t.Table.DealAndPlay();
    const TSolution solution = Solve(PositionOf(t.Table, t.Deck));
    ASSERT_EQ(solution.Verdict, TVerdict::Won);
    ASSERT_FALSE(solution.Line.empty());
    EXPECT_GT(solution.Nodes, 0);

    ASSERT_NO_FATAL_FAILURE(PlayLine(t, solution.Line));
    EXPECT_TRUE(t.Screen.Messages.empty());
    if (t.Table.DialComplete()) // the win test, as a command runs it
        t.Table.GameOver(true);
    EXPECT_EQ(t.Screen.Messages, std::vector<std::string>{Congratulation});
    EXPECT_EQ(t.Screen.CountOf(TViewOp::MarkWin), 1);
}

// The first thousand deals after "new game": a won one is won on the table,
// a lost one is lost for the plain search too. Sixteen of them are lost.
TEST(Solver, NewGameDealsAreWonOnTheTableOrLostForAPlainSearchToo)
{
    TFreshTable<TQuietView> t;
    TRandom random;
    int won = 0;
    int lost = 0;
    for (int n = 1; n <= 1000; ++n) {
        SCOPED_TRACE("deal " + std::to_string(n));
        t.Deck.Shuffle(random);
        t.Table.Deal();
        ASSERT_NO_FATAL_FAILURE(ProveVerdict(t, won, lost));
    }
    EXPECT_EQ(lost, 16);
}

// Games played at random for a while, from the deals after "new game": many
// are spoilt by then, often by a card sent to the dial that another card
// needed to lie on. Each verdict is checked as above.
TEST(Solver, AgreesWithAPlainSearchAfterRandomPlay)
{
    TRandom random;
    TRandom deals;
    int won = 0;
    int lost = 0;
    for (int walk : {10, 20, 30, 50}) {
        TFreshTable<TQuietView> t;
        for (int n = 1; n <= 100; ++n) {
            SCOPED_TRACE("deal " + std::to_string(n) + " after " + std::to_string(walk) + " random moves");
            t.Deck.Shuffle(deals);
            t.Table.Deal();
            // Random moves through the plain search's own move list.
            for (int k = 0; k < walk; ++k) {
                const std::vector<TMove> moves = TPlainSearch::MovesOn(t);
                if (moves.empty())
                    break;
                ASSERT_NO_FATAL_FAILURE(
                    PlayMove(t, moves[random.RandomBelow(static_cast<std::uint32_t>(moves.size()))]));
            }
            ASSERT_NO_FATAL_FAILURE(ProveVerdict(t, won, lost));
        }
    }
    // Both answers come up often enough for the comparison to mean something.
    EXPECT_GT(won, 100);
    EXPECT_GT(lost, 50);
}

// --- positions built by hand --------------------------------------------------------

TEST(Solver, HandBuiltPositionsGetTheirKnownAnswer)
{
    struct TCase {
        const char* Name;
        TLayout Layout;
        TVerdict Verdict;
        std::optional<TMove> Hint;
    };
    const std::vector<TCase> cases = {
        // Every hour but twelve o'clock shows its rank. The Queen of spades,
        // which twelve o'clock waits for, lies on the King of diamonds; it
        // could also go to an empty pile or onto the King of hearts.
        {"one move from the win",
         {{"AC", "2D", "3H", "4S", "5C", "6D", "7H", "8S", "9C", "TD", "JH", "JS"}, {{}, {}, {"KD", "QS"}, {"KH"}}},
         TVerdict::Won,
         TMove{3, 20}},
        // The crossed block (see above) with the Ace of clubs able to leave
        // for the 2 of diamonds. The 2 could go to two o'clock at once, which
        // leaves the Ace nowhere to go: lost. Only the Ace onto the 2 wins.
        {"a dial blocked under its predecessor, saved by one move",
         {{"QC", "AD", "3H", "4S", "5C", "6D", "7H", "8S", "9C", "TD", "9H", "QS"},
          {{"KC", "JH"}, {"TH", "AC"}, {"KD"}, {"JC"}, {"9D"}, {"7S"}, {"5H"}, {"3C", "2D"}}},
         TVerdict::Won,
         TMove{2, 8}},
        // The 6 of clubs covers the last card missing, and would fit at five
        // o'clock, on the 5 of clubs: but five o'clock shows its hour, and
        // would never show it again. The 6 must go to the one empty pile.
        {"a card kept off an hour that shows its rank",
         {{"AC", "2D", "3H", "4S", "5C", "6D", "7H", "8S", "9C", "TD", "JH", "JS"},
          {{"QS", "6C"}, {}, {"KD"}, {"KH"}, {"JC"}, {"9D"}, {"3C"}, {"AD"}}},
         TVerdict::Won,
         TMove{1, 2}},
        {"crossed block, no empty pile", CrossedBlock, TVerdict::Lost, std::nullopt},
        {"crossed block, no move at all", Stuck, TVerdict::Lost, std::nullopt},
        {"crossed block with an empty pile", CrossedBlockWithAnEmptyPile, TVerdict::Won, std::nullopt},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TFreshTable t;
        ASSERT_NO_FATAL_FAILURE(Lay(t, c.Layout));
        const TPosition position = PositionOf(t.Table, t.Deck);

        const THint hint = Hint(position);
        EXPECT_EQ(hint.Verdict, c.Verdict);
        if (c.Hint) {
            EXPECT_EQ(hint.Move, c.Hint);
        }
        EXPECT_EQ(hint.Move.has_value(), c.Verdict == TVerdict::Won);

        const TSolution solution = Solve(position);
        ASSERT_EQ(solution.Verdict, c.Verdict);
        if (c.Verdict == TVerdict::Won) {
            ASSERT_FALSE(solution.Line.empty());
            EXPECT_EQ(solution.Line.front(), *hint.Move);
            ASSERT_NO_FATAL_FAILURE(PlayLine(t, solution.Line));
            if (t.Table.DialComplete()) // the win test, as a command runs it
                t.Table.GameOver(true);
            EXPECT_EQ(t.Screen.Messages, std::vector<std::string>{Congratulation});
        }
    }
}

TEST(Solver, AWonPositionNeedsNoMove)
{
    const TPosition done = PositionOfLayout(
        {{"AC", "2D", "3H", "4S", "5C", "6D", "7H", "8S", "9C", "TD", "JH", "QS"}, {{"KD"}, {"9H", "8D"}}});
    const TSolution solution = Solve(done, {.Nodes = 0});
    EXPECT_EQ(solution.Verdict, TVerdict::Won);
    EXPECT_TRUE(solution.Line.empty());
    const THint hint = Hint(done);
    EXPECT_EQ(hint.Verdict, TVerdict::Won);
    EXPECT_EQ(hint.Move, std::nullopt);
}

// --- the budget -----------------------------------------------------------------------

// Out of budget the answer is "unknown", with the move the search ranks best:
// one the table allows. A position with no move at all has none to offer; a
// single position's worth of search is enough to call it lost.
TEST(Solver, ABudgetThatRunsOutAnswersUnknownWithALegalMove)
{
    for (long nodes : {0L, 1L, 2L, 10L}) {
        SCOPED_TRACE("budget " + std::to_string(nodes));
        TFreshTable t;
        t.Table.DealAndPlay();
        const TPosition position = PositionOf(t.Table, t.Deck);
        EXPECT_EQ(Solve(position, {.Nodes = nodes}).Verdict, TVerdict::Unknown);
        EXPECT_LE(Solve(position, {.Nodes = nodes}).Nodes, nodes);
        const THint hint = Hint(position, {.Nodes = nodes});
        EXPECT_EQ(hint.Verdict, TVerdict::Unknown);
        ASSERT_TRUE(hint.Move.has_value());
        ASSERT_NO_FATAL_FAILURE(PlayMove(t, *hint.Move));
    }

    const TPosition stuck = PositionOfLayout(Stuck);
    const THint none = Hint(stuck, {.Nodes = 0});
    EXPECT_EQ(none.Verdict, TVerdict::Unknown);
    EXPECT_EQ(none.Move, std::nullopt);
    EXPECT_EQ(Hint(stuck, {.Nodes = 1}).Verdict, TVerdict::Lost);
}

TEST(Solver, ATimeBudgetOfNothingAnswersUnknown)
{
    TFreshTable t;
    t.Table.DealAndPlay();
    const THint hint = Hint(PositionOf(t.Table, t.Deck), {.Time = std::chrono::microseconds(0)});
    EXPECT_EQ(hint.Verdict, TVerdict::Unknown);
    EXPECT_TRUE(hint.Move.has_value());
}

// --- reading the table ----------------------------------------------------------------

TEST(Solver, PositionOfReadsThePilesAndCountsTheCardInTheHandOnItsPile)
{
    TFreshTable t;
    t.Table.DealAndPlay();
    const TPosition dealt = PositionOf(t.Table, t.Deck);
    for (int p = 1; p <= PileTotal; ++p) {
        ASSERT_EQ(dealt.Piles[p].size(), static_cast<std::size_t>(t.Table.PileCount(p)));
        for (int k = 1; k <= t.Table.PileCount(p); ++k)
            EXPECT_EQ(dealt.Piles[p][k - 1], t.Deck.Identity(t.Table.PileCards(p, k)));
    }
    EXPECT_EQ(dealt.Piles[1].size(), 5u);
    EXPECT_EQ(dealt.Piles[DialPile(1)].back(), StartingCard(1));

    const int s = t.TopSlot(3);
    t.Table.CardMouseDown(s, false, 30, 40);
    ASSERT_TRUE(t.Table.Dragging());
    EXPECT_EQ(PositionOf(t.Table, t.Deck), dealt);
}

// The position of a deal not on the table (a past game's, a numbered one) is
// the one the table lays out from that deck, whatever the deck held before.
TEST(Solver, DealtPositionIsWhatTheTableDealsFromThatOrder)
{
    TFreshTable t;
    TRandom random;
    t.Deck.Shuffle(random);
    std::array<TIdentity, SlotCount> order{};
    for (int s = 0; s < SlotCount; ++s)
        order[s] = t.Deck.Identity(s);
    t.Table.DealAndPlay();
    EXPECT_EQ(DealtPosition(order), PositionOf(t.Table, t.Deck));
    EXPECT_NE(DealtPosition(order), DealtPosition(NumberedOrder(1)));
}

TEST(Solver, PositionsTheTableCannotHoldAreRefused)
{
    TPosition twice = PositionOfLayout(CrossedBlock);
    twice.Piles[4].push_back(Id("JH"));
    EXPECT_THROW(Solve(twice), std::invalid_argument);

    TPosition noCard = PositionOfLayout(CrossedBlock);
    noCard.Piles[4].push_back({0, 14});
    EXPECT_THROW(Solve(noCard), std::invalid_argument);

    TPosition high;
    for (int k = 0; k <= PileCapacity; ++k)
        high.Piles[1].push_back(
            {static_cast<std::uint8_t>(k % SuitCount), static_cast<std::uint8_t>(k / SuitCount + 1)});
    EXPECT_THROW(Hint(high), std::invalid_argument);
}

// --- an empty hour --------------------------------------------------------------------

// No hour is empty in a dealt game, each starting with its card, which never
// moves; a position laid out by hand may have one. The table takes any card
// there, as on an empty pile, and the solver plays by the table's rules.
TEST(Solver, AnEmptyHourTakesAnyCardAsOnTheTable)
{
    // Twelve o'clock is empty and every other hour shows its rank. The Jack of
    // spades covers the Queen; no card moves but to twelve o'clock, and one
    // that is neither the Queen nor her Jack leaves it short for good. The
    // Jack goes there, and the Queen onto it.
    const TLayout jackThenQueen{{"AC", "2D", "3H", "4S", "5C", "6D", "7H", "8S", "9C", "TD", "JH", nullptr},
                                {{"QS", "JS"}, {"KC"}, {"KD"}, {"KH"}, {"KS"}, {"3C"}, {"5D"}, {"9D"}}};
    {
        TFreshTable t;
        ASSERT_NO_FATAL_FAILURE(Lay(t, jackThenQueen));
        EXPECT_TRUE(t.Table.CanPut(DialPile(12), t.Slot(Id("JS"))));
        const TPosition position = PositionOf(t.Table, t.Deck);
        const TSolution solution = Solve(position);
        ASSERT_EQ(solution.Verdict, TVerdict::Won);
        EXPECT_EQ(solution.Line, (std::vector<TMove>{{1, 20}, {1, 20}}));
        EXPECT_EQ(Hint(position).Move, (TMove{1, 20}));
        ASSERT_NO_FATAL_FAILURE(PlayLine(t, solution.Line));
        EXPECT_TRUE(DialComplete(t));
    }

    struct TCase {
        const char* Name;
        TLayout Layout;
        TVerdict Verdict;
    };
    const std::vector<TCase> cases = {
        {"the Jack to the empty hour, then the Queen onto it", jackThenQueen, TVerdict::Won},
        // Twelve o'clock takes the Jack, but no Queen is left to follow it.
        {"an empty hour with no card of its rank left",
         {jackThenQueen.DialTops, {{"KC", "JS"}, {"5D"}}},
         TVerdict::Lost},
        // Five and six o'clock are empty. A 5 and a 6 of any suit fill them:
        // the 5 of clubs or of spades to five, the 6 of clubs to six; the 6
        // onto the 5 of clubs at five would spoil five for good, and so would
        // the 5 of spades onto its 4 at four.
        {"two empty hours and more than one way to fill them",
         {{"AC", "2D", "3H", "4S", nullptr, nullptr, "7H", "8S", "9C", "TD", "JH", "QS"},
          {{"6C", "5C"}, {"5S"}, {"KD"}}},
         TVerdict::Won},
        // As above without a 6: five o'clock can be filled, six never.
        {"two empty hours, one card short",
         {{"AC", "2D", "3H", "4S", nullptr, nullptr, "7H", "8S", "9C", "TD", "JH", "QS"}, {{"5C"}, {"KD"}}},
         TVerdict::Lost},
        // Six o'clock wants the 5 and the 6 of clubs, seven o'clock (empty)
        // the 7 below them. The 6 can leave the 5 for seven o'clock at once,
        // which loses, or for the pile the 9 of diamonds leaves empty when it
        // goes onto the 10 of spades. Both ways reach a table with the same
        // piles and the 5 and the 6 on the dial, the lost one first; only the
        // tops of the hours tell it from the one that wins, which a search
        // that knew positions by their piles alone would take as seen.
        {"the same piles, the same cards on the dial, different hours",
         {{"AS", "2D", "3H", "4S", "5H", "4C", nullptr, "8S", "9C", "TD", "JH", "QS"},
          {{"7C", "5C", "6C"}, {"9D"}, {"TS"}, {"6D"}, {"KH"}, {"KC"}, {"KD"}, {"2H"}}},
         TVerdict::Won},
        {"every hour empty, and one card for each",
         {{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
          {{"AC", "2D", "3H"}, {"4S", "5C", "6D"}, {"7H", "8S", "9C"}, {"TD", "JH", "QS"}}},
         TVerdict::Won},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TFreshTable<TQuietView> t;
        ASSERT_NO_FATAL_FAILURE(Lay(t, c.Layout));
        EXPECT_EQ(Solve(PositionOf(t.Table, t.Deck)).Verdict, c.Verdict);
        int won = 0;
        int lost = 0;
        ASSERT_NO_FATAL_FAILURE(ProveVerdict(t, won, lost));
    }
}

// Small positions laid out at random, with one or two empty hours: an empty
// hour has a card of its rank on the tableau most of the time; any other hour
// shows its rank, or lacks the next card of its suit, which lies on the
// tableau; two cards more, and all of them dealt at random. A card may be
// wanted twice (the 6 of clubs after the 5 of clubs at five o'clock, and the
// only 6 for an empty six o'clock), or lie under one that has nowhere to go.
// Each verdict is proved as above; the plain search remembers the top of
// every hour, so a card gone to one hour or another is told apart.
TEST(Solver, AgreesWithAPlainSearchWhereHoursAreEmpty)
{
    TRandom random;
    const auto below = [&](int n) { return static_cast<int>(random.RandomBelow(static_cast<std::uint32_t>(n))); };
    int won = 0;
    int lost = 0;
    int emptyHours = 0;
    int proved = 0;
    for (int n = 1; n <= 500; ++n) {
        SCOPED_TRACE("position " + std::to_string(n));
        TFreshTable<TQuietView> t;
        std::array<bool, SlotCount> used{};
        // A free card of this rank, the suits tried from a random one; -1 if
        // none is free.
        const auto take = [&](int rank) {
            for (int k = 0, first = below(SuitCount); k < SuitCount; ++k) {
                const int s = t.Deck.SlotOf((first + k) % SuitCount, rank);
                if (!used[s]) {
                    used[s] = true;
                    return s;
                }
            }
            return -1;
        };
        int empties = 0;
        // One hour empty, or two.
        std::array<bool, Hours + 1> empty{};
        for (int e = below(2); e >= 0; --e)
            empty[1 + below(Hours)] = true;
        std::vector<int> loose;
        for (int hour = 1; hour <= Hours; ++hour) {
            if (empty[hour]) {
                ++empties;
                if (below(3) != 0)
                    if (const int s = take(hour); s >= 0)
                        loose.push_back(s);
                continue;
            }
            const bool shortOfOne = below(5) == 0;
            const int top = take(shortOfOne ? PreviousRank(hour) : hour);
            if (top < 0) {
                ++empties;
                continue;
            }
            t.Table.PutCard(DialPile(hour), top);
            if (shortOfOne) {
                const int next = t.Deck.SlotOf(t.Deck.Suit(top), hour);
                if (!used[next]) {
                    used[next] = true;
                    loose.push_back(next);
                }
            }
        }
        for (int extra = 0; extra < 2; ++extra)
            if (const int s = take(1 + below(RankCount)); s >= 0)
                loose.push_back(s);
        // The plain search tells every pile apart: past four cards on the
        // tableau it would take too long to prove a loss.
        if (loose.size() > 4)
            continue;
        ++proved;
        emptyHours += empties;
        while (!loose.empty()) {
            const auto i = static_cast<std::size_t>(below(static_cast<int>(loose.size())));
            t.Table.PutCard(1 + below(TableauPiles), loose[i]);
            loose.erase(loose.begin() + static_cast<std::ptrdiff_t>(i));
        }
        ASSERT_NO_FATAL_FAILURE(ProveVerdict(t, won, lost));
    }
    // Both answers, and empty hours, come up often enough to mean something.
    EXPECT_GT(proved, 150);
    EXPECT_GT(emptyHours, 200);
    EXPECT_GT(won, 50);
    EXPECT_GT(lost, 50);
}
