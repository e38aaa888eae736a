// The table's records, its geometry and the deal.
#include "Table.h"

#include "Deck.h"
#include "RunError.h"
#include "TableInternal.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

using namespace table_detail;
using namespace rules;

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

TPoint TTable::CardPos(int s) const
{
    if (IsDragging && CheckSlot(s) == Hand.Slot)
        return Hand.At;
    return PlaceOnTable(Places[CheckSlot(s)]);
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
    return Piles[p][Counts[p]];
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
    const auto k = CheckRange<std::int8_t>(Counts[p] + 1, 0, PileCapacity);
    Counts[p] = k;
    Piles[p][k] = static_cast<std::uint8_t>(s);
    Places[s] = {static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(k)};

    const TPoint at = PlaceOnTable(Places[s]);
    View.MoveCard(s, at.x, at.y);
    Raise(s);
    View.ShowCard(s);
    DescribePile(p);
}

// The card goes into the hand: its records stay as they were, so the rules can
// still tell where it came from, and it stays where it is on screen.
void TTable::TakeCard(int p)
{
    CheckPile(p);
    Counts[p] = CheckRange<std::int8_t>(Counts[p] - 1, 0, PileCapacity);
    DescribePile(p);
}

// Only the top card of a tableau pile may be picked up; dial cards never move.
bool TTable::IsTopCard(int s) const
{
    const TPlace place = Places[CheckSlot(s)];
    return IsTableau(place.Pile) && Counts[place.Pile] == place.Pos;
}

// --- a game ----------------------------------------------------------------------

void TTable::Deal()
{
    TDeck& deck = Deck();
    Counts.fill(0);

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
    // drag) goes home first; its drag must not outlive the deal.
    ReturnHand();
    ForgetHistory();
    Deal();
    IsPlaying = true;
    IsAuto = false;
}
