// Taking moves back: the running game's history, a list of whole table states
// with a position in it. Undo and redo each lay one state out again; a replay
// of the moves that made the steps rebuilds the list.
#include "Table.h"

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
    if (IsPlaying && !History.empty())
        History[Position].State = Now;
}

TCommandResult TTable::EndStep(const TTableMove& move)
{
    TCommandResult made;
    if (!std::exchange(StepOpen, false) || !IsPlaying || History.empty())
        return made;
    const TEntry& at = History[Position];
    if (SameRecords(Now, at.State)) {
        // A card put back where it was, or a sweep that found nothing to move:
        // nothing to take back. A card put back lies in front now, as every
        // card put on a pile does; the entry at the position is the table as
        // it stands, so that an undo of the next step comes back to it.
        if (Now.Stacking != at.State.Stacking) {
            History[Position].State = Now;
            made.Restacked = Step(Position);
        }
        return made;
    }
    History.resize(Position + 1);
    History.push_back({Now, move});
    ++Position;
    made.Step = Step(Position);
    return made;
}

bool TTable::AdoptStacking(const std::array<std::uint8_t, SlotCount>& order)
{
    if (!IsPlaying || History.empty())
        return false;
    std::array<bool, SlotCount> seen{};
    for (const std::uint8_t s : order) {
        if (s >= SlotCount || seen[s])
            return false;
        seen[s] = true;
    }
    Now.Stacking = order;
    History[Position].State.Stacking = order;
    return true;
}

void TTable::ForgetHistory()
{
    History.clear();
    Position = 0;
    StepOpen = false;
}

int TTable::HistoryLength() const
{
    return History.empty() ? 0 : static_cast<int>(History.size()) - 1;
}

TTableMove TTable::StepMove(int i) const
{
    return History[CheckRange<int>(i, 1, HistoryLength())].Move;
}

TStepEntry TTable::Step(int i) const
{
    const TEntry& entry = History[CheckRange<int>(i, 0, HistoryLength())];
    return {i, entry.Move, entry.State, HistoryLength()};
}

bool TTable::CanUndo() const
{
    return IsPlaying && !IsDragging && !IsKeyHolding && Position > 0;
}

bool TTable::CanRedo() const
{
    return IsPlaying && !IsDragging && !IsKeyHolding && Position < HistoryLength();
}

TCommandResult TTable::Undo()
{
    if (!CanUndo())
        return {};
    --Position;
    Restore(History[Position].State);
    TCommandResult made;
    made.Moved = Position;
    return made;
}

TCommandResult TTable::Redo()
{
    if (!CanRedo())
        return {};
    ++Position;
    Restore(History[Position].State);
    TCommandResult made;
    made.Moved = Position;
    made.Won = DialComplete();
    return made;
}

void TTable::GoToStep(int position)
{
    if (!IsPlaying || IsDragging || IsKeyHolding)
        return;
    Position = CheckRange<int>(position, 0, HistoryLength());
    Now = History[Position].State;
}

void TTable::Restore(const TState& state)
{
    Now = state;
    LayOut();
}

bool TTable::ReplayStep(const TTableMove& move)
{
    if (!IsPlaying || IsDragging || IsKeyHolding || History.empty())
        return false;
    const TQuietView quiet(View);
    const TState was = Now;
    const int position = Position;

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
    return Position != position;
}
