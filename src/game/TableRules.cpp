// The rules of the game, its end, and auto-play with its slide.
#include "Table.h"

#include "Deck.h"
#include "RunError.h"
#include "TableInternal.h"

#include <cstdint>
#include <optional>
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
    const std::optional<TIdentity> top =
        Now.Counts[p] == 0 ? std::nullopt : std::optional<TIdentity>(IdentityOf(Top(p)));
    return FitsOn(p, IdentityOf(s), top);
}

// The one dial pile a card can ever go to: the pile holding the card one rank
// below it in its suit (the King below the Ace). While that card is still in
// the tableau there is none, and the card belongs where it came from. Whether
// that card is on top is for CanPut to judge. (An empty hour would take any
// card too, but only a position laid out by hand has one, and no command of
// the player's sends a card there.)
int TTable::ClockPile(int s) const
{
    const TIdentity before = Predecessor(IdentityOf(s));
    const int q = Deck().SlotOf(before.Suit, before.Rank);
    return IsDial(Now.Places[q].Pile) ? Now.Places[q].Pile : Now.Places[s].Pile;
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
        PutCard(Now.Places[s].Pile, s);
    }
}

// Won when every hour shows its own rank on top: Ace at one o'clock up to the
// Queen at twelve.
bool TTable::DialComplete() const
{
    for (int hour = Hours; hour >= 1; --hour) {
        const int p = DialPile(hour);
        if (Now.Counts[p] == 0 || !ShowsItsHour(hour, IdentityOf(Top(p))))
            return false;
    }
    return true;
}

void TTable::GameOver(bool win)
{
    // Giving up during a drag puts the card back before the message shows;
    // the game's history goes first, the card's return being no step of it.
    ForgetHistory();
    (void)ReturnHand();
    if (win)
        View->MarkWin();
    View->ShowMessage(EndMessage(win ? "おめでとう" : "残念でした"));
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
            const std::optional<int> k = MovablePosition(p, Now.Counts[p]);
            if (!k)
                continue;
            const int c = Now.Piles[p][*k];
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

// Asks the screen to slide card s to pile p's anchor. The card keeps its place
// in the stacking order, so it passes under cards put after it; the records are
// not touched.
void TTable::SlideCard(int p, int s)
{
    CheckPile(p);
    const TPoint from = CardPos(s);
    // The slide counts in unsigned 16-bit coordinates: a card never stands at a
    // negative one.
    const auto x0 = CheckRange<std::uint16_t>(from.x, 0, UINT16_MAX);
    const auto y0 = CheckRange<std::uint16_t>(from.y, 0, UINT16_MAX);
    View->SlideCard(s, {x0, y0}, Anchors[p]);
}

TCommandResult TTable::ToggleAutoMode()
{
    // A card in the hand goes back first: the sweep must not move the card it
    // was taken from, nor leave it to land on a pile that changed under it.
    TCommandResult made = ReturnHand();
    IsAuto = !IsAuto;
    if (IsAuto) {
        BeginStep();
        AutoMove();
        made.Step = EndStep({TTableMove::TKind::AutoButton}).Step;
        // A sweep that completes the dial during a game wins it at once rather
        // than waiting for the next click on a card.
        made.Won = IsPlaying && DialComplete();
    }
    return made;
}
