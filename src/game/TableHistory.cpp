// Taking moves back: the running game's history, a list of whole table states
// with a position in it. Undo and redo each lay one state out again; a replay
// of the moves that made the steps rebuilds the list.
#include "Table.h"

#include "GameHistory.h"
#include "TableInternal.h"

#include <algorithm>
#include <utility>

using namespace table_detail;
using namespace rules;

namespace
{

// Where a replayed step's calls go: nowhere.
TNoView Nowhere;

// Silences the table's view for as long as it lives.
class TQuietView
{
public:
    TQuietView(TTableView*& view) : View(view), Was(std::exchange(view, &Nowhere)) {}
    ~TQuietView() { View = Was; }
    TQuietView(const TQuietView&) = delete;
    TQuietView& operator=(const TQuietView&) = delete;

private:
    TTableView*& View;
    TTableView* Was;
};

// The same cards on the same piles, whatever lies over what.
bool SameRecords(const TState& a, const TState& b)
{
    return a.Places == b.Places && a.Counts == b.Counts && a.Piles == b.Piles;
}

} // namespace

void TTable::BeginStep()
{
    StepOpen = true;
    // In play the table already stands as the entry at the position has it,
    // unless cards were laid by hand (PutCard, TakeCard: a position a test
    // sets up). Then that is where the command starts from, and where an undo
    // of its step comes back to.
    if (IsPlaying && !Kept.Empty())
        Kept.SetState(Kept.Position(), Now);
}

TCommandResult TTable::EndStep(const TTableMove& move)
{
    TCommandResult made;
    if (!std::exchange(StepOpen, false) || !IsPlaying || Kept.Empty())
        return made;
    const int position = Kept.Position();
    const TState& at = Kept.StateAt(position);
    if (SameRecords(Now, at)) {
        // A card put back where it was, or a sweep that found nothing to move:
        // nothing to take back. A card put back lies in front now, as every
        // card put on a pile does; the entry at the position is the table as
        // it stands, so that an undo of the next step comes back to it.
        if (Now.Stacking != at.Stacking) {
            Kept.SetState(position, Now);
            made.Restacked = Kept.Entry(position);
        }
        return made;
    }
    Kept.Push(Now, move);
    made.Step = Kept.Entry(Kept.Position());
    return made;
}

bool TTable::AdoptStacking(const std::array<std::uint8_t, SlotCount>& order)
{
    if (!IsPlaying || Kept.Empty())
        return false;
    std::array<bool, SlotCount> seen{};
    for (const std::uint8_t s : order) {
        if (s >= SlotCount || seen[s])
            return false;
        seen[s] = true;
    }
    Now.Stacking = order;
    Kept.SetState(Kept.Position(), Now);
    return true;
}

void TTable::ForgetHistory()
{
    Kept.Forget();
    StepOpen = false;
}

bool TTable::CanUndo() const
{
    return IsPlaying && !IsDragging && !IsKeyHolding && Kept.Position() > 0;
}

bool TTable::CanRedo() const
{
    return IsPlaying && !IsDragging && !IsKeyHolding && Kept.Position() < Kept.Length();
}

TCommandResult TTable::Undo()
{
    if (!CanUndo())
        return {};
    Kept.MoveTo(Kept.Position() - 1);
    Restore(Kept.StateAt(Kept.Position()));
    TCommandResult made;
    made.Moved = Kept.Position();
    return made;
}

TCommandResult TTable::Redo()
{
    if (!CanRedo())
        return {};
    Kept.MoveTo(Kept.Position() + 1);
    Restore(Kept.StateAt(Kept.Position()));
    TCommandResult made;
    made.Moved = Kept.Position();
    made.Won = DialComplete();
    return made;
}

void TTable::GoToStep(int position)
{
    if (!IsPlaying || IsDragging || IsKeyHolding)
        return;
    Kept.MoveTo(CheckRange<int>(position, 0, Kept.Length()));
    Now = Kept.StateAt(Kept.Position());
}

void TTable::Restore(const TState& state)
{
    Now = state;
    LayOut();
}

bool TTable::ReplayStep(const TTableMove& move)
{
    if (!IsPlaying || IsDragging || IsKeyHolding || Kept.Empty())
        return false;
    const TQuietView quiet(View);
    const TState was = Now;
    const int position = Kept.Position();

    BeginStep();
    if (move.Kind == TTableMove::TKind::AutoButton) {
        AutoMove();
    } else {
        // As the player's hand does: the top card of a tableau pile is taken
        // up, and put where it goes if it fits there once off its pile.
        const int s = move.Slot;
        const bool known = s >= 0 && s < SlotCount && move.To >= 1 && move.To <= PileTotal;
        if (!known || !IsTopCard(s)) {
            StepOpen = false;
            return false;
        }
        TakeCard(Now.Places[s].Pile);
        Raise(s);
        if (!CanPut(move.To, s)) {
            Now = was;
            StepOpen = false;
            return false;
        }
        // The drop DropCard makes of a card that fits, auto-play or not.
        PutCard(move.To, s);
        if (move.Sweep)
            AutoMove();
    }
    (void)EndStep(move);
    return Kept.Position() != position;
}
