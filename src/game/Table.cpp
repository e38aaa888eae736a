// The table's records, its geometry and the deal.
#include "Table.h"

#include "Deck.h"
#include "RunError.h"
#include "TableInternal.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

using namespace table_detail;

TTable::TTable(TTableView& view) : View(view)
{
}

// --- records -------------------------------------------------------------------

TPlace TTable::CardPlace(int s) const
{
    return Places[CheckSlot(s)];
}

int TTable::PileCount(int p) const
{
    return Counts[CheckPile(p)];
}

int TTable::PileCards(int p, int k) const
{
    return Piles[CheckPile(p)][CheckRange<int>(k, 0, PileCapacity)];
}

TPoint TTable::PilePos(int p) const
{
    return Anchors[CheckPile(p)];
}

TDeck& TTable::Deck() const
{
    if (Trump == nullptr)
        throw std::logic_error("the table has no deck to deal from");
    return *Trump;
}

int TTable::Top(int p) const
{
    return Piles[p][Counts[p]];
}

// --- layout and piles ------------------------------------------------------------

void TTable::InitLayout()
{
    for (int i = 1; i <= 4; ++i) {
        Anchors[i] = {TableauLeft + ColumnStep * i, TopRowY};
        Anchors[i + 4] = {TableauLeft + ColumnStep * i, BottomRowY};
    }
    // The dial: a circle of radius 250 round (260, 280), one o'clock at pile 9
    // (300 degrees) running clockwise on screen to twelve o'clock at pile 20.
    for (int p = TableauPiles + 1; p <= PileTotal; ++p) {
        const auto angle = static_cast<double>((p + 1) * std::numbers::pi_v<long double> / 6);
        Anchors[p] = {static_cast<int>(std::nearbyint(std::cos(angle) * DialRadius)) + DialCentreX,
                      static_cast<int>(std::nearbyint(std::sin(angle) * DialRadius)) + DialCentreY};
    }
}

void TTable::PutCard(int p, int s)
{
    CheckPile(p);
    CheckSlot(s);
    const auto k = CheckRange<std::int8_t>(Counts[p] + 1, 0, PileCapacity);
    Counts[p] = k;
    Piles[p][k] = static_cast<std::uint8_t>(s);
    Places[s] = {static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(k)};

    // The dial stacks its cards exactly; a tableau pile shows a strip of each
    // card below the top.
    const int top = p > TableauPiles ? Anchors[p].y : Anchors[p].y + FanStep * (k - 1);
    View.MoveCard(s, Anchors[p].x, top);
    View.BringToFront(s);
    View.ShowCard(s);
}

// The card goes into the hand: its records stay as they were, so the rules can
// still tell where it came from, and it stays where it is on screen.
void TTable::TakeCard(int p)
{
    CheckPile(p);
    Counts[p] = CheckRange<std::int8_t>(Counts[p] - 1, 0, PileCapacity);
}

// Only the top card of a tableau pile may be picked up; dial cards never move.
bool TTable::IsTopCard(int s) const
{
    const TPlace place = Places[CheckSlot(s)];
    return place.Pile >= 1 && place.Pile <= TableauPiles && Counts[place.Pile] == place.Pos;
}

// --- a game ----------------------------------------------------------------------

void TTable::Deal()
{
    TDeck& deck = Deck();
    Counts.fill(0);

    // The dial's fixed starting cards move into slots 51 down to 40, so a
    // second deal from the same order exchanges each with itself: 10, Jack,
    // Queen and King at one to four o'clock, then 2 to 9, the suits going
    // clubs, diamonds, hearts, spades round the dial.
    for (int j = 0; j <= 3; ++j) {
        const int s = deck.SlotOf(j, j + 10);
        deck.Exchange(51 - j, s);
        PutCard(9 + j, 51 - j);
    }
    for (int i = 0; i <= 7; ++i) {
        const int s = deck.SlotOf(i % 4, i + 2);
        deck.Exchange(47 - i, s);
        PutCard(13 + i, 47 - i);
    }
    // The other forty round the tableau, five a pile.
    for (int k = 0; k <= 39; ++k)
        PutCard(k % TableauPiles + 1, k);
}

void TTable::StartGame()
{
    Deal();
    IsPlaying = true;
    IsAuto = false;
}
