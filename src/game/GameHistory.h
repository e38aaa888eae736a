#pragma once
// The running game's history, on its own: the table as dealt, then the table
// after each step, the move that made each step, how far along it the game
// stands, and what the solver said of each position once it was asked. The
// window owns it and hands it to the table, which writes it as its commands
// make steps and reads it back for undo and redo; the coach and the record
// read it. Entry 0 is the table as dealt, made by nothing.

#include "Solver.h"
#include "Table.h"

#include <optional>
#include <vector>

class TGameHistory
{
public:
    // No game: nothing kept.
    bool Empty() const { return Entries.empty(); }
    // Steps kept, done and undone, and how many of them are done.
    int Length() const;
    int Position() const { return At; }
    // The table after step i (0..Length; 0: as dealt).
    const TState& StateAt(int i) const;
    // What made step i (1..Length).
    TTableMove Move(int i) const;
    // Entry i (0..Length) as a command hands it on.
    TStepEntry Entry(int i) const;
    // What the solver said of the position after step i (0..Length), if it
    // was asked since the entry was last changed.
    std::optional<TVerdict> Verdict(int i) const;
    void SetVerdict(int i, TVerdict verdict);

    // A game dealt: the table as it lies is entry 0, and the position 0.
    void Start(const TState& dealt);
    void Forget();
    // Entry i is now state: the same step, a table laid by hand before a
    // command, or which card lies over which as a record kept it. What the
    // solver said stays only while the cards lie where they did.
    void SetState(int i, const TState& state);
    // A step made at the position: the steps past it are forgotten, and the
    // position is the new step.
    void Push(const TState& state, const TTableMove& move);
    // Undo, redo, or a jump: the position is now position (0..Length).
    void MoveTo(int position);

private:
    struct TEntry {
        TState State;
        TTableMove Move;
        std::optional<TVerdict> Verdict;
    };
    std::vector<TEntry> Entries; // during a game: [0] as dealt, [i] after step i
    int At = 0;
};
