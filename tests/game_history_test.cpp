// The table's history without a screen: what undo and redo tell the screen,
// when a move becomes a step and what the history keeps of it, and a game
// rebuilt by replaying its moves. The screen is the recording fake.
#include "Deck.h"
#include "GameHistory.h"
#include "RandomBelow.h"
#include "RunError.h"
#include "Table.h"
#include "designed_table.h"
#include "game_fake_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

using namespace rules;

namespace
{

class TableHistory : public ::testing::Test
{
protected:
    TFakeView View;
    TDeck Deck;
    TTable Table{View};

    TableHistory()
    {
        Deck.ResetIdentities();
        Table.SetTrump(&Deck);
        Table.InitLayout();
        Table.DealAndPlay(); // the sorted deck's deal
    }

    int Slot(int suit, int rank) const { return Deck.SlotOf(suit, rank); }
    // The second press of a double-click on card s, and its release.
    void SendToTheDial(int s)
    {
        Table.CardMouseDown(s, true, 30, 40);
        Table.CardMouseUp(s);
    }

    // What the screen shows: every card's corner and the stacking.
    struct TScreen {
        std::array<TPoint, SlotCount> Pos;
        std::vector<int> Stacking;
        friend bool operator==(const TScreen&, const TScreen&) = default;
    };
    TScreen Screen() const { return {View.Pos, View.Stacking}; }
    std::vector<TPlace> Places() const
    {
        std::vector<TPlace> places;
        for (int s = 0; s < SlotCount; ++s)
            places.push_back(Table.CardPlace(s));
        return places;
    }
};

TEST_F(TableHistory, UndoAndRedoLayTheTableOutAgainWithoutASlideOrASweep)
{
    const int aceOfSpades = Slot(3, 1);              // top of pile 8; the King of spades starts at four o'clock
    Table.CardMouseDown(aceOfSpades, false, 30, 40); // the first press and release of a double-click
    Table.CardMouseUp(aceOfSpades);
    const TScreen before = Screen();
    const std::vector<TPlace> placesBefore = Places();
    Table.ToggleAutoMode(); // on, with the first sweep: a step of its own
    Table.ToggleAutoMode(); // off again: no sweep, no step
    const TScreen swept = Screen();
    ASSERT_NE(swept, before);
    ASSERT_TRUE(Table.CanUndo());

    Table.ToggleAutoMode(); // on: undo and redo must still start no sweep
    const auto callsBefore = View.Calls.size();
    Table.Undo();
    EXPECT_EQ(Screen(), before);
    EXPECT_EQ(Places(), placesBefore);
    EXPECT_EQ(Table.CardPlace(aceOfSpades), (TPlace{8, 5}));
    Table.Redo();
    EXPECT_EQ(Screen(), swept);
    const std::vector<TViewCall> calls(View.Calls.begin() + static_cast<long>(callsBefore), View.Calls.end());
    EXPECT_TRUE(std::none_of(calls.begin(), calls.end(), [](const TViewCall& c) { return c.Op == TViewOp::Slide; }))
        << "no card slid";
    EXPECT_TRUE(Table.AutoMode());
    EXPECT_FALSE(Table.CanRedo());
}

TEST_F(TableHistory, OnlyAMoveThatChangesTheTableIsAStep)
{
    const int ace = Slot(3, 1);
    // Picked up and put back where it was.
    Table.CardMouseDown(ace, false, 30, 40);
    Table.CardMouseUp(ace);
    // The 7 of hearts (top of pile 1) double-clicked: its 6 is in the tableau,
    // so it goes straight back.
    SendToTheDial(Slot(2, 7));
    EXPECT_FALSE(Table.CanUndo());

    SendToTheDial(ace);
    EXPECT_TRUE(Table.CanUndo());
}

TEST_F(TableHistory, NothingIsTakenBackWithACardInTheHandOrOnceTheGameIsOver)
{
    SendToTheDial(Slot(3, 1));
    const int seven = Slot(2, 7);
    Table.CardMouseDown(seven, false, 30, 40);
    EXPECT_FALSE(Table.CanUndo());
    Table.Undo();
    EXPECT_EQ(Table.CardPlace(Slot(3, 1)).Pile, 12) << "the move stays while a card is in the hand";
    Table.CardMouseUp(seven);
    EXPECT_TRUE(Table.CanUndo());

    Table.GameOver(false);
    EXPECT_FALSE(Table.CanUndo());
    // The auto button after the game: a sweep over the hidden cards is no step.
    Table.ToggleAutoMode();
    EXPECT_FALSE(Table.CanUndo());
}

} // namespace

namespace
{

// A table dealt and in play, from the sorted deck or from the deck after the
// first shuffles of "new game", with the player's three ways to move a card.
struct TPlayed {
    TFakeView View;
    TDeck Deck;
    TTable Table{View};
    TCommandLog Log;

    explicit TPlayed(int shuffles = 0)
    {
        Deck.ResetIdentities();
        TRandom random;
        for (int k = 0; k < shuffles; ++k)
            Deck.Shuffle(random);
        Table.SetTrump(&Deck);
        Table.InitLayout();
        Table.DealAndPlay();
    }
    int TopOf(int p) const { return Table.PileCards(p, Table.PileCount(p)); }
    // A command run as the window runs it, and recorded.
    TCommandResult Run(const TCommandResult& made) { return Log.Run(Table, View, made); }

    // Pressed at its middle, carried until its corner is at the pile's anchor
    // (anywhere on the dial's side for the dial), let go.
    void Drag(int s, int to)
    {
        Run(Table.CardMouseDown(s, false, 36, 48));
        const TPoint at = Table.CardPos(s);
        const TPoint target = IsDial(to) ? TPoint{100, 300} : Table.PilePos(to);
        Table.CardMouseMove(s, target.x - at.x, target.y - at.y, {0, 0, 960, 644});
        Run(Table.CardMouseUp(s));
    }
    // Both clicks of a double-click.
    void DoubleClick(int s)
    {
        Run(Table.CardMouseDown(s, false, 30, 40));
        Run(Table.CardMouseUp(s));
        Run(Table.CardMouseDown(s, true, 30, 40));
        Run(Table.CardMouseUp(s));
    }
    // A key for the pile, then one for where it goes: 1 to 8, or Enter.
    void Keys(int from, int to)
    {
        Run(Table.KeyPile(from));
        if (IsDial(to))
            Run(Table.KeyClock());
        else
            Run(Table.KeyPile(to));
    }
};

TTableMove Put(int s, int to, bool sweep = false)
{
    return {TTableMove::TKind::Card, s, to, sweep};
}
const TTableMove AutoButton{TTableMove::TKind::AutoButton};

} // namespace

TEST(TableHistoryList, EachStepKeepsTheTableAfterItAndTheMoveThatMadeIt)
{
    TPlayed t;
    std::vector<TState> after{t.Table.State()}; // [i]: the table right after step i
    EXPECT_EQ(t.Table.History().Length(), 0);
    EXPECT_EQ(t.Table.History().Position(), 0);

    const int nine = t.Deck.SlotOf(2, 9); // 9H, top of pile 3
    const int ace = t.Deck.SlotOf(3, 1);  // AS, top of pile 8
    t.Drag(nine, 4);                      // onto the 10 of hearts
    after.push_back(t.Table.State());
    // A double-click: its first click puts the Ace back, in front of
    // everything, which the entry after step 1 then shows too; the second
    // sends it onto the King of spades at four o'clock.
    t.Run(t.Table.CardMouseDown(ace, false, 30, 40));
    t.Run(t.Table.CardMouseUp(ace));
    EXPECT_EQ(t.Log.StackingChanges, std::vector<int>{1});
    after[1] = t.Table.State();
    t.Run(t.Table.CardMouseDown(ace, true, 30, 40));
    t.Run(t.Table.CardMouseUp(ace));
    after.push_back(t.Table.State());
    t.Run(t.Table.ToggleAutoMode()); // on: the sweep is a step of its own
    after.push_back(t.Table.State());
    t.Run(t.Table.ToggleAutoMode()); // off: no sweep, no step
    const std::vector<TTableMove> made = {Put(nine, 4), Put(ace, 12), AutoButton};
    ASSERT_EQ(t.Table.History().Length(), 3);
    ASSERT_EQ(t.Table.History().Position(), 3);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(t.Table.History().Move(i), made[i - 1]) << "step " << i;
    EXPECT_NE(after[3], after[2]) << "the sweep moved cards";

    // Undo and redo walk the list, the table each time exactly as it was.
    t.Run(t.Table.Undo());
    t.Run(t.Table.Undo());
    EXPECT_EQ(t.Table.History().Position(), 1);
    EXPECT_EQ(t.Table.State(), after[1]);
    t.Run(t.Table.Redo());
    EXPECT_EQ(t.Table.History().Position(), 2);
    EXPECT_EQ(t.Table.State(), after[2]);
    EXPECT_EQ(t.Table.History().Length(), 3) << "the undone step is kept for redo";

    // The auto button again, from here: the same sweep from the same table,
    // and the step it makes takes the place of the one undone.
    t.Run(t.Table.ToggleAutoMode());
    ASSERT_EQ(t.Table.History().Position(), 3);
    EXPECT_EQ(t.Table.History().Length(), 3);
    EXPECT_EQ(t.Table.State(), after[3]);

    // Back before the sweep, with auto-play on: a new step forgets the sweep,
    // and keeps the one that followed the move.
    t.Run(t.Table.Undo());
    t.Keys(4, 3); // the 9 of hearts onto the Ace of hearts: refused, no step
    EXPECT_EQ(t.Table.History().Length(), 3);
    EXPECT_EQ(t.Table.State().Places, after[2].Places);
    EXPECT_EQ(t.Table.State().Stacking.back(), nine) << "put back, it lies in front";
    t.Keys(4, 19); // Enter: onto the 8 of hearts at eleven o'clock
    EXPECT_EQ(t.Table.History().Length(), 3);
    EXPECT_EQ(t.Table.History().Position(), 3);
    EXPECT_EQ(t.Table.History().Move(3), Put(nine, 19, true));
    EXPECT_EQ(t.Table.CardPlace(nine).Pile, 19);

    EXPECT_THROW(t.Table.History().Move(0), ERangeError);
    EXPECT_THROW(t.Table.History().Move(4), ERangeError);

    // What the screen was told of it, for the record of the game.
    EXPECT_EQ(t.Log.StepsMade, (std::vector<int>{1, 2, 3, 3, 3}));
    EXPECT_EQ(t.Log.HistoryMoves, (std::vector<int>{2, 1, 2, 2}));
    EXPECT_TRUE(t.Log.Endings.empty());
}

// A game's end is told once, before its message shows: given up, won by the
// mouse, and not at all for a dial completed outside a game.
TEST(TableHistoryList, TheEndOfAGameIsToldBeforeItsMessage)
{
    {
        TPlayed t;
        t.Log.GiveUp(t.Table, t.View);
        EXPECT_EQ(t.Log.Endings, (std::vector<TCommandLog::TEnding>{{false, 0}}));
        EXPECT_EQ(t.View.Messages.size(), 1u);
    }
    {
        TPlayed t;
        for (const auto& [name, to] : designed::SortedDealWin) {
            const std::string card(name);
            const int s = t.Deck.SlotOf(static_cast<int>(std::string("CDHS").find(card[1])),
                                        static_cast<int>(std::string("A23456789TJQK").find(card[0])) + 1);
            if (IsDial(to))
                t.DoubleClick(s);
            else
                t.Drag(s, to);
        }
        EXPECT_FALSE(t.Table.Playing());
        EXPECT_EQ(t.Log.Endings, (std::vector<TCommandLog::TEnding>{{true, 0}}));
        EXPECT_EQ(t.Log.StepsMade.size(), designed::SortedDealWin.size()) << "every move a step, the last one too";
        t.Run(t.Table.CardMouseUp(0)); // a click: the dial still complete, but no game runs
        EXPECT_EQ(t.View.Messages.size(), 2u) << "the message shows again";
        EXPECT_EQ(t.Log.Endings.size(), 1u);
    }
}

// A card taken up and put back is no step: the records stay as they were, and
// the card lies in front of everything, as any card put on a pile does. The
// table's entry at the position becomes the table as it stands, and the view
// is told, so that a record of the game can keep which card lies over which.
TEST(TableHistoryList, ACardPutBackIsNoStepAndComesToTheFront)
{
    TPlayed t;
    const int seven = t.Deck.SlotOf(2, 7); // 7H, top of pile 1, dealt before the tops of piles 2 to 8
    const TState dealt = t.Table.State();
    ASSERT_LT(t.View.Height(seven), 51);
    struct TCase {
        const char* Way;
        std::function<void()> Play;
    };
    const std::vector<TCase> cases = {
        {"pressed and let go in place",
         [&] {
             t.Run(t.Table.CardMouseDown(seven, false, 30, 40));
             EXPECT_EQ(t.View.Height(seven), 51) << "in front of everything while in the hand";
             t.Run(t.Table.CardMouseUp(seven));
         }},
        {"dragged onto the 3 of spades", [&] { t.Drag(seven, 2); }},
        {"double-clicked, its 6 still on the tableau", [&] { t.DoubleClick(seven); }},
        {"taken by its key, put back with Esc",
         [&] {
             t.Run(t.Table.KeyPile(1));
             t.Run(t.Table.KeyPutBack());
         }},
        {"dropped by the keys where it does not fit", [&] { t.Keys(1, 2); }},
    };
    for (const TCase& c : cases) {
        t.Log.StackingChanges.clear();
        c.Play();
        EXPECT_EQ(t.Table.State().Places, dealt.Places) << c.Way;
        EXPECT_EQ(t.Table.State().Counts, dealt.Counts) << c.Way;
        EXPECT_EQ(t.Table.State().Piles, dealt.Piles) << c.Way;
        EXPECT_EQ(t.View.Height(seven), 51) << c.Way << ": in front of everything";
        EXPECT_EQ(t.Table.State().Stacking.back(), seven) << c.Way;
        EXPECT_EQ(t.Table.History().Length(), 0) << c.Way;
        EXPECT_TRUE(t.Log.StepsMade.empty()) << c.Way;
        // The first way raises it; put back again, it is in front already.
        EXPECT_EQ(t.Log.StackingChanges, &c == &cases.front() ? std::vector<int>{0} : std::vector<int>{}) << c.Way;
    }
    // The next step's undo comes back to the table with the card in front.
    const TState before = t.Table.State();
    const int ace = t.Deck.SlotOf(3, 1);
    t.Drag(ace, t.Table.ClockPile(ace)); // the Ace of spades to the King of spades
    ASSERT_EQ(t.Table.History().Length(), 1);
    t.Run(t.Table.Undo());
    EXPECT_EQ(t.Table.State(), before);
    EXPECT_EQ(t.View.Height(seven), 51) << "in front, as it lay before the step";
}

// A game played with everything the player has: drags, double-clicks, the
// keys, the auto button, undos and redos, drops the rules refuse. Its moves,
// replayed on a fresh table dealt from the same deck order, rebuild every step
// exactly while telling the screen nothing; laid out at the end, the screen
// shows what the game's screen shows.
TEST(TableReplay, AGameReplayedFromItsMovesIsTheSameGame)
{
    // The third deal of "new game": the sorted deck's, with auto-play on, is
    // won before long, and a win forgets the steps.
    TPlayed game(3);
    TRandom random;
    const auto below = [&](int n) { return static_cast<int>(random.RandomBelow(static_cast<std::uint32_t>(n))); };
    std::map<int, TState> after{{0, game.Table.State()}}; // the table right after step i was made
    std::map<std::string, int> seen;
    // A card put back came to the front: a record keeps the table so.
    game.Log.OnStackingChanged = [&](const TStepEntry& entry) {
        EXPECT_EQ(entry.N, game.Table.History().Position());
        EXPECT_EQ(entry.State, game.Table.State());
        after[entry.N] = entry.State;
        seen["put back to the front"]++;
    };
    for (int turn = 0; turn < 200; ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn));
        ASSERT_TRUE(game.Table.Playing()) << "a won game forgets its steps";
        const int position = game.Table.History().Position();
        bool mayStep = true;
        if (const int what = below(12); what == 0) {
            game.Run(game.Table.Undo());
            mayStep = false;
            seen["undo"] += game.Table.History().Position() < position;
        } else if (what == 1) {
            game.Run(game.Table.Redo());
            mayStep = false;
            seen["redo"] += game.Table.History().Position() > position;
        } else if (what == 2) {
            game.Run(game.Table.ToggleAutoMode());
            seen[game.Table.AutoMode() ? "auto on" : "auto off"]++;
        } else {
            // A top card, to a pile that takes it or, one time in four, to one
            // that does not.
            std::vector<int> tops;
            for (int p = 1; p <= TableauPiles; ++p)
                if (game.Table.PileCount(p) > 0)
                    tops.push_back(game.TopOf(p));
            if (tops.empty())
                break;
            const int s = tops[static_cast<std::size_t>(below(static_cast<int>(tops.size())))];
            const int from = game.Table.CardPlace(s).Pile;
            std::vector<int> fits, misfits;
            for (int q = 1; q <= TableauPiles; ++q)
                if (q != from)
                    (game.Table.CanPut(q, s) ? fits : misfits).push_back(q);
            if (const int hour = game.Table.ClockPile(s); IsDial(hour) && game.Table.CanPut(hour, s))
                fits.push_back(hour);
            const bool refused = fits.empty() || below(4) == 0;
            const std::vector<int>& to = refused ? misfits : fits;
            if (to.empty())
                continue;
            const int target = to[static_cast<std::size_t>(below(static_cast<int>(to.size())))];
            seen[refused ? "refused" : "moved"]++;
            // A double-click sends the card to its hour, or back, wherever
            // the target was.
            if (const int how = below(3); how == 0) {
                game.Drag(s, target);
                seen["drag"]++;
            } else if (how == 1) {
                game.DoubleClick(s);
                seen["double-click"]++;
            } else {
                game.Keys(from, target);
                seen["keys"]++;
            }
        }
        if (mayStep && game.Table.History().Position() == position + 1) {
            after[position + 1] = game.Table.State();
            const TTableMove move = game.Table.History().Move(position + 1);
            seen[move.Kind == TTableMove::TKind::AutoButton ? "auto step" : move.Sweep ? "swept step" : "step"]++;
        }
        // Between two commands the table is its entry at the position.
        ASSERT_EQ(game.Table.State(), after.at(game.Table.History().Position()));
    }
    game.Run(game.Table.Undo()); // a record keeps steps undone too
    for (const char* what : {"undo", "redo", "auto on", "auto off", "refused", "drag", "double-click", "keys",
                             "auto step", "swept step", "step", "put back to the front"})
        EXPECT_GT(seen[what], 0) << what;
    const int length = game.Table.History().Length();
    const int position = game.Table.History().Position();
    ASSERT_GT(length, 10);
    ASSERT_LT(position, length);

    // The replay takes which card lay over which from the record, as a
    // resume does: the put-backs between steps are in no move.
    TPlayed replay(3);
    replay.View.Calls.clear();
    ASSERT_TRUE(replay.Table.AdoptStacking(after.at(0).Stacking));
    for (int i = 1; i <= length; ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        ASSERT_TRUE(replay.Table.ReplayStep(game.Table.History().Move(i)));
        EXPECT_EQ(replay.Table.History().Position(), i);
        EXPECT_EQ(replay.Table.History().Move(i), game.Table.History().Move(i));
        EXPECT_EQ(replay.Table.State().Places, after.at(i).Places);
        EXPECT_EQ(replay.Table.State().Counts, after.at(i).Counts);
        EXPECT_EQ(replay.Table.State().Piles, after.at(i).Piles);
        ASSERT_TRUE(replay.Table.AdoptStacking(after.at(i).Stacking));
        EXPECT_EQ(replay.Table.State(), after.at(i));
    }
    EXPECT_TRUE(replay.View.Calls.empty()) << "no slide, no card put: the screen is told nothing";
    // Nor does it report steps to record: they are on record already.
    static_assert(std::is_same_v<decltype(replay.Table.ReplayStep(TTableMove{})), bool>);
    EXPECT_FALSE(replay.Table.AutoMode()) << "the sweeps replayed, the mode left alone";
    replay.Table.GoToStep(position);
    EXPECT_TRUE(replay.View.Calls.empty());
    static_assert(std::is_same_v<decltype(replay.Table.GoToStep(0)), void>);
    EXPECT_EQ(replay.Table.State(), game.Table.State());
    replay.Table.SetAutoMode(game.Table.AutoMode());
    EXPECT_TRUE(replay.View.Calls.empty()) << "setting the mode sweeps nothing";
    replay.Table.LayOut();
    EXPECT_EQ(replay.View.SlidSlots(), std::vector<int>{});
    EXPECT_EQ(replay.View.Pos, game.View.Pos);
    EXPECT_EQ(replay.View.Visible, game.View.Visible);
    EXPECT_EQ(replay.View.Described, game.View.Described);
    EXPECT_EQ(replay.View.Stacking, game.View.Stacking);
    EXPECT_EQ(replay.View.Stacking,
              std::vector<int>(game.Table.State().Stacking.begin(), game.Table.State().Stacking.end()));
    EXPECT_EQ(replay.Table.History().Length(), length);
    EXPECT_EQ(replay.Table.AutoMode(), game.Table.AutoMode());

    // The played game's own list, walked quietly: the same states.
    const auto calls = game.View.Calls.size();
    for (int i = 0; i <= length; ++i) {
        game.Table.GoToStep(i);
        EXPECT_EQ(game.Table.State(), after.at(i)) << "step " << i;
    }
    EXPECT_EQ(game.View.Calls.size(), calls) << "GoToStep tells the screen nothing";
    EXPECT_THROW(game.Table.GoToStep(length + 1), ERangeError);
    EXPECT_THROW(game.Table.GoToStep(-1), ERangeError);

    // From the same entry, both play on alike.
    game.Table.GoToStep(position);
    game.Table.LayOut();
    game.Run(game.Table.Redo());
    replay.Run(replay.Table.Redo());
    EXPECT_EQ(replay.Log.HistoryMoves, std::vector<int>{position + 1});
    EXPECT_EQ(replay.Table.State(), game.Table.State());
    EXPECT_EQ(replay.View.Stacking, game.View.Stacking);
}

// A move that is not one the player could have made there, or that would
// change nothing, is refused: false, and the table, its history and the screen
// as they were.
TEST(TableReplay, AMoveTheTableRefusesChangesNothing)
{
    TPlayed t;
    struct TCase {
        const char* Why;
        TTableMove Move;
    };
    const std::vector<TCase> cases = {
        {"a covered card: the Queen of diamonds under the 7 of hearts", Put(24, 3)},
        {"a card of the dial: the 10 of clubs", Put(51, 1)},
        {"the 7 of hearts onto the 3 of spades", Put(32, 2)},
        {"the 7 of hearts onto the 8 of hearts at eleven o'clock", Put(32, 19)},
        {"the 9 of hearts back on its pile, onto the Ace of hearts", Put(34, 3)},
        {"no such card", Put(52, 1)},
        {"no such card either", Put(-1, 1)},
        {"no such pile", Put(34, 0)},
        {"no such pile either", Put(34, 21)},
    };
    const auto expectRefused = [&](const TTableMove& move, const char* why) {
        const TState before = t.Table.State();
        const int length = t.Table.History().Length();
        const int position = t.Table.History().Position();
        t.View.Calls.clear();
        EXPECT_FALSE(t.Table.ReplayStep(move)) << why;
        EXPECT_EQ(t.Table.State(), before) << why;
        EXPECT_EQ(t.Table.History().Length(), length) << why;
        EXPECT_EQ(t.Table.History().Position(), position) << why;
        EXPECT_TRUE(t.View.Calls.empty()) << why;
    };
    for (const TCase& c : cases)
        expectRefused(c.Move, c.Why);

    ASSERT_TRUE(t.Table.ReplayStep(AutoButton)); // the first sweep moves fourteen cards
    expectRefused(AutoButton, "a sweep with nothing left to move");

    t.Run(t.Table.CardMouseDown(t.TopOf(1), false, 30, 40));
    expectRefused(Put(t.TopOf(2), 9), "a card in the hand");
    t.Run(t.Table.CardMouseUp(t.TopOf(1)));

    t.Log.GiveUp(t.Table, t.View);
    expectRefused(AutoButton, "no game");
}

// What each command hands back to whoever ran it: the step with the move and
// the table after it, the entry a card put back changed, the position an undo
// or a redo reached; the auto button with a card in the hand, both the
// put-back and its sweep, in that order.
TEST(TableCommands, EachCommandReturnsWhatItMade)
{
    TPlayed t;
    const int nine = t.Deck.SlotOf(2, 9);  // 9H, top of pile 3
    const int seven = t.Deck.SlotOf(2, 7); // 7H, top of pile 1
    EXPECT_FALSE(t.Table.CardMouseDown(nine, false, 36, 48).Step) << "a card taken up is no step yet";
    const TPoint at = t.Table.CardPos(nine);
    t.Table.CardMouseMove(nine, t.Table.PilePos(4).x - at.x, t.Table.PilePos(4).y - at.y, {0, 0, 960, 644});
    const TCommandResult dropped = t.Table.CardMouseUp(nine);
    ASSERT_TRUE(dropped.Step);
    EXPECT_EQ(dropped.Step->N, 1);
    EXPECT_EQ(dropped.Step->Kept, 1);
    EXPECT_EQ(dropped.Step->Move, Put(nine, 4));
    EXPECT_EQ(dropped.Step->State, t.Table.State());
    EXPECT_FALSE(dropped.Restacked);
    EXPECT_FALSE(dropped.Moved);
    EXPECT_FALSE(dropped.Won);

    t.Table.KeyPile(1);
    const TCommandResult putBack = t.Table.KeyPutBack();
    EXPECT_FALSE(putBack.Step);
    ASSERT_TRUE(putBack.Restacked);
    EXPECT_EQ(putBack.Restacked->N, 1);
    EXPECT_EQ(putBack.Restacked->State, t.Table.State());
    EXPECT_EQ(putBack.Restacked->State.Stacking.back(), seven);

    const TCommandResult undone = t.Table.Undo();
    EXPECT_EQ(undone.Moved, std::optional<int>{0});
    EXPECT_FALSE(undone.Step);
    const TCommandResult redone = t.Table.Redo();
    EXPECT_EQ(redone.Moved, std::optional<int>{1});
    EXPECT_FALSE(redone.Won);

    // The auto button pressed while the keys hold a card.
    const int held = t.TopOf(2);
    t.Table.KeyPile(2);
    const TState holding = t.Table.State();
    const TCommandResult swept = t.Table.ToggleAutoMode();
    ASSERT_TRUE(swept.Restacked);
    EXPECT_EQ(swept.Restacked->N, 1);
    EXPECT_EQ(swept.Restacked->State.Places, holding.Places);
    EXPECT_EQ(swept.Restacked->State.Stacking.back(), held);
    ASSERT_TRUE(swept.Step);
    EXPECT_EQ(swept.Step->N, 2);
    EXPECT_EQ(swept.Step->Move, AutoButton);
    EXPECT_EQ(swept.Step->State, t.Table.State());
    EXPECT_NE(swept.Step->State.Places, holding.Places) << "the sweep moved cards";
}

// The history on its own: the states, the position in them, the moves, and a
// new step forgetting the steps past the position; a table given a history
// keeps its game there.
TEST(GameHistory, KeepsTheStatesTheMovesAndThePosition)
{
    TFakeView view;
    TDeck deck;
    deck.ResetIdentities();
    TGameHistory kept;
    TTable table(view, kept);
    table.SetTrump(&deck);
    table.InitLayout();
    EXPECT_TRUE(kept.Empty());
    table.DealAndPlay();
    ASSERT_FALSE(kept.Empty());
    EXPECT_EQ(kept.Length(), 0);
    EXPECT_EQ(kept.StateAt(0), table.State());
    EXPECT_EQ(&table.History(), &kept);

    const int ace = deck.SlotOf(3, 1); // AS, top of pile 8, onto the King of spades
    table.CardMouseDown(ace, true, 30, 40);
    table.CardMouseUp(ace);
    ASSERT_EQ(kept.Length(), 1);
    EXPECT_EQ(kept.Position(), 1);
    EXPECT_EQ(kept.Move(1), Put(ace, 12));
    EXPECT_EQ(kept.StateAt(1), table.State());
    EXPECT_THROW(kept.Move(0), ERangeError);
    EXPECT_THROW(kept.StateAt(2), ERangeError);

    table.Undo();
    EXPECT_EQ(kept.Position(), 0);
    EXPECT_EQ(kept.Length(), 1) << "kept for redo";
    kept.SetVerdict(1, TVerdict::Won);
    // A new step from the deal: the step undone is forgotten.
    table.ToggleAutoMode();
    ASSERT_EQ(kept.Length(), 1);
    EXPECT_EQ(kept.Move(1), AutoButton);
    EXPECT_FALSE(kept.Verdict(1)) << "a new step, asked nothing yet";

    table.GameOver(false);
    EXPECT_TRUE(kept.Empty()) << "the game's end forgets it";
}
