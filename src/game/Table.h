#pragma once
// The game on the table: twenty piles and their records, the deal, the rules,
// auto-play and the card in the hand. Plain C++: everything it does to the
// screen goes through TTableView, which it only ever tells; where every card
// lies is known here, from the records and the hand.
//
// Piles 1..8 are the tableau (two rows of four on the right, cards fanned down
// 20 px); piles 9..20 are the dial, pile p standing for hour p - 8, cards
// stacked exactly. Slots are the deck's 0..51.

#include "Rules.h"
#include "TableView.h"

#include <array>
#include <cstdint>
#include <vector>

class TDeck;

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

class TTable
{
public:
    explicit TTable(TTableView& view);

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

    // --- a game --------------------------------------------------------------
    // Lays out a game from the deck's current order: twelve fixed cards on the
    // dial, the other forty round the tableau, five a pile.
    void Deal();
    // Deals, marks the game as in progress and switches auto-play off.
    void DealAndPlay();

    bool CanPut(int p, int s) const;
    int ClockPile(int s) const;
    void DropCard(int p, int s);
    void CheckClear();
    void GameOver(bool win);

    void AutoMove();
    void SlideCard(int p, int s);
    // The auto button: flips auto-play; switched on, it sweeps at once, and a
    // sweep that completes the dial during a game wins it there and then.
    // Returns the new state.
    bool ToggleAutoMode();

    // --- the mouse on a card -------------------------------------------------
    // x, y are the pointer within the card; isDouble is the second press of a
    // double-click; within is the part of the table a dragged card must stay in.
    void CardMouseDown(int s, bool isDouble, int x, int y);
    void CardMouseMove(int s, int x, int y, const TRect& within);
    void CardMouseUp(int s);
    int DropPile(int s) const;
    // Ends a drag, or a hold by the keys, without a drop: the card in the hand
    // goes back to the place it came from, and nothing else happens (no
    // auto-play, no win test). Anything that deals or ends a game first does
    // this.
    void ReturnHand();

    // --- taking moves back ---------------------------------------------------
    // The running game's history. One step is one move of the player's (a drop
    // that changed the table, a double-click that sent a card to the dial)
    // together with the auto-play sweep that followed it; a sweep started by
    // the auto button is a step of its own. Undo and redo restore the records
    // and every card's place and stacking exactly; they draw no random number,
    // start no auto-play and leave the auto button alone. They act only while
    // a game runs and no card is in the hand.
    bool CanUndo() const;
    bool CanRedo() const;
    void Undo();
    // A redo that completes the dial wins the game, as the drop did.
    void Redo();

private:
    // The deck; dealing or judging cards without one is a programming error.
    TDeck& Deck() const;
    int Top(int p) const; // slot on top of pile p (unchecked)
    TIdentity IdentityOf(int s) const;
    // Where a card at this place lies on the table.
    TPoint PlaceOnTable(TPlace place) const;

    // The card in the hand during a drag: its slot, where it is, and where
    // within it the pointer took it.
    // Everything a step changes: the records, and which card lies over which.
    struct TState {
        std::array<TPlace, SlotCount> Places{};
        std::array<std::int8_t, rules::PileTotal + 1> Counts{};
        std::array<std::array<std::uint8_t, PileCapacity + 1>, rules::PileTotal + 1> Piles{};
        std::array<std::uint8_t, SlotCount> Stacking{}; // back to front
        friend bool operator==(const TState&, const TState&) = default;
    };
    struct TStep {
        TState Before;
        TState After;
    };
    TState State() const;
    // Lays the table out as the state has it, on screen too.
    void Restore(const TState& state);
    // A move begins: the table as it stands is what an undo would go back to.
    void BeginStep();
    // The move is over: a step is kept when it changed the table.
    void EndStep();
    void ForgetHistory();
    // Raises card s above every other card, on screen and in the table's own
    // account of the stacking.
    void Raise(int s);

    struct THand {
        std::uint8_t Slot = 0;
        TPoint At;
        std::uint16_t GrabX = 0;
        std::uint16_t GrabY = 0;
    };

    TTableView& View;
    TDeck* Trump = nullptr;

    bool IsAuto = false;
    std::array<TPlace, SlotCount> Places{};
    std::array<TPoint, rules::PileTotal + 1> Anchors{}; // [1..20]
    bool IsDragging = false;
    bool IsPlaying = false;
    std::array<std::int8_t, rules::PileTotal + 1> Counts{};                               // [1..20], 0..17
    std::array<std::array<std::uint8_t, PileCapacity + 1>, rules::PileTotal + 1> Piles{}; // [1..20][0..17]
    THand Hand;
    std::array<std::uint8_t, SlotCount> Stacking = SortedStacking(); // back to front
    std::vector<TStep> Done;
    std::vector<TStep> Undone;
    TState StepStart{};
    bool StepOpen = false;

    static std::array<std::uint8_t, SlotCount> SortedStacking();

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
    void KeyPile(int p);
    // Enter: the card held goes to its hour on the dial if it fits there, else
    // back, as a double-click sends a card.
    void KeyClock();
    // Esc: the card held goes back where it came from.
    void KeyPutBack();

private:
    // Ends a hold by the keys, if any: the card is no longer shown held. True
    // when the keys held a card, which is then still to be put somewhere.
    bool LetGoOfKeyCard();
    // Tells the view where each card of pile p lies now.
    void DescribePile(int p);

    bool IsKeyHolding = false;
};
