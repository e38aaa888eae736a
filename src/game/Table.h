#pragma once
// The game on the table: twenty piles and their records, the deal, the rules,
// auto-play and the card in the hand; its history it writes to a
// TGameHistory. Plain C++: everything it does to the screen goes through
// TTableView, which it only ever tells; where every card lies is known here,
// from the records and the hand.
//
// Piles 1..8 are the tableau (two rows of four on the right, cards fanned down
// 20 px); piles 9..20 are the dial, pile p standing for hour p - 8, cards
// stacked exactly. Slots are the deck's 0..51.

#include "Rules.h"
#include "TableView.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class TDeck;
class TGameHistory;

constexpr int PileCapacity = 17; // a King and its run down to the Ace, plus four dealt below

// Where a slot lies: its pile and its position there (1 = bottom).
struct TPlace {
    std::uint8_t Pile = 0;
    std::uint8_t Pos = 0;
    friend bool operator==(const TPlace&, const TPlace&) = default;
};

// A rectangle of the table, in table pixels.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

// The table's whole record, as one value: where each card lies, each pile's
// count and cards, and which card lies over which. One value, because the
// history keeps the table after each step as it is, undo and redo lay one of
// them out again as it is, and a game rebuilt from its moves is checked
// against the one played by comparing the two whole. The stacking is part of
// it because the screen shows it where cards overlap (a long pile of the
// upper row over the pile below), and undo must bring back what was seen.
struct TState {
    std::array<TPlace, SlotCount> Places{};
    std::array<std::int8_t, rules::PileTotal + 1> Counts{}; // [1..20], 0..17
    // [1..20][1..17]; past a pile's count, what was last put there.
    std::array<std::array<std::uint8_t, PileCapacity + 1>, rules::PileTotal + 1> Piles{};
    std::array<std::uint8_t, SlotCount> Stacking = SlotOrder(); // back to front
    friend bool operator==(const TState&, const TState&) = default;

    // The cards are made in slot order, each over the one before.
    static constexpr std::array<std::uint8_t, SlotCount> SlotOrder()
    {
        std::array<std::uint8_t, SlotCount> order{};
        for (int s = 0; s < SlotCount; ++s)
            order[s] = static_cast<std::uint8_t>(s);
        return order;
    }
};

// What made a step: the player put a card on a pile (a drop, a double-click or
// the keys; Sweep: auto-play was on, so its sweep followed), or the auto button
// switched auto-play on and swept. A plain value, so that a game can be kept
// as its deal and these moves, and rebuilt by playing them again (ReplayStep).
struct TTableMove {
    enum class TKind : std::uint8_t { Card, AutoButton };
    TKind Kind = TKind::Card;
    int Slot = 0; // Card: the slot put down
    int To = 0;   // Card: the pile it was put on (1..20)
    bool Sweep = false;
    friend bool operator==(const TTableMove&, const TTableMove&) = default;
};

// An entry of the history as a command left it: the table after n steps, the
// move that made step n, and how many steps were kept then.
struct TStepEntry {
    int N = 0;
    TTableMove Move;
    TState State;
    int Kept = 0;
};

// What a command made, for whoever ran it to record: the step it made; the
// entry it changed without a step (a card put back came to the front, and the
// table after Restacked->N steps is now its state, told before any step the
// same command made); the position an undo or a redo reached; and whether the
// win test found the dial complete. A won game is not over yet when the
// command returns: its runner records what it made, then ends it with
// GameOver(true), which shows the message.
struct TCommandResult {
    std::optional<TStepEntry> Restacked;
    std::optional<TStepEntry> Step;
    std::optional<int> Moved;
    bool Won = false;
};

class TTable
{
public:
    // The table keeps its game's history in history, which whoever owns the
    // table owns too (the window), or in one of its own.
    explicit TTable(TTableView& view);
    TTable(TTableView& view, TGameHistory& history);
    ~TTable();
    TTable(const TTable&) = delete;
    TTable& operator=(const TTable&) = delete;

    // The deck the table deals from; none until the first idle tick made it.
    void SetTrump(TDeck* trump) { Trump = trump; }

    // --- records -------------------------------------------------------------
    TPlace CardPlace(int s) const;
    int PileCount(int p) const;
    // Slot at position k of pile p; 1..PileCount are in use, the rest keep what
    // was last put there.
    int PileCards(int p, int k) const;
    TPoint PilePos(int p) const;
    // Where card s's top-left corner lies: on its pile, or in the hand.
    TPoint CardPos(int s) const;
    // The whole record at once: equal for two tables that lie alike.
    const TState& State() const { return Now; }
    // A game is in progress: from its deal until its end message is closed.
    bool Playing() const { return IsPlaying; }
    bool Dragging() const { return IsDragging; }
    // The card in the hand while a drag runs.
    int DraggedCard() const { return Hand.Slot; }
    bool AutoMode() const { return IsAuto; }
    std::uint16_t GrabX() const { return Hand.GrabX; }
    std::uint16_t GrabY() const { return Hand.GrabY; }

    // --- layout and piles ----------------------------------------------------
    // Computes the twenty pile anchors: the tableau rows and the clock dial.
    void InitLayout();
    void PutCard(int p, int s);
    void TakeCard(int p);
    bool IsTopCard(int s) const;
    // Tells the view the whole table as it stands, once: every card on a pile
    // to its place, the stacking from the back to the front, every card shown
    // and where it lies. For a table set up without telling it: by replayed
    // steps, GoToStep.
    void LayOut();

    // --- a game --------------------------------------------------------------
    // Lays out a game from the deck's current order: twelve fixed cards on the
    // dial, the other forty round the tableau, five a pile.
    void Deal();
    // Deals, marks the game as in progress and switches auto-play off.
    void DealAndPlay();

    bool CanPut(int p, int s) const;
    int ClockPile(int s) const;
    void DropCard(int p, int s);
    // The win test: every hour shows its own rank on top. The commands run
    // it and report it; whoever ran one ends a won game with GameOver(true).
    bool DialComplete() const;
    // The end of a game: the hand put back, the history forgotten, the
    // message shown (a won game marked first), and no game in progress.
    void GameOver(bool win);

    void AutoMove();
    void SlideCard(int p, int s);
    // The auto button: flips auto-play; switched on, it sweeps at once, and a
    // sweep that completes the dial during a game wins it there and then.
    // AutoMode() tells the new state.
    TCommandResult ToggleAutoMode();
    // Sets auto-play without a sweep: for a game taken up again, whose sweeps
    // are in its steps already.
    void SetAutoMode(bool on) { IsAuto = on; }

    // --- the mouse on a card -------------------------------------------------
    // x, y are the pointer within the card; isDouble is the second press of a
    // double-click; within is the part of the table a dragged card must stay in.
    TCommandResult CardMouseDown(int s, bool isDouble, int x, int y);
    void CardMouseMove(int s, int x, int y, const TRect& within);
    TCommandResult CardMouseUp(int s);
    int DropPile(int s) const;
    // Ends a drag, or a hold by the keys, without a drop: the card in the hand
    // goes back to the place it came from, and nothing else happens (no
    // auto-play, no win test). Anything that deals or ends a game first does
    // this.
    TCommandResult ReturnHand();

    // --- taking moves back ---------------------------------------------------
    // The running game's history, kept in a TGameHistory: the table as dealt,
    // then the table after each step, and how far along it the game stands. One step is one move of
    // the player's (a drop that changed the table, a double-click that sent a
    // card to the dial) together with the auto-play sweep that followed it; a
    // sweep started by the auto button is a step of its own. Undo and redo lay
    // the state before or after out again exactly, records and stacking; they
    // draw no random number, start no auto-play and leave the auto button
    // alone. They act only while a game runs and no card is in the hand. A
    // new step after an undo forgets the steps past it.
    bool CanUndo() const;
    bool CanRedo() const;
    TCommandResult Undo();
    // A redo that completes the dial wins the game, as the drop did.
    TCommandResult Redo();
    // The history written so far, for those who read it (the coach, the
    // record, the review).
    const TGameHistory& History() const { return Kept; }
    // Undo or redo until position steps are done, telling the view nothing
    // (LayOut does) and looking for no win. Only while a game runs and no card
    // is in the hand.
    void GoToStep(int position);
    // Makes the step move made, through the same rules, so that a game kept as
    // its deal and its moves can be played again up to where it stood: the
    // card must be the top card of a tableau pile and fit where it goes, or
    // the sweep must move a card. The table comes out as the player's move
    // left it, with the same entry in the history, but tells the view nothing
    // (no slide, no card put: LayOut shows the result at the end) and looks
    // for no win; auto-play sweeps after the card when move.Sweep says it did,
    // whatever AutoMode is, which it leaves alone. False, and the table as it
    // was, for a move the table refuses or one that would change nothing, and
    // outside a game or with a card in the hand.
    bool ReplayStep(const TTableMove& move);
    // Which card lies over which at the position, as a record kept it: a card
    // put back between two steps comes to the front, and no step says so (the
    // command's result does: Restacked). Tells the view nothing. False, and
    // nothing changed, outside a game or unless order holds every slot once.
    bool AdoptStacking(const std::array<std::uint8_t, SlotCount>& order);

private:
    // The deck; dealing or judging cards without one is a programming error.
    TDeck& Deck() const;
    int Top(int p) const; // slot on top of pile p (unchecked)
    TIdentity IdentityOf(int s) const;
    // Where a card at this place lies on the table.
    TPoint PlaceOnTable(TPlace place) const;
    // Raises card s above every other card, on screen and in the record.
    void Raise(int s);
    // Tells the view where each card of pile p lies now.
    void DescribePile(int p);

    // The steps are opened and closed by the commands alone (a press, a
    // release, a key, the auto button, putting the hand back): the rules they
    // call (DropCard, PutCard, AutoMove, DialComplete) know nothing of steps.
    // A command begins: what it changes is measured from the table as it
    // stands.
    void BeginStep();
    // The command is over, having made move. A change to the records makes a
    // step; a command that changed none but the stacking (a card put back
    // where it lay comes to the front) makes the entry at the position the
    // table as it stands, so that between two commands the table is always
    // that entry.
    TCommandResult EndStep(const TTableMove& move);
    void ForgetHistory();
    // Lays state out, on screen too.
    void Restore(const TState& state);
    // The move of a card put on pile p, as the history keeps it.
    TTableMove CardMove(int s, int p) const { return {TTableMove::TKind::Card, s, p, IsAuto}; }

    // The card in the hand during a drag: its slot, where it is, and where
    // within it the pointer took it.
    struct THand {
        std::uint8_t Slot = 0;
        TPoint At;
        std::uint16_t GrabX = 0;
        std::uint16_t GrabY = 0;
    };
    TTableView& Screen;
    // Where the table's calls go: the screen, or nowhere while a step is
    // replayed.
    TTableView* View = &Screen;
    TDeck* Trump = nullptr;

    bool IsAuto = false;
    bool IsDragging = false;
    bool IsPlaying = false;
    std::array<TPoint, rules::PileTotal + 1> Anchors{}; // [1..20]
    TState Now;
    THand Hand;
    std::unique_ptr<TGameHistory> OwnHistory; // none when given one
    TGameHistory& Kept;
    bool StepOpen = false;

    // --- the keyboard --------------------------------------------------------
    // The keys play a card in two steps: one key takes the top card of a
    // tableau pile into the hand, the next drops it (on a pile, on its hour of
    // the dial, or back where it came from). Every drop goes through DropCard
    // and the win test, as a release of the mouse does. The keys and a mouse
    // drag never hold a card at once: while the keys hold one, a press on a
    // card does not pick it up; while a drag runs, the keys do nothing.
public:
    // A card is in the hand, taken there by the keys.
    bool KeyHolding() const { return IsKeyHolding; }
    // The card the keys hold, while they hold one.
    int HeldCard() const { return Hand.Slot; }
    // Keys 1 to 8. With the hand empty: takes the top card of tableau pile p
    // (an empty pile gives nothing). With a card held: drops it on pile p, which
    // takes it if the rules allow, else it goes back. Only during a game.
    TCommandResult KeyPile(int p);
    // Enter: the card held goes to its hour on the dial if it fits there, else
    // back, as a double-click sends a card.
    TCommandResult KeyClock();
    // Esc: the card held goes back where it came from.
    TCommandResult KeyPutBack();

private:
    // Ends a hold by the keys, if any: the card is no longer shown held. True
    // when the keys held a card, which is then still to be put somewhere.
    bool LetGoOfKeyCard();

    bool IsKeyHolding = false;
};
