#pragma once
// A stand-in for the window that records what the table told it: the list of
// every call, in order, and what those calls leave on screen (each card's last
// position, visibility and see-through state, the stacking order). A test may hook OnCall to look at the table in the
// middle of an operation (for instance during a slide). Where each card lies,
// told with every put and take, is kept apart (Described), not in the list.

#include "TableView.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

enum class TViewOp { Move, Front, Show, Transparent, Paint, MarkWin, Message, Held };

struct TViewCall {
    TViewOp Op;
    int Slot = -1;
    int X = 0; // Move: left; Transparent, Held: 1 on, 0 off
    int Y = 0;
    std::string Text;
    friend bool operator==(const TViewCall&, const TViewCall&) = default;
};

class TFakeView : public TTableView
{
public:
    std::array<TPoint, 52> Pos{};
    std::array<bool, 52> Visible{};
    std::array<bool, 52> SeeThrough{};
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
    void SetCardTransparent(int s, bool on) override
    {
        SeeThrough.at(s) = on;
        Record({TViewOp::Transparent, s, on ? 1 : 0, 0, {}});
    }
    void ShowSlideStep(int s) override { Record({TViewOp::Paint, s, 0, 0, {}}); }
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

    // The slots that slid, in order (each slide starts by turning see-through on).
    std::vector<int> SlidSlots() const
    {
        std::vector<int> slots;
        for (const TViewCall& c : Calls)
            if (c.Op == TViewOp::Transparent && c.X == 1)
                slots.push_back(c.Slot);
        return slots;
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
