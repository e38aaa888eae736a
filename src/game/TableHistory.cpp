// Taking moves back: the running game's history of whole table states. A step
// keeps the table as it stood before a move and after it (with the sweep that
// followed), so undo and redo each just lay one state out again.
#include "Table.h"

#include "TableInternal.h"

#include <algorithm>
#include <numeric>
#include <utility>

using namespace table_detail;
using namespace rules;

std::array<std::uint8_t, SlotCount> TTable::SortedStacking()
{
    // The cards are made in slot order, each over the one before.
    std::array<std::uint8_t, SlotCount> order{};
    std::iota(order.begin(), order.end(), std::uint8_t{0});
    return order;
}

void TTable::Raise(int s)
{
    const auto it = std::find(Stacking.begin(), Stacking.end(), static_cast<std::uint8_t>(s));
    std::rotate(it, it + 1, Stacking.end());
    View.BringToFront(s);
}

TTable::TState TTable::State() const
{
    return {Places, Counts, Piles, Stacking};
}

void TTable::BeginStep()
{
    StepStart = State();
    StepOpen = true;
}

void TTable::EndStep()
{
    if (!std::exchange(StepOpen, false))
        return;
    // A card put back where it was, or a sweep that found nothing to move,
    // leaves nothing to take back.
    TState now = State();
    const bool moved = now.Places != StepStart.Places || now.Counts != StepStart.Counts || now.Piles != StepStart.Piles;
    if (!IsPlaying || !moved)
        return;
    Done.push_back({StepStart, std::move(now)});
    Undone.clear();
}

void TTable::ForgetHistory()
{
    Done.clear();
    Undone.clear();
    StepOpen = false;
}

bool TTable::CanUndo() const
{
    return IsPlaying && !IsDragging && !IsKeyHolding && !Done.empty();
}

bool TTable::CanRedo() const
{
    return IsPlaying && !IsDragging && !IsKeyHolding && !Undone.empty();
}

void TTable::Undo()
{
    if (!CanUndo())
        return;
    Undone.push_back(Done.back());
    Done.pop_back();
    Restore(Undone.back().Before);
}

void TTable::Redo()
{
    if (!CanRedo())
        return;
    Done.push_back(Undone.back());
    Undone.pop_back();
    Restore(Done.back().After);
    CheckClear();
}

void TTable::Restore(const TState& state)
{
    Places = state.Places;
    Counts = state.Counts;
    Piles = state.Piles;
    // Every card on a pile goes to its place, then all are raised from the
    // back to the front, so each lies over and under the same cards as then.
    for (int p = 1; p <= PileTotal; ++p)
        for (int k = 1; k <= Counts[p]; ++k) {
            const int s = Piles[p][k];
            const TPoint at = PlaceOnTable(Places[s]);
            View.MoveCard(s, at.x, at.y);
        }
    for (const std::uint8_t s : state.Stacking)
        Raise(s);
    for (int p = 1; p <= PileTotal; ++p) {
        for (int k = 1; k <= Counts[p]; ++k)
            View.ShowCard(Piles[p][k]);
        DescribePile(p);
    }
}
