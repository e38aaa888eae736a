// The table's records, its geometry and the deal.
#include "Table.h"

#include "Deck.h"
#include "GameHistory.h"
#include "RunError.h"
#include "TableInternal.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

using namespace table_detail;
using namespace rules;

TTable::TTable(TTableView& view) : Screen(view), OwnHistory(std::make_unique<TGameHistory>()), Kept(*OwnHistory)
{
}

TTable::TTable(TTableView& view, TGameHistory& history) : Screen(view), Kept(history)
{
}

TTable::~TTable() = default;

// --- records -------------------------------------------------------------------

TPlace TTable::CardPlace(int s) const
{
    return Now.Places[CheckSlot(s)];
}

int TTable::PileCount(int p) const
{
    return Now.Counts[CheckPile(p)];
}

int TTable::PileCards(int p, int k) const
{
    return Now.Piles[CheckPile(p)][CheckRange<int>(k, 0, PileCapacity)];
}

TPoint TTable::PilePos(int p) const
{
    return Anchors[CheckPile(p)];
}

TPoint TTable::CardPos(int s) const
{
    if (IsDragging && CheckSlot(s) == Hand.Slot)
        return Hand.At;
    return PlaceOnTable(Now.Places[CheckSlot(s)]);
}

TPoint TTable::PlaceOnTable(TPlace place) const
{
    // The dial stacks its cards exactly; a tableau pile shows a strip of each
    // card below the top.
    const TPoint anchor = Anchors[place.Pile];
    return IsDial(place.Pile) ? anchor : TPoint{anchor.x, anchor.y + FanStep * (place.Pos - 1)};
}

TDeck& TTable::Deck() const
{
    if (Trump == nullptr)
        throw std::logic_error("the table has no deck to deal from");
    return *Trump;
}

int TTable::Top(int p) const
{
    return Now.Piles[p][Now.Counts[p]];
}

TIdentity TTable::IdentityOf(int s) const
{
    return Deck().Identity(s);
}

// --- layout and piles ------------------------------------------------------------

void TTable::InitLayout()
{
    for (int i = 1; i <= 4; ++i) {
        Anchors[i] = {TableauLeft + ColumnStep * i, TopRowY};
        Anchors[i + 4] = {TableauLeft + ColumnStep * i, BottomRowY};
    }
    // The dial: a circle round its centre, one o'clock at 300 degrees running
    // clockwise on screen to twelve o'clock at 270.
    for (int hour = 1; hour <= Hours; ++hour) {
        const int p = DialPile(hour);
        const auto angle = static_cast<double>((p + 1) * std::numbers::pi_v<long double> / 6);
        Anchors[p] = {static_cast<int>(std::nearbyint(std::cos(angle) * DialRadius)) + DialCentreX,
                      static_cast<int>(std::nearbyint(std::sin(angle) * DialRadius)) + DialCentreY};
    }
}

void TTable::PutCard(int p, int s)
{
    CheckPile(p);
    CheckSlot(s);
    const auto k = CheckRange<std::int8_t>(Now.Counts[p] + 1, 0, PileCapacity);
    Now.Counts[p] = k;
    Now.Piles[p][k] = static_cast<std::uint8_t>(s);
    Now.Places[s] = {static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(k)};

    const TPoint at = PlaceOnTable(Now.Places[s]);
    View->MoveCard(s, at.x, at.y);
    Raise(s);
    View->ShowCard(s);
    DescribePile(p);
}

void TTable::Raise(int s)
{
    const auto it = std::find(Now.Stacking.begin(), Now.Stacking.end(), static_cast<std::uint8_t>(s));
    std::rotate(it, it + 1, Now.Stacking.end());
    View->BringToFront(s);
}

void TTable::DescribePile(int p)
{
    const int count = Now.Counts[p];
    for (int k = 1; k <= count; ++k)
        View->DescribePlace(Now.Piles[p][k], p, count - k);
}

// The card goes into the hand: its records stay as they were, so the rules can
// still tell where it came from, and it stays where it is on screen.
void TTable::TakeCard(int p)
{
    CheckPile(p);
    Now.Counts[p] = CheckRange<std::int8_t>(Now.Counts[p] - 1, 0, PileCapacity);
    DescribePile(p);
}

// The one card of its pile the rules let move.
bool TTable::IsTopCard(int s) const
{
    const TPlace place = Now.Places[CheckSlot(s)];
    return MovablePosition(place.Pile, Now.Counts[place.Pile]) == place.Pos;
}

void TTable::LayOut()
{
    // Every card on a pile goes to its place, then all are raised from the
    // back to the front, so each lies over and under the cards the record says.
    for (int p = 1; p <= PileTotal; ++p)
        for (int k = 1; k <= Now.Counts[p]; ++k) {
            const int s = Now.Piles[p][k];
            const TPoint at = PlaceOnTable(Now.Places[s]);
            View->MoveCard(s, at.x, at.y);
        }
    for (const std::uint8_t s : Now.Stacking)
        View->BringToFront(s);
    for (int p = 1; p <= PileTotal; ++p) {
        for (int k = 1; k <= Now.Counts[p]; ++k)
            View->ShowCard(Now.Piles[p][k]);
        DescribePile(p);
    }
}

// --- a game ----------------------------------------------------------------------

void TTable::Deal()
{
    TDeck& deck = Deck();
    // A fresh table: nothing kept of the last game, not even past the piles'
    // counts, so that a deal lies alike on every table it is dealt on.
    Now.Counts.fill(0);
    Now.Piles = {};

    // Each hour's starting card moves into a fixed slot, 51 down to 40, so a
    // second deal from the same order exchanges each with itself.
    for (int hour = 1; hour <= Hours; ++hour) {
        const TIdentity card = StartingCard(hour);
        const int slot = SlotCount - hour;
        deck.Exchange(slot, deck.SlotOf(card.Suit, card.Rank));
        PutCard(DialPile(hour), slot);
    }
    // The other forty round the tableau, five a pile.
    for (int k = 0; k < SlotCount - Hours; ++k)
        PutCard(k % TableauPiles + 1, k);
}

void TTable::DealAndPlay()
{
    // A card still in the hand (a button pressed from the keyboard during a
    // drag) goes home first; its drag must not outlive the deal. The game it
    // belonged to is over: its history goes before, so that putting the card
    // back is no business of it.
    ForgetHistory();
    (void)ReturnHand();
    Deal();
    IsPlaying = true;
    IsAuto = false;
    Kept.Start(Now);
}
