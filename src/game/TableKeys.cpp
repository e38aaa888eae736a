// The keyboard on the table: keys 1 to 8 take a card into the hand and drop
// it on a pile, Enter sends it to the dial, Esc puts it back.
#include "Table.h"

#include "TableInternal.h"

#include <optional>

using namespace table_detail;
using namespace rules;

TCommandResult TTable::KeyPile(int p)
{
    CheckRange<int>(p, 1, TableauPiles);
    // The mouse has the hand while it drags; outside a game no card is shown.
    if (IsDragging || !IsPlaying)
        return {};
    if (IsKeyHolding) {
        const int s = Hand.Slot;
        LetGoOfKeyCard();
        DropCard(p, s);
        TCommandResult made = EndStep(CardMove(s, p));
        // The key that drops a card is the keyboard's release of it.
        made.Won = DialComplete();
        return made;
    }
    const std::optional<int> k = MovablePosition(p, Now.Counts[p]);
    if (!k)
        return {};
    // As the mouse picks a card up: out of the pile's count, in front of
    // everything, and where it was until it is dropped.
    const int s = Now.Piles[p][*k];
    BeginStep();
    TakeCard(p);
    Raise(s);
    Hand = {static_cast<std::uint8_t>(s), CardPos(s), 0, 0};
    IsKeyHolding = true;
    View->MarkHeld(s, true);
    return {};
}

TCommandResult TTable::KeyClock()
{
    if (!IsKeyHolding)
        return {};
    const int s = Hand.Slot;
    LetGoOfKeyCard();
    const int p = ClockPile(s);
    DropCard(p, s);
    TCommandResult made = EndStep(CardMove(s, p));
    made.Won = DialComplete();
    return made;
}

TCommandResult TTable::KeyPutBack()
{
    if (!IsKeyHolding)
        return {};
    TCommandResult made = ReturnHand();
    made.Won = DialComplete();
    return made;
}

bool TTable::LetGoOfKeyCard()
{
    if (!IsKeyHolding)
        return false;
    IsKeyHolding = false;
    View->MarkHeld(Hand.Slot, false);
    return true;
}
