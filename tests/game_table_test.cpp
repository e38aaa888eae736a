// The table without a screen: records and piles, geometry, the deal, the rules,
// the end of a game, auto-play with its slide, and the mouse on a card. The
// screen is a recording fake; the deck is the real one.
#include "Deck.h"
#include "RandomBelow.h"
#include "RunError.h"
#include "Table.h"
#include "card_names.h"
#include "designed_table.h"
#include "game_fake_view.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace rules;
using namespace card_names;
using designed::SortedDealWin;

namespace
{

// The text of the range error raised by f, or nothing when f raised none.
std::optional<std::string> RangeErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ERangeError& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

// The end messages, word for word as the player reads them: framed by three
// carriage returns and three ideographic spaces on each side.
const std::string Congratulation = "\r\r\r　　　おめでとう　　　\r\r\r";
const std::string Condolence = "\r\r\r　　　残念でした　　　\r\r\r";

constexpr TRect DesignedTable{0, 0, designed::TableWidth, designed::TableHeight};
constexpr TRect Anywhere{-100000, -100000, 200000, 200000};

// Where the k-th card of pile p lies on the designed table.
TPoint Spot(int p, int k)
{
    const designed::TSpot spot = designed::Spot(p, k);
    return {spot.X, spot.Y};
}

// A table with its screen and a sorted deck, anchors laid out, nothing dealt;
// the deck is a TDeck or one that records what it redraws.
template <typename TTheDeck = TDeck> struct TTableOn {
    TFakeView View;
    TTheDeck Deck;
    TTable Table{View};

    TTableOn()
    {
        Deck.ResetIdentities();
        Table.SetTrump(&Deck);
        Table.InitLayout();
    }

    int Slot(const std::string& name) const { return SlotOf(Deck, name); }
    std::string Name(int slot) const { return NameIn(Deck, slot); }

    // Puts the named cards on pile p, bottom first, as a test's starting layout.
    void Lay(int p, std::initializer_list<const char*> names)
    {
        for (const char* n : names)
            Table.PutCard(p, Slot(n));
    }
    std::vector<std::string> PileNames(int p) const
    {
        std::vector<std::string> names;
        for (int k = 1; k <= Table.PileCount(p); ++k)
            names.push_back(Name(Table.PileCards(p, k)));
        return names;
    }
    std::vector<std::string> Names(const std::vector<int>& slots) const
    {
        std::vector<std::string> names;
        for (int s : slots)
            names.push_back(Name(s));
        return names;
    }

    // The pointer moves to (px, py) on the table while card s is pressed; the
    // window reports it relative to the card.
    void PointerTo(int s, int px, int py, TRect within = DesignedTable)
    {
        const TPoint at = Table.CardPos(s);
        Table.CardMouseMove(s, px - at.x, py - at.y, within);
    }
    // Press at the card's middle, drag until its corner is at (left, top), release.
    void DragTo(int s, int left, int top, TRect within = DesignedTable)
    {
        Ran(Table, Table.CardMouseDown(s, false, 36, 48));
        // Grabbed at (36, 48), the card's corner follows the pointer exactly.
        PointerTo(s, left, top, within);
        Ran(Table, Table.CardMouseUp(s));
    }
    // Card s, the top of its pile, taken into the hand and moved until its
    // corner stands at (left, top), wherever that is.
    void HoldAt(int s, TPoint at)
    {
        if (!Table.Dragging())
            Ran(Table, Table.CardMouseDown(s, false, 36, 48));
        ASSERT_TRUE(Table.Dragging());
        PointerTo(s, at.x, at.y, Anywhere);
        ASSERT_EQ(Table.CardPos(s), at);
    }
    void DoubleClick(int s)
    {
        Ran(Table, Table.CardMouseDown(s, false, 30, 40));
        Ran(Table, Table.CardMouseUp(s));
        Ran(Table, Table.CardMouseDown(s, true, 30, 40));
        Ran(Table, Table.CardMouseUp(s));
    }
    // Plays a card to pile p the way the player does: a double-click for the
    // dial, a drag onto the pile's anchor for the tableau.
    void Play(const std::string& card, int p)
    {
        const int s = Slot(card);
        ASSERT_TRUE(Table.IsTopCard(s)) << card;
        if (p > TableauPiles)
            DoubleClick(s);
        else
            DragTo(s, Table.PilePos(p).x, Table.PilePos(p).y);
        ASSERT_EQ(Table.CardPlace(s).Pile, p) << card << " should have gone to pile " << p;
        ASSERT_FALSE(Table.Dragging());
    }
};
using TFreshTable = TTableOn<>;

class TableTest : public ::testing::Test, protected TFreshTable
{
};

// Index just past the last move onto the tableau: every move after it goes to
// the dial, so auto-play alone can finish the game from there.
std::size_t AfterLastTableauMove()
{
    std::size_t end = 0;
    for (std::size_t i = 0; i < SortedDealWin.size(); ++i)
        if (SortedDealWin[i].second <= TableauPiles)
            end = i + 1;
    return end;
}

} // namespace

// --- records and piles -----------------------------------------------------------

TEST_F(TableTest, PutCardFansTableauCardsAndStacksDialCards)
{
    Lay(1, {"KS", "QH", "JC"});
    Lay(9, {"TD", "JD"});

    EXPECT_EQ(View.Pos[Slot("KS")], (TPoint{626, 40}));
    EXPECT_EQ(View.Pos[Slot("QH")], (TPoint{626, 60}));
    EXPECT_EQ(View.Pos[Slot("JC")], (TPoint{626, 80}));
    EXPECT_EQ(View.Pos[Slot("TD")], (TPoint{385, 63}));
    EXPECT_EQ(View.Pos[Slot("JD")], (TPoint{385, 63}));

    EXPECT_EQ(Table.PileCount(1), 3);
    EXPECT_EQ(Table.PileCount(9), 2);
    EXPECT_EQ(PileNames(1), (std::vector<std::string>{"KS", "QH", "JC"}));
    EXPECT_EQ(Table.CardPlace(Slot("JC")), (TPlace{1, 3}));
    EXPECT_EQ(Table.CardPlace(Slot("JD")), (TPlace{9, 2}));
    EXPECT_TRUE(View.Visible[Slot("JD")]);
    EXPECT_GT(View.Height(Slot("JC")), View.Height(Slot("QH"))) << "later cards lie over earlier ones";
}

TEST_F(TableTest, PutCardMovesThenRaisesThenShows)
{
    const int s = Slot("5H");
    Table.PutCard(6, s);
    const std::vector<TViewCall> expected = {
        {TViewOp::Move, s, 710, 330, {}}, {TViewOp::Front, s, 0, 0, {}}, {TViewOp::Show, s, 0, 0, {}}};
    EXPECT_EQ(View.Calls, expected);
}

TEST_F(TableTest, KingToppedPileTakesTheRunDownToTheAceAndNoMore)
{
    Lay(5, {"2C", "3C", "4C", "5C", "KS"});
    for (int rank = 12; rank >= 1; --rank) {
        const int s = Deck.SlotOf(rank % 2 == 0 ? 2 : 1, rank); // hearts and diamonds alternating
        ASSERT_TRUE(Table.CanPut(5, s)) << rank;
        Table.PutCard(5, s);
    }
    ASSERT_EQ(Table.PileCount(5), 17);
    const int ace = Table.PileCards(5, 17);
    EXPECT_EQ(Name(ace), "AD");
    EXPECT_EQ(View.Pos[ace], (TPoint{626, 330 + 320}));

    View.Calls.clear();
    const int extra = Slot("6S");
    EXPECT_EQ(RangeErrorOf([&] { Table.PutCard(5, extra); }), "範囲チェックエラー.");
    EXPECT_EQ(Table.PileCount(5), 17);
    EXPECT_EQ(Table.PileCards(5, 17), ace);
    EXPECT_EQ(Table.CardPlace(extra), (TPlace{0, 0}));
    EXPECT_TRUE(View.Calls.empty());
}

TEST_F(TableTest, TakeCardOnlyLowersTheCount)
{
    Lay(2, {"9C", "8D"});
    View.Calls.clear();

    Table.TakeCard(2);
    EXPECT_EQ(Table.PileCount(2), 1);
    EXPECT_EQ(Table.PileCards(2, 2), Slot("8D")) << "the pile's record is left as it was";
    EXPECT_EQ(Table.CardPlace(Slot("8D")), (TPlace{2, 2})) << "the card still names where it came from";
    EXPECT_EQ(View.Pos[Slot("8D")], (TPoint{710, 60}));
    EXPECT_TRUE(View.Calls.empty()) << "the card is neither moved nor hidden";
    EXPECT_FALSE(Table.IsTopCard(Slot("8D")));
    EXPECT_TRUE(Table.IsTopCard(Slot("9C")));

    Table.TakeCard(2);
    EXPECT_EQ(Table.PileCount(2), 0);
    EXPECT_EQ(RangeErrorOf([&] { Table.TakeCard(2); }), "範囲チェックエラー.");
    EXPECT_EQ(Table.PileCount(2), 0);
    EXPECT_TRUE(RangeErrorOf([&] { Table.TakeCard(7); })) << "a pile never put on is empty too";
}

TEST_F(TableTest, TakeThenPutOfTheSameCardRestoresRecordsAndPlace)
{
    Table.Deal();
    std::vector<TPlace> places;
    for (int s = 0; s < 52; ++s)
        places.push_back(Table.CardPlace(s));
    std::vector<std::vector<std::string>> piles;
    for (int p = 1; p <= PileTotal; ++p)
        piles.push_back(PileNames(p));

    const int s = Slot("9H");
    Table.TakeCard(3);
    Table.PutCard(3, s);

    for (int t = 0; t < 52; ++t)
        EXPECT_EQ(Table.CardPlace(t), places[t]) << t;
    for (int p = 1; p <= PileTotal; ++p)
        EXPECT_EQ(PileNames(p), piles[p - 1]) << p;
    EXPECT_EQ(View.Pos[s], (TPoint{794, 120}));
    EXPECT_EQ(View.Height(s), 51) << "in front of every other card";
}

TEST_F(TableTest, IndicesOutsideTheirBoundsRaiseTheRangeError)
{
    Table.Deal();
    View.Calls.clear();
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"PutCard pile 0", [&] { Table.PutCard(0, 0); }},
        {"PutCard pile 21", [&] { Table.PutCard(21, 0); }},
        {"PutCard slot -1", [&] { Table.PutCard(1, -1); }},
        {"PutCard slot 52", [&] { Table.PutCard(1, 52); }},
        {"TakeCard pile 0", [&] { Table.TakeCard(0); }},
        {"TakeCard pile 21", [&] { Table.TakeCard(21); }},
        {"CardPlace slot 52", [&] { Table.CardPlace(52); }},
        {"CardPlace slot -1", [&] { Table.CardPlace(-1); }},
        {"PileCount pile 0", [&] { Table.PileCount(0); }},
        {"PileCount pile 21", [&] { Table.PileCount(21); }},
        {"PileCards pile 0", [&] { Table.PileCards(0, 1); }},
        {"PileCards position 18", [&] { Table.PileCards(1, 18); }},
        {"PileCards position -1", [&] { Table.PileCards(1, -1); }},
        {"PilePos pile 0", [&] { Table.PilePos(0); }},
        {"PilePos pile 21", [&] { Table.PilePos(21); }},
        {"IsTopCard slot 52", [&] { Table.IsTopCard(52); }},
        {"CanPut pile 21", [&] { Table.CanPut(21, 0); }},
        {"CanPut slot 52", [&] { Table.CanPut(1, 52); }},
        {"ClockPile slot 52", [&] { Table.ClockPile(52); }},
        {"DropCard pile 0", [&] { Table.DropCard(0, 39); }},
        {"SlideCard pile 21", [&] { Table.SlideCard(21, 0); }},
        {"SlideCard slot 52", [&] { Table.SlideCard(1, 52); }},
        {"DropPile slot 52", [&] { Table.DropPile(52); }},
    };
    for (const auto& [what, f] : cases)
        EXPECT_EQ(RangeErrorOf(f), "範囲チェックエラー.") << what;
    EXPECT_TRUE(View.Calls.empty());
    EXPECT_EQ(Table.PileCards(1, 0), 0) << "position 0 is within bounds, though never used";
}

TEST_F(TableTest, OnlyTheTopOfATableauPileIsATopCard)
{
    Table.Deal();
    for (int s = 0; s < 52; ++s) {
        // Tops are slots 32..39; 0..31 are covered; 40..51 lie on the dial.
        EXPECT_EQ(Table.IsTopCard(s), s >= 32 && s <= 39) << s;
    }
    Table.TakeCard(4); // slot 35 in the hand uncovers slot 27
    EXPECT_FALSE(Table.IsTopCard(35));
    EXPECT_TRUE(Table.IsTopCard(27));
}

// --- geometry --------------------------------------------------------------------

TEST_F(TableTest, AnchorsMatchTheDesignedTable)
{
    for (int p = 1; p <= PileTotal; ++p)
        EXPECT_EQ(Table.PilePos(p), Spot(p, 1)) << "pile " << p;
}

TEST_F(TableTest, DialIsSymmetricAboutItsCentre)
{
    // Hour h mirrors hour 12 - h across x = 260 and hour 6 - h across y = 280
    // (anchors are the cards' top-left corners, so the mirror of x is 520 - x).
    auto hour = [&](int h) { return Table.PilePos((h + 11) % 12 + 9); };
    for (int h = 1; h <= 12; ++h) {
        EXPECT_EQ(hour(h).x + hour((12 - h + 12) % 12).x, 520) << "hour " << h;
        EXPECT_EQ(hour(h).y, hour((12 - h + 12) % 12).y) << "hour " << h;
        EXPECT_EQ(hour(h).y + hour((6 - h + 12) % 12).y, 560) << "hour " << h;
        EXPECT_EQ(hour(h).x, hour((6 - h + 12) % 12).x) << "hour " << h;
    }
}

// --- the deal --------------------------------------------------------------------

TEST_F(TableTest, DealFromSortedDeckMatchesTheKnownLayout)
{
    Table.Deal();
    for (int p = 1; p <= PileTotal; ++p) {
        const std::vector<designed::TDealt>& pile = designed::FirstDeal[p];
        ASSERT_EQ(Table.PileCount(p), static_cast<int>(pile.size())) << "pile " << p;
        for (int k = 1; k <= Table.PileCount(p); ++k) {
            SCOPED_TRACE(testing::Message() << "pile " << p << " position " << k);
            const int s = Table.PileCards(p, k);
            EXPECT_EQ(Name(s), pile[k - 1].Name);
            EXPECT_EQ(s, pile[k - 1].Slot);
            EXPECT_EQ(Table.CardPlace(s), (TPlace{static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(k)}));
            EXPECT_EQ(View.Pos[s], Spot(p, k));
            EXPECT_TRUE(View.Visible[s]);
        }
    }
}

// Remembers each redraw with the identity the slot carries at that moment.
class TRecordingDeck : public TDeck
{
public:
    std::vector<std::pair<int, std::string>> Redrawn;

protected:
    void FaceChanged(int slot) override { Redrawn.emplace_back(slot, NameIn(*this, slot)); }
};

TEST(TableDeal, FirstExchangeSwapsSlots51And9)
{
    TTableOn<TRecordingDeck> fresh;
    auto& [view, deck, table] = fresh;
    deck.Redrawn.clear();

    table.Deal();
    ASSERT_GE(deck.Redrawn.size(), 2u);
    EXPECT_EQ(deck.Redrawn[0], (std::pair<int, std::string>{51, "TC"}));
    EXPECT_EQ(deck.Redrawn[1], (std::pair<int, std::string>{9, "KS"}));
    EXPECT_EQ(deck.Redrawn.size(), 24u) << "twelve exchanges, two faces each";
}

TEST(TableDeal, DealingAgainWithoutAShuffleReplaysTheGame)
{
    for (int shuffles : {0, 1, 3}) {
        TTableOn<TRecordingDeck> fresh;
        auto& [view, deck, table] = fresh;
        TRandom random;
        for (int i = 0; i < shuffles; ++i)
            deck.Shuffle(random);

        table.Deal();
        std::vector<TPlace> places;
        std::vector<TIdentity> faces;
        for (int s = 0; s < 52; ++s) {
            places.push_back(table.CardPlace(s));
            faces.push_back(deck.Identity(s));
        }
        table.ToggleAutoMode(); // play a little before dealing again
        table.ToggleAutoMode();
        deck.Redrawn.clear();

        table.Deal();
        for (int s = 0; s < 52; ++s) {
            EXPECT_EQ(table.CardPlace(s), places[s]) << "shuffles " << shuffles << " slot " << s;
            EXPECT_EQ(deck.Identity(s), faces[s]) << "shuffles " << shuffles << " slot " << s;
        }
        for (int p = 1; p <= PileTotal; ++p)
            EXPECT_EQ(table.PileCount(p), p <= 8 ? 5 : 1);
        ASSERT_EQ(deck.Redrawn.size(), 24u);
        for (std::size_t i = 0; i < 24; i += 2)
            EXPECT_EQ(deck.Redrawn[i].first, deck.Redrawn[i + 1].first) << "each starting card exchanged with itself";
    }
}

TEST_F(TableTest, StartGameDealsAndRunsTheClockWithAutoPlayOff)
{
    Table.ToggleAutoMode();
    ASSERT_TRUE(Table.AutoMode());
    Table.DealAndPlay();
    EXPECT_TRUE(Table.Playing());
    EXPECT_FALSE(Table.AutoMode());
    EXPECT_EQ(PileNames(9), std::vector<std::string>{"TC"});
    EXPECT_EQ(Table.PileCount(1), 5);
}

TEST(TableDeal, DealWithoutADeckIsRefused)
{
    TFakeView view;
    TTable table(view);
    table.InitLayout();
    EXPECT_THROW(table.Deal(), std::logic_error);
    EXPECT_TRUE(view.Calls.empty());
}

// --- the rules -------------------------------------------------------------------

TEST_F(TableTest, CanPutFollowsTheRules)
{
    Lay(1, {"TH"});
    Lay(2, {"AC"});
    Lay(9, {"KH"});
    Lay(10, {"2D"});
    Lay(11, {"2H"});
    struct TCase {
        int Pile;
        const char* Card;
        bool Fits;
        const char* Why;
    };
    const std::vector<TCase> cases = {
        {3, "KS", true, "an empty tableau pile takes anything"},
        {3, "AD", true, "an empty tableau pile takes anything"},
        {12, "7C", true, "an empty dial pile takes anything"},
        {1, "9S", true, "one rank lower, other suit"},
        {1, "9H", true, "one rank lower, same suit"},
        {1, "9D", true, "one rank lower, other suit"},
        {1, "8S", false, "two ranks lower"},
        {1, "JS", false, "one rank higher"},
        {1, "TS", false, "same rank"},
        {9, "AH", true, "on the dial the Ace follows the King"},
        {9, "AS", false, "on the dial the suit must match"},
        {9, "QH", false, "on the dial the rank goes up"},
        {10, "3H", false, "the 3 of hearts does not go on the 2 of diamonds"},
        {10, "3D", true, "same suit, one rank higher"},
        {11, "3H", true, "same suit, one rank higher"},
        {11, "4H", false, "two ranks higher"},
        {11, "AH", false, "one rank lower"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Table.CanPut(c.Pile, Slot(c.Card)), c.Fits) << c.Card << " on pile " << c.Pile << ": " << c.Why;

    for (int s = 0; s < 52; ++s)
        EXPECT_FALSE(Table.CanPut(2, s)) << "nothing goes on an Ace in the tableau: " << Name(s);
}

TEST_F(TableTest, ClockPileIsTheHourOfTheCardBelowInItsSuit)
{
    Table.Deal();
    const std::vector<std::pair<const char*, int>> cases = {
        {"9H", 19}, // the 8 of hearts starts eleven o'clock
        {"AS", 12}, // the Ace follows the King of spades at four o'clock
        {"KH", 11}, // after the Queen of hearts at three o'clock
        {"4D", 14}, // covered in the tableau, but its hour is known all the same
        {"7H", 1},  // the 6 of hearts is still in the tableau: its own pile
        {"3S", 2},  // the 2 of spades lies under it on the same pile
    };
    for (const auto& [card, pile] : cases)
        EXPECT_EQ(Table.ClockPile(Slot(card)), pile) << card;

    // Once the predecessor reaches the dial, so does the card's hour.
    Table.TakeCard(8);
    Table.PutCard(15, Slot("6H")); // not a legal move: this only places the 6 of hearts on the dial
    EXPECT_EQ(Table.ClockPile(Slot("7H")), 15);
}

TEST_F(TableTest, DropPutsTheCardWhereItFitsElseBackWhereItCameFrom)
{
    struct TCase {
        const char* Card;
        int DropOn;
        TPlace Lands;
    };
    const std::vector<TCase> cases = {
        {"9H", 19, {19, 2}}, // fits on the 8 of hearts
        {"9H", 4, {4, 6}},   // fits on the 10 of hearts
        {"7H", 19, {1, 5}},  // not on the 8 of hearts: back on pile 1
        {"3S", 1, {2, 5}},   // not on the 7 of hearts: back on pile 2
        {"JS", 3, {6, 5}},   // not on the 9 of hearts
        {"AS", 9, {8, 5}},   // not on the 10 of clubs
    };
    for (const TCase& c : cases) {
        TFreshTable fresh;
        auto& [view, deck, table] = fresh;
        table.Deal();
        const int s = fresh.Slot(c.Card);
        const int from = table.CardPlace(s).Pile;

        table.TakeCard(from);
        table.DropCard(c.DropOn, s);
        EXPECT_EQ(table.CardPlace(s), c.Lands) << c.Card << " dropped on " << c.DropOn;
        EXPECT_EQ(table.PileCount(from), c.Lands.Pile == from ? 5 : 4) << c.Card;
        EXPECT_EQ(view.Pos[s], Spot(c.Lands.Pile, c.Lands.Pos)) << c.Card;
        EXPECT_EQ(view.Height(s), 51) << c.Card;
    }
}

TEST_F(TableTest, DropOnItsOwnPileIsAMoveOnlyWhenItWouldBeLegal)
{
    // Either way the card lands where it was; a legal drop is a move, and with
    // auto-play on a move starts a sweep. The sweep has something to do: the
    // Ace of spades reaches the dial behind auto-play's back, so the 2 fits.
    struct TCase {
        std::vector<const char*> Pile;
        bool Legal;
    };
    const std::vector<TCase> cases = {
        {{"TS", "9H"}, true},  // on a card one rank higher
        {{"5C"}, true},        // the pile's only card
        {{"3D", "9C"}, false}, // dealt on an unrelated card
        {{"9D", "9C"}, false}, // same rank
    };
    for (const TCase& c : cases) {
        TFreshTable fresh;
        auto& [view, deck, table] = fresh;
        auto slot = [&](const char* n) { return fresh.Slot(n); };
        for (const char* n : c.Pile)
            table.PutCard(3, slot(n));
        table.PutCard(4, slot("2S"));
        table.ToggleAutoMode();
        ASSERT_TRUE(table.AutoMode());
        ASSERT_TRUE(view.SlidSlots().empty());
        table.PutCard(12, slot("AS"));

        const int s = table.PileCards(3, table.PileCount(3));
        const TPlace was = table.CardPlace(s);
        const TPoint at = view.Pos[s];
        table.TakeCard(3);
        table.DropCard(3, s);

        EXPECT_EQ(table.CardPlace(s), was) << c.Pile.front();
        EXPECT_EQ(view.Pos[s], at);
        EXPECT_EQ(view.SlidSlots(), c.Legal ? std::vector<int>{slot("2S")} : std::vector<int>{})
            << "auto-play follows a legal drop only";
    }
}

// --- the end of a game -----------------------------------------------------------

TEST_F(TableTest, CompleteDialIsAWinReportedAfterMarkingTheClock)
{
    // Every hour shows its rank; the suits and what lies below do not matter,
    // nor do cards still in the tableau: only the dial's tops are read.
    for (int p = 9; p <= 20; ++p) {
        Table.PutCard(p, Deck.SlotOf(3, p == 9 ? 13 : p - 9)); // a spade below
        Table.PutCard(p, Deck.SlotOf(p % 3, p - 8));
    }
    Lay(1, {"KD"});
    View.Calls.clear();

    if (Table.DialComplete()) // the win test, as a command runs it

        Table.GameOver(true);
    const std::vector<TViewCall> expected = {{TViewOp::MarkWin, -1, 0, 0, {}},
                                             {TViewOp::Message, -1, 0, 0, Congratulation}};
    EXPECT_EQ(View.Calls, expected);
}

TEST_F(TableTest, DialOneHourShortIsNoWin)
{
    for (int wrong = 9; wrong <= 20; ++wrong) {
        TFreshTable fresh;
        auto& [view, deck, table] = fresh;
        for (int p = 9; p <= 20; ++p) {
            const int rank = p == wrong ? NextRank(p - 8) : p - 8; // one rank too high there
            table.PutCard(p, deck.SlotOf(p % 4, rank));
        }
        view.Calls.clear();
        EXPECT_FALSE(table.DialComplete()) << "hour " << wrong - 8 << " is wrong";
        if (table.DialComplete()) // the win test, as a command runs it
            table.GameOver(true);
        EXPECT_TRUE(view.Calls.empty()) << "hour " << wrong - 8 << " is wrong";
    }

    // A dial with an empty hour is no win either, and reading it is harmless.
    if (Table.DialComplete()) // the win test, as a command runs it
        Table.GameOver(true);
    for (int p = 9; p <= 19; ++p)
        Table.PutCard(p, Deck.SlotOf(0, p - 8));
    if (Table.DialComplete()) // the win test, as a command runs it
        Table.GameOver(true);
    EXPECT_TRUE(View.Messages.empty());
}

TEST_F(TableTest, GameEndsOnlyOnceTheMessageIsClosed)
{
    for (bool win : {true, false}) {
        Table.DealAndPlay();
        View.Calls.clear();
        std::vector<bool> playingDuring;
        View.OnCall = [&](const TViewCall&) { playingDuring.push_back(Table.Playing()); };

        Table.GameOver(win);
        View.OnCall = nullptr;
        std::vector<TViewCall> expected;
        if (win)
            expected.push_back({TViewOp::MarkWin, -1, 0, 0, {}});
        expected.push_back({TViewOp::Message, -1, 0, 0, win ? Congratulation : Condolence});
        EXPECT_EQ(View.Calls, expected) << win;
        EXPECT_EQ(playingDuring, std::vector<bool>(expected.size(), true)) << "the clock runs while the box is open";
        EXPECT_FALSE(Table.Playing());
    }
}

// --- auto-play -------------------------------------------------------------------

TEST_F(TableTest, SweepFromTheSortedDealMovesTheKnownCards)
{
    Table.Deal();
    View.Calls.clear();
    Table.AutoMove();

    // Worked out by hand, pass by pass over piles 1 to 8.
    const std::vector<std::string> slid = {
        "9H", "TH", "JH", "KH", "AS", // first pass
        "AH", "2H", "3H", "5H", "6H", // second: cards the first pass uncovered
        "7H", "8D",                   // third
        "QD",                         // fourth
        "4D",                         // fifth; the sixth pass moves nothing
    };
    EXPECT_EQ(Names(View.SlidSlots()), slid);

    using TNames = std::vector<std::string>;
    const std::vector<TNames> piles = {
        {"AC", "9C"},
        {"2S", "TS", "5D", "KD", "3S"},
        {"3C", "JC", "6D"},
        {"4C", "QC", "4S"},
        {"5C", "KC"},
        {"6S", "AD", "9D", "7S", "JS"},
        {"7C", "2D", "TD"},
        {"8C", "8S", "QS"},
        {"TC"},
        {"JD", "QD"},
        {"QH", "KH", "AH", "2H", "3H"},
        {"KS", "AS"},
        {"2C"},
        {"3D", "4D"},
        {"4H", "5H", "6H", "7H"},
        {"5S"},
        {"6C"},
        {"7D", "8D"},
        {"8H", "9H", "TH", "JH"},
        {"9S"},
    };
    for (int p = 1; p <= PileTotal; ++p)
        EXPECT_EQ(PileNames(p), piles[p - 1]) << "pile " << p;

    View.Calls.clear();
    Table.AutoMove();
    EXPECT_TRUE(View.Calls.empty()) << "a second sweep finds nothing more";
}

TEST_F(TableTest, SweepTakesACardItCouldNotTakeEarlierInAPass)
{
    // Pile 1's 3 of spades waits for the 2 of spades, which pile 2 gives the
    // dial only after pile 1 was looked at.
    Lay(12, {"AS"});
    Lay(1, {"3S"});
    Lay(2, {"9C", "2S"});
    Table.AutoMove();
    EXPECT_EQ(Names(View.SlidSlots()), (std::vector<std::string>{"2S", "3S"}));
    EXPECT_EQ(PileNames(12), (std::vector<std::string>{"AS", "2S", "3S"}));
    EXPECT_EQ(Table.PileCount(1), 0);
    EXPECT_EQ(PileNames(2), std::vector<std::string>{"9C"});
}

TEST_F(TableTest, SweepWithNothingThatFitsTouchesNothing)
{
    // The 7 of hearts' predecessor is in the tableau (its hour is its own
    // pile); the Ace of clubs has no King on the dial; the 5 of spades' hour
    // has its 4 covered.
    Lay(1, {"7H"});
    Lay(2, {"6H"});
    Lay(3, {"AC"});
    Lay(4, {"5S"});
    Lay(16, {"4S", "6S"});
    View.Calls.clear();
    Table.AutoMove();
    EXPECT_TRUE(View.Calls.empty());
    EXPECT_EQ(Table.PileCount(1), 1);
    EXPECT_EQ(Table.PileCount(3), 1);
    EXPECT_EQ(Table.PileCount(4), 1);
}

TEST_F(TableTest, SweepSlidesEachCardThenPutsIt)
{
    Lay(12, {"AS"});
    Lay(1, {"9C", "2S"});
    const int s = Slot("2S");
    View.Calls.clear();
    std::vector<int> countDuringSlide;
    View.OnCall = [&](const TViewCall& c) {
        if (c.Op == TViewOp::Slide)
            countDuringSlide.push_back(Table.PileCount(1));
    };
    Table.AutoMove();

    // One slide from (626, 60) to pile 12's anchor (477, 405), then the put.
    const std::vector<TViewCall> expected = {{TViewOp::Slide, s, 626, 60, {}, 477, 405},
                                             {TViewOp::Move, s, 477, 405, {}},
                                             {TViewOp::Front, s, 0, 0, {}},
                                             {TViewOp::Show, s, 0, 0, {}}};
    EXPECT_EQ(View.Calls, expected);
    EXPECT_EQ(countDuringSlide, std::vector<int>{1}) << "the card is off its pile while it slides";
    EXPECT_EQ(Table.CardPlace(s), (TPlace{12, 2}));

    // The screen moves it a hundredth of the way a step, truncated toward zero.
    const std::vector<TPoint> steps = {
        {625, 63},  {624, 66},  {622, 70},  {621, 73},  {619, 77},  {618, 80},  {616, 84},  {615, 87},  {613, 91},
        {612, 94},  {610, 97},  {609, 101}, {607, 104}, {606, 108}, {604, 111}, {603, 115}, {601, 118}, {600, 122},
        {598, 125}, {597, 129}, {595, 132}, {594, 135}, {592, 139}, {591, 142}, {589, 146}, {588, 149}, {586, 153},
        {585, 156}, {583, 160}, {582, 163}, {580, 166}, {579, 170}, {577, 173}, {576, 177}, {574, 180}, {573, 184},
        {571, 187}, {570, 191}, {568, 194}, {567, 198}, {565, 201}, {564, 204}, {562, 208}, {561, 211}, {559, 215},
        {558, 218}, {556, 222}, {555, 225}, {553, 229}, {552, 232}, {551, 235}, {549, 239}, {548, 242}, {546, 246},
        {545, 249}, {543, 253}, {542, 256}, {540, 260}, {539, 263}, {537, 267}, {536, 270}, {534, 273}, {533, 277},
        {531, 280}, {530, 284}, {528, 287}, {527, 291}, {525, 294}, {524, 298}, {522, 301}, {521, 304}, {519, 308},
        {518, 311}, {516, 315}, {515, 318}, {513, 322}, {512, 325}, {510, 329}, {509, 332}, {507, 336}, {506, 339},
        {504, 342}, {503, 346}, {501, 349}, {500, 353}, {498, 356}, {497, 360}, {495, 363}, {494, 367}, {492, 370},
        {491, 373}, {489, 377}, {488, 380}, {486, 384}, {485, 387}, {483, 391}, {482, 394}, {480, 398}, {479, 401},
        {477, 405},
    };
    ASSERT_EQ(steps.size(), static_cast<std::size_t>(SlideSteps));
    for (int step = 1; step <= SlideSteps; ++step)
        EXPECT_EQ(SlideStep({626, 60}, {477, 405}, step), steps[step - 1]) << "step " << step;
}

// --- the slide -------------------------------------------------------------------

TEST_F(TableTest, SlideStepsTruncateTowardZero)
{
    // Pile 9's anchor is (385, 63).
    struct TCase {
        TPoint From;
        std::vector<std::pair<int, TPoint>> Steps; // step -> where the card stands
    };
    const std::vector<TCase> cases = {
        {{378, 63}, {{1, {378, 63}}, {14, {378, 63}}, {15, {379, 63}}, {99, {384, 63}}, {100, {385, 63}}}},
        {{392, 63}, {{1, {392, 63}}, {14, {392, 63}}, {15, {391, 63}}, {99, {386, 63}}, {100, {385, 63}}}},
        {{385, 0}, {{1, {385, 0}}, {2, {385, 1}}, {50, {385, 31}}, {100, {385, 63}}}},
        {{626, 200}, {{1, {624, 199}}, {50, {506, 132}}, {100, {385, 63}}}}, // -120.5 -> -120, -68.5 -> -68
    };
    const int s = Slot("7H");
    Lay(1, {"7H"});
    for (const TCase& c : cases) {
        for (const auto& [step, at] : c.Steps)
            EXPECT_EQ(SlideStep(c.From, {385, 63}, step), at)
                << "from " << c.From.x << "," << c.From.y << " step " << step;
        // The table asks for the slide from where the card stands.
        HoldAt(s, c.From);
        View.Calls.clear();
        Table.SlideCard(9, s);
        EXPECT_EQ(View.Calls, (std::vector<TViewCall>{{TViewOp::Slide, s, c.From.x, c.From.y, {}, 385, 63}}));
    }
}

// Drawing the card see-through on the way is the screen's part of a slide.
TEST_F(TableTest, SlideIsOneCallThatEndsOnTheAnchorWithoutRaisingTheCard)
{
    Table.Deal();
    const int s = Slot("JS"); // pile 6, at (710, 410)
    const int height = View.Height(s);
    std::vector<TPlace> places;
    for (int t = 0; t < 52; ++t)
        places.push_back(Table.CardPlace(t));
    View.Calls.clear();

    Table.SlideCard(20, s);
    EXPECT_EQ(View.Calls, (std::vector<TViewCall>{{TViewOp::Slide, s, 710, 410, {}, 260, 30}}));
    EXPECT_EQ(View.Pos[s], (TPoint{260, 30}));
    EXPECT_EQ(View.CountOf(TViewOp::Front), 0);
    EXPECT_EQ(View.CountOf(TViewOp::Show), 0);
    EXPECT_EQ(View.Height(s), height) << "it slides under cards put after it";
    for (int t = 0; t < 52; ++t)
        EXPECT_EQ(Table.CardPlace(t), places[t]) << "the slide changes no records";
    EXPECT_EQ(Table.PileCount(6), 5);
}

TEST_F(TableTest, SlideFromOutsideSixteenBitCoordinatesRaisesTheRangeError)
{
    const int s = Slot("7H");
    Lay(1, {"7H"});
    for (TPoint from : {TPoint{-1, 10}, TPoint{10, -1}, TPoint{65536, 0}, TPoint{0, 65536}}) {
        HoldAt(s, from);
        View.Calls.clear();
        EXPECT_EQ(RangeErrorOf([&] { Table.SlideCard(9, s); }), "範囲チェックエラー.") << from.x << "," << from.y;
        EXPECT_TRUE(View.Calls.empty());
    }
    HoldAt(s, {65535, 0});
    Table.SlideCard(9, s);
    EXPECT_EQ(View.Pos[s], (TPoint{385, 63}));
}

// --- the auto button -------------------------------------------------------------

TEST_F(TableTest, AutoButtonSweepsWhenSwitchedOnOnly)
{
    Table.Deal();
    View.Calls.clear();
    EXPECT_FALSE(Table.ToggleAutoMode().Won);
    EXPECT_TRUE(Table.AutoMode());
    EXPECT_EQ(View.SlidSlots().size(), 14u);
    EXPECT_TRUE(View.Messages.empty());

    View.Calls.clear();
    EXPECT_FALSE(Table.ToggleAutoMode().Won);
    EXPECT_FALSE(Table.AutoMode());
    EXPECT_TRUE(View.Calls.empty());
}

TEST_F(TableTest, AutoButtonThatCompletesTheDialDuringAGameWins)
{
    Table.DealAndPlay();
    for (std::size_t i = 0; i < AfterLastTableauMove(); ++i)
        ASSERT_NO_FATAL_FAILURE(Play(SortedDealWin[i].first, SortedDealWin[i].second));
    ASSERT_TRUE(View.Messages.empty());
    View.Calls.clear();

    EXPECT_TRUE(Ran(Table, Table.ToggleAutoMode()).Won);
    EXPECT_TRUE(Table.AutoMode());
    EXPECT_EQ(View.SlidSlots().size(), SortedDealWin.size() - AfterLastTableauMove());
    EXPECT_EQ(View.CountOf(TViewOp::MarkWin), 1);
    EXPECT_EQ(View.Messages, std::vector<std::string>{Congratulation});
    EXPECT_FALSE(Table.Playing());
}

TEST_F(TableTest, AutoButtonOutsideAGameReportsNothing)
{
    Table.Deal();
    for (std::size_t i = 0; i < AfterLastTableauMove(); ++i)
        ASSERT_NO_FATAL_FAILURE(Play(SortedDealWin[i].first, SortedDealWin[i].second));
    Table.ToggleAutoMode();
    for (int p = 9; p <= 20; ++p)
        EXPECT_EQ(Deck.Rank(Table.PileCards(p, Table.PileCount(p))), p - 8) << "the dial is complete";
    EXPECT_TRUE(View.Messages.empty());
    EXPECT_EQ(View.CountOf(TViewOp::MarkWin), 0);
}

// --- the mouse on a card ---------------------------------------------------------

TEST_F(TableTest, PressOnADialOrCoveredCardDoesNothing)
{
    Table.Deal();
    for (const char* card : {"TC", "9S", "AC", "QD", "2S"}) {
        const int s = Slot(card);
        View.Calls.clear();
        for (bool isDouble : {false, true}) {
            Table.CardMouseDown(s, isDouble, 10, 10);
            Table.CardMouseMove(s, 50, 50, DesignedTable);
            Table.CardMouseUp(s);
        }
        EXPECT_TRUE(View.Calls.empty()) << card;
        EXPECT_FALSE(Table.Dragging()) << card;
    }
    for (int p = 1; p <= 8; ++p)
        EXPECT_EQ(Table.PileCount(p), 5);
}

TEST_F(TableTest, ReleaseWithoutADragStillTestsForTheWin)
{
    for (int p = 9; p <= 20; ++p)
        Table.PutCard(p, Deck.SlotOf(p % 4, p - 8));
    View.Calls.clear();
    Ran(Table, Table.CardMouseUp(Deck.SlotOf(0, 12))); // a dial card: no drag ever began
    EXPECT_EQ(View.CountOf(TViewOp::MarkWin), 1);
    EXPECT_EQ(View.Messages, std::vector<std::string>{Congratulation});
}

TEST_F(TableTest, PressPicksUpTheTopCard)
{
    Table.Deal();
    const int s = Slot("7H");
    View.Calls.clear();
    Table.CardMouseDown(s, false, 10, 20);
    EXPECT_TRUE(Table.Dragging());
    EXPECT_EQ(Table.GrabX(), 10);
    EXPECT_EQ(Table.GrabY(), 20);
    EXPECT_EQ(Table.PileCount(1), 4);
    EXPECT_EQ(Table.CardPlace(s), (TPlace{1, 5}));
    EXPECT_EQ(View.Calls, (std::vector<TViewCall>{{TViewOp::Front, s, 0, 0, {}}}));
}

TEST_F(TableTest, DraggedCardRidesHalfACardFromWhereItWasGrabbed)
{
    Table.Deal();
    const int s = Slot("7H"); // at (626, 120)
    Table.CardMouseDown(s, false, 10, 20);

    PointerTo(s, 636, 140); // the pointer has not moved yet
    EXPECT_EQ(View.Pos[s], (TPoint{662, 168}));
    PointerTo(s, 500, 300);
    EXPECT_EQ(View.Pos[s], (TPoint{500 - 10 + 36, 300 - 20 + 48}));
    PointerTo(s, 700, 100);
    EXPECT_EQ(View.Pos[s], (TPoint{726, 128}));
}

TEST_F(TableTest, DraggedCardStaysOnTheTableOneAxisAtATime)
{
    struct TCase {
        TPoint Wanted; // where the pointer would take the card's corner
        TPoint Lands;
    };
    const std::vector<TCase> cases = {
        {{888, 548}, {888, 548}},                           // the far corner still fits
        {{0, 0}, {0, 0}},         {{889, 300}, {400, 300}}, // beyond the right: the left stays, the top follows
        {{-1, 300}, {400, 300}},  {{500, 549}, {500, 200}}, // below the bottom: the top stays, the left follows
        {{500, -1}, {500, 200}},  {{900, 600}, {400, 200}}, // neither: not pushed to the edge
    };
    for (const TCase& c : cases) {
        TFreshTable fresh;
        auto& [view, deck, table] = fresh;
        table.PutCard(1, 0);
        table.CardMouseDown(0, false, 30, 40);
        // The card's corner follows the pointer minus the grab point plus half a card.
        auto pointerFor = [](TPoint corner) { return TPoint{corner.x + 30 - 36, corner.y + 40 - 48}; };
        TPoint p = pointerFor({400, 200});
        table.CardMouseMove(0, p.x - table.CardPos(0).x, p.y - table.CardPos(0).y, DesignedTable);
        ASSERT_EQ(view.Pos[0], (TPoint{400, 200}));
        p = pointerFor(c.Wanted);
        table.CardMouseMove(0, p.x - table.CardPos(0).x, p.y - table.CardPos(0).y, DesignedTable);
        EXPECT_EQ(view.Pos[0], c.Lands) << "wanted " << c.Wanted.x << "," << c.Wanted.y;
    }
}

TEST_F(TableTest, MovesWithoutADragAreIgnored)
{
    Table.Deal();
    View.Calls.clear();
    Table.CardMouseMove(Slot("7H"), 100, 100, DesignedTable);
    EXPECT_TRUE(View.Calls.empty());
}

TEST_F(TableTest, DropPileFollowsTheTableRegions)
{
    Table.Deal();
    const int s = Slot("9H"); // from pile 3; its hour is pile 19
    struct TCase {
        TPoint At;
        int Pile;
    };
    const std::vector<TCase> cases = {
        {{611, 0}, 19},   {{0, 0}, 19},        {{611, 548}, 19}, {{300, 600}, 19}, // the dial's side
        {{612, 0}, 1},    {{695, 329}, 1},     {{696, 0}, 2},    {{780, 100}, 3},  {{864, 0}, 4},
        {{947, 329}, 4},  {{612, 330}, 5},     {{700, 548}, 6},  {{888, 548}, 8},  {{947, 659}, 8}, // the tableau
        {{948, 0}, 3},    {{1283, 0}, 3},      {{612, 660}, 3},  {{948, 660}, 3},  {{5000, 100}, 3},
        {{700, 5000}, 3}, {{65535, 65535}, 3}, // beyond: back home
    };
    for (const TCase& c : cases) {
        HoldAt(s, c.At);
        EXPECT_EQ(Table.DropPile(s), c.Pile) << "L " << c.At.x << " T " << c.At.y;
    }
}

TEST_F(TableTest, LowestCardsOfAFullTopRowPileMapToThePileBelow)
{
    Lay(2, {"2C", "3C", "4C", "5C", "KS"});
    for (int rank = 12; rank >= 1; --rank)
        Table.PutCard(2, Deck.SlotOf(rank % 2 == 0 ? 2 : 1, rank));
    ASSERT_EQ(Table.PileCount(2), 17);
    for (int k = 1; k <= 17; ++k) {
        const int s = Table.PileCards(2, k);
        EXPECT_EQ(Table.DropPile(s), k <= 15 ? 2 : 6) << "card " << k << " at T " << View.Pos[s].y;
    }
}

TEST_F(TableTest, DropBeyondTheDesignedTableEndsTheDragOnTheOriginPile)
{
    Table.Deal();
    const int s = Slot("7H");
    for (TPoint to : {TPoint{1000, 100}, TPoint{1300, 100}, TPoint{700, 700}, TPoint{1320, 800}}) {
        DragTo(s, to.x, to.y, {0, 0, 1400, 900});
        EXPECT_FALSE(Table.Dragging());
        EXPECT_EQ(Table.CardPlace(s), (TPlace{1, 5}));
        EXPECT_EQ(Table.PileCount(1), 5);
        EXPECT_EQ(View.Pos[s], (TPoint{626, 120})) << to.x << "," << to.y;
    }
    // The next press picks it up as usual.
    Table.CardMouseDown(s, false, 5, 5);
    EXPECT_TRUE(Table.Dragging());
}

TEST_F(TableTest, DragOntoAPileMovesTheCardWhenItFits)
{
    Table.Deal();
    DragTo(Slot("9H"), 878, 100); // onto the 10 of hearts
    EXPECT_EQ(Table.CardPlace(Slot("9H")), (TPlace{4, 6}));
    EXPECT_EQ(View.Pos[Slot("9H")], (TPoint{878, 140}));
    EXPECT_EQ(Table.PileCount(3), 4);

    DragTo(Slot("3S"), 630, 50); // not on the 7 of hearts
    EXPECT_EQ(Table.CardPlace(Slot("3S")), (TPlace{2, 5}));
    EXPECT_EQ(View.Pos[Slot("3S")], (TPoint{710, 120}));

    DragTo(Slot("AS"), 200, 300); // anywhere left: to its hour
    EXPECT_EQ(Table.CardPlace(Slot("AS")), (TPlace{12, 2}));
    EXPECT_EQ(View.Pos[Slot("AS")], (TPoint{477, 405}));
}

TEST_F(TableTest, SecondPressDuringADragIsIgnored)
{
    Table.Deal();
    Table.CardMouseDown(Slot("7H"), false, 10, 20);
    View.Calls.clear();
    Table.CardMouseDown(Slot("3S"), false, 50, 60);
    Table.CardMouseDown(Slot("9H"), true, 50, 60);
    Table.CardMouseDown(Slot("7H"), true, 50, 60);
    EXPECT_TRUE(View.Calls.empty());
    EXPECT_EQ(Table.PileCount(2), 5);
    EXPECT_EQ(Table.PileCount(3), 5);
    EXPECT_EQ(Table.PileCount(1), 4);
    EXPECT_EQ(Table.GrabX(), 10);
    EXPECT_EQ(Table.GrabY(), 20);
    EXPECT_TRUE(Table.Dragging());
}

TEST_F(TableTest, APressOutsideTheCardPicksNothingUp)
{
    // With a button held on a card, the mouse reports a further press to that
    // card even when the pointer is elsewhere; it must not pick the card up.
    Table.Deal();
    const int top = Slot("7H");
    struct Case {
        int x, y;
        bool isDouble;
    };
    for (const Case c : {Case{-1, 10, false}, Case{10, -300, false}, Case{72, 10, false}, Case{10, 96, true},
                         Case{-500, -500, true}}) {
        View.Calls.clear();
        Table.CardMouseDown(top, c.isDouble, c.x, c.y);
        EXPECT_FALSE(Table.Dragging()) << c.x << "," << c.y;
        EXPECT_TRUE(View.Calls.empty()) << c.x << "," << c.y;
        EXPECT_EQ(Table.PileCount(1), 5);
    }
    Table.CardMouseDown(top, false, 71, 95);
    EXPECT_TRUE(Table.Dragging()) << "the card's last pixel still picks it up";
}

TEST_F(TableTest, OnlyTheCardInTheHandMovesAndIsDropped)
{
    // Should a move or the release of a drag ever reach another card, the card
    // in the hand is the one that moves and is dropped; the other card stays
    // where it lies, once.
    Table.Deal();
    const int held = Slot("AS");  // top of pile 8, fits on the King of spades
    const int other = Slot("7H"); // top of pile 1
    Table.CardMouseDown(held, false, 36, 48);
    ASSERT_EQ(Table.DraggedCard(), held);
    const TPoint otherAt = View.Pos[other];
    Table.CardMouseMove(other, 36 - 400, 48, DesignedTable);
    EXPECT_EQ(View.Pos[other], otherAt) << "a card not in the hand does not follow the pointer";
    Table.CardMouseMove(held, 36 - 500, 48, DesignedTable);
    Table.CardMouseUp(other);
    EXPECT_FALSE(Table.Dragging());
    EXPECT_EQ(Table.CardPlace(held), (TPlace{12, 2})) << "the Ace went to its hour";
    EXPECT_EQ(Table.CardPlace(other), (TPlace{1, 5}));
    EXPECT_EQ(Table.PileCount(1), 5);
    EXPECT_EQ(Table.PileCount(8), 4);
    EXPECT_EQ(Table.PileCards(1, 5), other);
}

TEST_F(TableTest, DoubleClickSendsACardToItsHourIfItFits)
{
    Table.Deal();
    const int fits = Slot("9H");
    Table.CardMouseDown(fits, false, 30, 40);
    Table.CardMouseUp(fits);
    Table.CardMouseDown(fits, true, 30, 40);
    EXPECT_FALSE(Table.Dragging()) << "the second press starts no drag";
    EXPECT_EQ(Table.CardPlace(fits), (TPlace{19, 2}));
    EXPECT_EQ(View.Pos[fits], (TPoint{135, 63}));
    Table.CardMouseUp(fits);
    EXPECT_EQ(Table.PileCount(3), 4);

    const int misfit = Slot("7H"); // its hour is its own pile
    DoubleClick(misfit);
    EXPECT_EQ(Table.CardPlace(misfit), (TPlace{1, 5}));
    EXPECT_EQ(View.Pos[misfit], (TPoint{626, 120}));
    EXPECT_EQ(Table.PileCount(1), 5);

    const int blocked = Slot("JS"); // its hour (12) shows the 9 of spades
    Table.CardMouseDown(blocked, true, 30, 40);
    EXPECT_EQ(Table.CardPlace(blocked), (TPlace{6, 5}));
    EXPECT_EQ(Table.PileCount(6), 5);
    EXPECT_TRUE(View.Messages.empty());
}

TEST_F(TableTest, WithAutoPlayOnADropSweepsBeforeTheDragEnds)
{
    Table.Deal();
    Table.ToggleAutoMode();
    View.Calls.clear();
    std::vector<bool> draggingDuringSlides;
    View.OnCall = [&](const TViewCall& c) {
        if (c.Op == TViewOp::Slide)
            draggingDuringSlides.push_back(Table.Dragging());
    };

    // An illegal drop starts no sweep: the Jack of spades on the 9 of clubs.
    DragTo(Slot("JS"), 626, 40);
    EXPECT_EQ(Table.CardPlace(Slot("JS")), (TPlace{6, 5}));
    EXPECT_TRUE(View.SlidSlots().empty());

    // The 3 of spades onto the 4 of spades uncovers the King of diamonds,
    // whose Queen is on the dial.
    DragTo(Slot("3S"), 878, 40);
    View.OnCall = nullptr;
    ASSERT_EQ(Table.CardPlace(Slot("3S")).Pile, 12) << "moved to pile 4, then swept to its hour";
    const std::vector<int> slid = View.SlidSlots();
    ASSERT_FALSE(slid.empty());
    EXPECT_EQ(Name(slid.front()), "KD");
    EXPECT_EQ(draggingDuringSlides, std::vector<bool>(draggingDuringSlides.size(), true));
    EXPECT_FALSE(Table.Dragging());
}

// --- a whole game ----------------------------------------------------------------

TEST_F(TableTest, SortedDealPlayedOutWithTheMouseIsWon)
{
    Table.DealAndPlay();
    for (const auto& [card, pile] : SortedDealWin) {
        ASSERT_TRUE(View.Messages.empty()) << "won before " << card;
        ASSERT_NO_FATAL_FAILURE(Play(card, pile));
    }
    EXPECT_EQ(View.CountOf(TViewOp::MarkWin), 1);
    EXPECT_EQ(View.Messages, std::vector<std::string>{Congratulation});
    EXPECT_FALSE(Table.Playing());

    for (int p = 1; p <= 8; ++p)
        EXPECT_EQ(Table.PileCount(p), 0);
    for (int p = 9; p <= 20; ++p) {
        EXPECT_EQ(Table.PileCount(p), p <= 12 ? 5 : 4) << "hour " << p - 8;
        EXPECT_EQ(Deck.Rank(Table.PileCards(p, Table.PileCount(p))), p - 8);
    }
}
