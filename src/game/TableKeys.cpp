// The keyboard on the table: keys 1 to 8 take a card into the hand and drop
// it on a pile, Enter sends it to the dial, Esc puts it back. And where each
// card lies, told to the view for those who do not see the table.
#include "Table.h"

#include "TableInternal.h"

using namespace table_detail;
using namespace rules;

void TTable::KeyPile(int p)
{
    CheckRange<int>(p, 1, TableauPiles);
    // The mouse has the hand while it drags; outside a game no card is shown.
    if (IsDragging || !IsPlaying)
        return;
    if (IsKeyHolding) {
        const int s = Hand.Slot;
        LetGoOfKeyCard();
        DropCard(p, s);
        EndStep();
        // The key that drops a card is the keyboard's release of it.
        CheckClear();
        return;
    }
    if (Counts[p] == 0)
        return;
    // As the mouse picks a card up: out of the pile's count, in front of
    // everything, and where it was until it is dropped.
    const int s = Top(p);
    BeginStep();
    TakeCard(p);
    Raise(s);
    Hand = {static_cast<std::uint8_t>(s), CardPos(s), 0, 0};
    IsKeyHolding = true;
    View.MarkHeld(s, true);
}

void TTable::KeyClock()
{
    if (!IsKeyHolding)
        return;
    const int s = Hand.Slot;
    LetGoOfKeyCard();
    DropCard(ClockPile(s), s);
    EndStep();
    CheckClear();
}

void TTable::KeyPutBack()
{
    if (!IsKeyHolding)
        return;
    ReturnHand();
    CheckClear();
}

bool TTable::LetGoOfKeyCard()
{
    if (!IsKeyHolding)
        return false;
    IsKeyHolding = false;
    View.MarkHeld(Hand.Slot, false);
    return true;
}

void TTable::DescribePile(int p)
{
    const int count = Counts[p];
    for (int k = 1; k <= count; ++k)
        View.DescribePlace(Piles[p][k], p, count - k);
}
