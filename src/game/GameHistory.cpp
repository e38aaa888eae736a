/*
 * Keeps the game in one vector with a cursor, At, so undo and redo move only the cursor and leave
 * later entries and their verdicts in place until a Push cuts them off.
 */
#include "GameHistory.h"

#include "RunError.h"

int TGameHistory::Length() const
{
    // Three entries are the deal and two steps, so 2; an empty history also gives 0.
    return Entries.empty() ? 0 : static_cast<int>(Entries.size()) - 1;
}

// The reference points into the vector, so Push, Start or Forget can leave it dangling.
const TState& TGameHistory::StateAt(int i) const
{
    return Entries.at(static_cast<std::size_t>(CheckRange<int>(i, 0, Length()))).State;
}

TTableMove TGameHistory::Move(int i) const
{
    return Entries.at(static_cast<std::size_t>(CheckRange<int>(i, 1, Length()))).Move;
}

TStepEntry TGameHistory::Entry(int i) const
{
    const TEntry& entry = Entries.at(static_cast<std::size_t>(CheckRange<int>(i, 0, Length())));
    return {i, entry.Move, entry.State, Length()};
}

std::optional<TVerdict> TGameHistory::Verdict(int i) const
{
    return Entries.at(static_cast<std::size_t>(CheckRange<int>(i, 0, Length()))).Verdict;
}

void TGameHistory::SetVerdict(int i, TVerdict verdict)
{
    Entries.at(static_cast<std::size_t>(CheckRange<int>(i, 0, Length()))).Verdict = verdict;
}

void TGameHistory::Start(const TState& dealt)
{
    Entries.assign(1, {dealt, {}, std::nullopt});
    At = 0;
}

void TGameHistory::Forget()
{
    Entries.clear();
    At = 0;
}

void TGameHistory::SetState(int i, const TState& state)
{
    TEntry& entry = Entries.at(static_cast<std::size_t>(CheckRange<int>(i, 0, Length())));
    // Compared before the assignment below, which would make both sides equal.
    if (entry.State.Places != state.Places || entry.State.Counts != state.Counts || entry.State.Piles != state.Piles)
        entry.Verdict.reset();
    entry.State = state;
}

void TGameHistory::Push(const TState& state, const TTableMove& move)
{
    // With four entries and At 1, entries 2 and 3 go and the new step becomes entry 2.
    Entries.resize(static_cast<std::size_t>(At) + 1);
    Entries.push_back({state, move, std::nullopt});
    ++At;
}

void TGameHistory::MoveTo(int position)
{
    At = CheckRange<int>(position, 0, Length());
}
