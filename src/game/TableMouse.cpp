// The mouse on a card: pick up the top card of a tableau pile, drag it, drop
// it; or double-click it to send it to its hour on the dial.
#include "Table.h"

#include "RunError.h"
#include "TableInternal.h"

#include <cstdint>

using namespace table_detail;
using namespace rules;

TCommandResult TTable::CardMouseDown(int s, bool isDouble, int x, int y)
{
    // A second button pressed during a drag does nothing, nor does a press
    // while the keys hold a card.
    if (IsDragging || IsKeyHolding)
        return {};
    // Dial cards and covered tableau cards stay put.
    if (!IsTopCard(s))
        return {};
    // A press that is not on the card does not pick it up. The mouse reports a
    // press to the card that holds it, wherever the pointer is: with one button
    // held on a card, another button pressed elsewhere arrives here.
    if (x < 0 || y < 0 || x >= CardWidth || y >= CardHeight)
        return {};

    BeginStep();
    TakeCard(Now.Places[s].Pile);
    Raise(s);
    if (isDouble) {
        // The second press of a double-click: straight to the dial if it fits
        // there, else back. No drag.
        const int p = ClockPile(s);
        DropCard(p, s);
        return EndStep(CardMove(s, p));
    }
    Hand = {static_cast<std::uint8_t>(s), CardPos(s), static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)};
    IsDragging = true;
    return {};
}

// x, y are the pointer within the card. The card follows the pointer on each
// axis on its own, as long as it stays whole inside the part of the table it
// must keep to; it is not pushed to the edge.
void TTable::CardMouseMove(int s, int x, int y, const TRect& within)
{
    // Only the card in the hand follows the pointer.
    if (!IsDragging || CheckSlot(s) != Hand.Slot)
        return;
    const int nl = Hand.At.x + RideX + x - Hand.GrabX;
    const int nt = Hand.At.y + RideY + y - Hand.GrabY;
    if (nl >= within.Left && nl <= within.Left + within.Width - CardWidth)
        Hand.At.x = nl;
    if (nt >= within.Top && nt <= within.Top + within.Height - CardHeight)
        Hand.At.y = nt;
    View->MoveCard(s, Hand.At.x, Hand.At.y);
}

TCommandResult TTable::CardMouseUp(int s)
{
    CheckSlot(s);
    TCommandResult made;
    if (IsDragging) {
        // The release ends the drag of the card in the hand, whichever card it
        // reached: should the mouse's release ever arrive at another card, that
        // card is on a pile already and must not be dropped a second time.
        s = Hand.Slot;
        const int p = DropPile(s);
        try {
            DropCard(p, s);
        } catch (...) {
            // Never leave a drag running that no release can end: every later
            // press would be ignored.
            IsDragging = false;
            (void)EndStep(CardMove(s, p));
            throw;
        }
        made = EndStep(CardMove(s, p));
        // With auto-play on, the sweep inside DropCard has run by now.
        IsDragging = false;
    }
    // The only place a win is seen.
    made.Won = DialComplete();
    return made;
}

// Left of the dial's edge a card goes to its hour, wherever it was released.
// Over the tableau, the column and row under the card's corner name the pile.
// Anywhere else (only reachable on an enlarged window) the card goes back to
// the pile it came from, so a drop always ends the drag with the card on a pile.
int TTable::DropPile(int s) const
{
    const TPoint pos = CardPos(s);
    if (pos.x < DialEdge)
        return ClockPile(s);
    const int column = (pos.x - ColumnOrigin) / ColumnStep;
    const int row = pos.y / RowHeight;
    if (column >= 1 && column <= 4 && row >= 0 && row <= 1)
        return column + 4 * row;
    return Now.Places[s].Pile;
}

TCommandResult TTable::ReturnHand()
{
    if (!IsDragging && !LetGoOfKeyCard())
        return {};
    const int s = Hand.Slot;
    const int p = Now.Places[s].Pile;
    PutCard(p, s);
    IsDragging = false;
    return EndStep(CardMove(s, p));
}
