// The rules of the game, its end, and auto-play with its slide.
#include "Table.h"

#include "Deck.h"
#include "RunError.h"
#include "TableInternal.h"

#include <cstdint>
#include <string>

using namespace table_detail;
using namespace rules;

namespace
{

// The end-of-game box: the word framed by blank lines and ideographic spaces,
// so it stands in the middle of the box.
std::string EndMessage(const char* word)
{
    return std::string("\r\r\r\u3000\u3000\u3000") + word + "\u3000\u3000\u3000\r\r\r";
}

} // namespace

// An empty pile takes any card. A tableau pile takes a card one rank lower, of
// any suit; a dial pile the card of its own suit one rank higher, the Ace
// following the King.
bool TTable::CanPut(int p, int s) const
{
    CheckPile(p);
    CheckSlot(s);
    if (Counts[p] == 0)
        return true;
    const TIdentity card = IdentityOf(s);
    const TIdentity top = IdentityOf(Top(p));
    return IsTableau(p) ? FitsOnTableau(card, top) : FitsOnDial(card, top);
}

// The one dial pile a card can ever go to: the pile holding the card one rank
// below it in its suit (the King below the Ace). While that card is still in
// the tableau there is none, and the card belongs where it came from. Whether
// that card is on top is for CanPut to judge.
int TTable::ClockPile(int s) const
{
    const TIdentity before = Predecessor(IdentityOf(s));
    const int q = Deck().SlotOf(before.Suit, before.Rank);
    return IsDial(Places[q].Pile) ? Places[q].Pile : Places[s].Pile;
}

// s is in the hand. It goes on p if the rules allow, else back to the pile and
// place it came from.
void TTable::DropCard(int p, int s)
{
    if (CanPut(p, s)) {
        PutCard(p, s);
        if (IsAuto)
            AutoMove();
    } else {
        PutCard(Places[s].Pile, s);
    }
}

// Won when every hour shows its own rank on top: Ace at one o'clock up to the
// Queen at twelve.
void TTable::CheckClear()
{
    for (int hour = Hours; hour >= 1; --hour) {
        const int p = DialPile(hour);
        if (Counts[p] == 0 || !ShowsItsHour(hour, IdentityOf(Top(p))))
            return;
    }
    GameOver(true);
}

void TTable::GameOver(bool win)
{
    // Giving up during a drag puts the card back before the message shows.
    ReturnHand();
    ForgetHistory();
    if (win)
        View.MarkWin();
    View.ShowMessage(EndMessage(win ? "おめでとう" : "残念でした"));
    // The clock runs on while the box is open.
    IsPlaying = false;
}

// Sends every tableau top card that fits to the dial, pass after pass over the
// eight piles, until a pass moves nothing. Cards never go from one tableau pile
// to another here.
void TTable::AutoMove()
{
    bool moved = true;
    while (moved) {
        moved = false;
        for (int p = 1; p <= TableauPiles; ++p) {
            if (Counts[p] == 0)
                continue;
            const int c = Top(p);
            const int t = ClockPile(c);
            if (t != p && CanPut(t, c)) {
                TakeCard(p);
                SlideCard(t, c);
                PutCard(t, c);
                moved = true;
            }
        }
    }
}

// Moves card s to pile p's anchor in a hundred painted steps, see-through on
// the way. The card keeps its place in the stacking order, so it passes under
// cards put after it; the records are not touched.
void TTable::SlideCard(int p, int s)
{
    CheckPile(p);
    const TPoint from = CardPos(s);
    const auto x0 = CheckRange<std::uint16_t>(from.x, 0, UINT16_MAX);
    const auto y0 = CheckRange<std::uint16_t>(from.y, 0, UINT16_MAX);
    const int dx = Anchors[p].x - x0;
    const int dy = Anchors[p].y - y0;

    View.SetCardTransparent(s, true);
    for (int step = 1; step <= SlideSteps; ++step) {
        // Integer division truncates toward zero, for slides to the left too.
        View.MoveCard(s, x0 + step * dx / SlideSteps, y0 + step * dy / SlideSteps);
        View.ShowSlideStep(s);
    }
    View.SetCardTransparent(s, false);
}

bool TTable::ToggleAutoMode()
{
    // A card in the hand goes back first: the sweep must not move the card it
    // was taken from, nor leave it to land on a pile that changed under it.
    ReturnHand();
    IsAuto = !IsAuto;
    if (IsAuto) {
        BeginStep();
        AutoMove();
        EndStep();
        // A sweep that completes the dial during a game wins it at once rather
        // than waiting for the next click on a card.
        if (IsPlaying)
            CheckClear();
    }
    return IsAuto;
}
