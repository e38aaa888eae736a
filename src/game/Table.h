#pragma once
// The game on the table: twenty piles and their records, the deal, the rules,
// auto-play and the card-dragging logic. Plain C++: everything it does to the
// screen goes through TTableView.
//
// Piles 1..8 are the tableau (two rows of four on the right, cards fanned down
// 20 px); piles 9..20 are the dial, pile p standing for hour p - 8, cards
// stacked exactly. Slots are the deck's 0..51.

#include "TableView.h"

#include <array>
#include <cstdint>

class TDeck;

constexpr int TableauPiles = 8;
constexpr int PileTotal = 20;    // 1..8 tableau, 9..20 dial
constexpr int PileCapacity = 17; // a King and its run down to the Ace, plus four dealt below

// Where a slot lies: its pile and its position there (1 = bottom).
struct TPlace {
    std::uint8_t Pile = 0;
    std::uint8_t Pos = 0;
    friend bool operator==(const TPlace&, const TPlace&) = default;
};

class TTable
{
public:
    explicit TTable(TTableView& view);

    // The deck the table deals from; none until the first idle tick made it.
    void SetTrump(TDeck* trump) { Trump = trump; }
    TDeck* GetTrump() const { return Trump; }

    // --- records -------------------------------------------------------------
    TPlace CardPlace(int s) const;
    int PileCount(int p) const;
    // Slot at position k of pile p; 1..PileCount are in use, the rest keep what
    // was last put there.
    int PileCards(int p, int k) const;
    TPoint PilePos(int p) const;
    bool Playing() const { return IsPlaying; }
    bool Dragging() const { return IsDragging; }
    // The card in the hand while a drag runs.
    int DraggedCard() const { return DragSlot; }
    bool AutoMode() const { return IsAuto; }
    std::uint16_t GrabX() const { return GrabXPos; }
    std::uint16_t GrabY() const { return GrabYPos; }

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
    // Deal, then the clock runs with auto-play off.
    void StartGame();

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
    // x, y are the pointer within the card; double is the second press of a
    // double-click; tableWidth/Height bound where a dragged card may go.
    void CardMouseDown(int s, bool isDouble, int x, int y);
    void CardMouseMove(int s, int x, int y, int tableWidth, int tableHeight);
    void CardMouseUp(int s);
    int DropPile(int s) const;

private:
    // The deck; dealing or judging cards without one is a programming error.
    TDeck& Deck() const;
    int Top(int p) const; // slot on top of pile p (unchecked)

    TTableView& View;
    TDeck* Trump = nullptr;

    bool IsAuto = false;
    std::array<TPlace, 52> Places{};
    std::array<TPoint, PileTotal + 1> Anchors{}; // [1..20]
    bool IsDragging = false;
    bool IsPlaying = false;
    std::array<std::int8_t, PileTotal + 1> Counts{};                               // [1..20], 0..17
    std::array<std::array<std::uint8_t, PileCapacity + 1>, PileTotal + 1> Piles{}; // [1..20][0..17]
    std::uint8_t DragSlot = 0;
    std::uint16_t GrabXPos = 0;
    std::uint16_t GrabYPos = 0;
};
