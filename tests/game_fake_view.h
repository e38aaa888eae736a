#pragma once
// A stand-in for the window that records what the table told it: the list of
// every call, in order, and what those calls leave on screen (each card's last
// position and visibility, the stacking order). A test may hook OnCall to look
// at the table in the middle of an operation (for instance during a slide).
// Where each card lies, told with every put and take, is kept apart, not in
// the list. TCommandLog runs the table's commands as the window does and
// records what they made.

#include "Table.h"
#include "TableView.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

enum class TViewOp { Move, Front, Show, Slide, MarkWin, Message, Held };

struct TViewCall {
    TViewOp Op;
    int Slot = -1;
    int X = 0; // Move: left; Slide: where it starts; Held: 1 on, 0 off
    int Y = 0;
    std::string Text;
    int ToX = 0; // Slide: where it ends
    int ToY = 0;
    friend bool operator==(const TViewCall&, const TViewCall&) = default;
};

class TFakeView : public TTableView
{
public:
    std::array<TPoint, 52> Pos{};
    std::array<bool, 52> Visible{};
    std::vector<int> Stacking; // back to front
    // The last place told for each card: its pile (0 before any) and how many
    // cards lie over it.
    struct TDescribed {
        int Pile = 0;
        int Depth = 0;
        friend bool operator==(const TDescribed&, const TDescribed&) = default;
    };
    std::array<TDescribed, 52> Described{};
    std::array<bool, 52> Held{};
    std::vector<TViewCall> Calls;
    std::vector<std::string> Messages;
    std::function<void(const TViewCall&)> OnCall;

    void MoveCard(int s, int left, int top) override
    {
        Pos.at(s) = {left, top};
        Record({TViewOp::Move, s, left, top, {}});
    }
    void BringToFront(int s) override
    {
        std::erase(Stacking, s);
        Stacking.push_back(s);
        Record({TViewOp::Front, s, 0, 0, {}});
    }
    void ShowCard(int s) override
    {
        Visible.at(s) = true;
        Record({TViewOp::Show, s, 0, 0, {}});
    }
    // A slide leaves the card where it ends, as the screen's does.
    void SlideCard(int s, TPoint from, TPoint to) override
    {
        Pos.at(s) = to;
        Record({TViewOp::Slide, s, from.x, from.y, {}, to.x, to.y});
    }
    void MarkWin() override { Record({TViewOp::MarkWin, -1, 0, 0, {}}); }
    void ShowMessage(const std::string& text) override
    {
        Messages.push_back(text);
        Record({TViewOp::Message, -1, 0, 0, text});
    }
    void DescribePlace(int s, int p, int depth) override { Described.at(s) = {p, depth}; }
    void MarkHeld(int s, bool on) override
    {
        Held.at(s) = on;
        Record({TViewOp::Held, s, on ? 1 : 0, 0, {}});
    }

    // The slots that slid, in order.
    std::vector<int> SlidSlots() const
    {
        std::vector<int> slid;
        for (const TViewCall& c : Calls)
            if (c.Op == TViewOp::Slide)
                slid.push_back(c.Slot);
        return slid;
    }
    long CountOf(TViewOp op) const
    {
        return std::count_if(Calls.begin(), Calls.end(), [op](const TViewCall& c) { return c.Op == op; });
    }
    // Position in the stacking order, higher is more in front; -1 if never raised.
    int Height(int s) const
    {
        const auto it = std::find(Stacking.begin(), Stacking.end(), s);
        return it == Stacking.end() ? -1 : static_cast<int>(it - Stacking.begin());
    }

private:
    void Record(const TViewCall& call)
    {
        Calls.push_back(call);
        if (OnCall)
            OnCall(call);
    }
};

// Runs a command as the window does: a game it won is ended there and then,
// its message shown. What the command made is handed back.
inline TCommandResult Ran(TTable& table, const TCommandResult& made)
{
    if (made.Won)
        table.GameOver(true);
    return made;
}

// What the window records of the commands it runs, as the commands report it:
// each step made, each position an undo or a redo reached, each entry a card
// put back changed, and each game's end (won or not, and how many messages
// had shown by then), recorded before a won game is ended.
struct TCommandLog {
    std::vector<int> StepsMade;
    std::vector<int> HistoryMoves;
    std::vector<int> StackingChanges;
    std::function<void(const TStepEntry& entry)> OnStackingChanged;
    struct TEnding {
        bool Won = false;
        std::size_t MessagesBefore = 0;
        friend bool operator==(const TEnding&, const TEnding&) = default;
    };
    std::vector<TEnding> Endings;

    TCommandResult Run(TTable& table, const TFakeView& view, const TCommandResult& made)
    {
        if (made.Restacked) {
            StackingChanges.push_back(made.Restacked->N);
            if (OnStackingChanged)
                OnStackingChanged(*made.Restacked);
        }
        if (made.Step)
            StepsMade.push_back(made.Step->N);
        if (made.Moved)
            HistoryMoves.push_back(*made.Moved);
        if (made.Won) {
            if (table.Playing())
                Endings.push_back({true, view.Messages.size()});
            table.GameOver(true);
        }
        return made;
    }
    // The give-up button: its end recorded before its message.
    void GiveUp(TTable& table, const TFakeView& view)
    {
        if (table.Playing())
            Endings.push_back({false, view.Messages.size()});
        table.GameOver(false);
    }
};
