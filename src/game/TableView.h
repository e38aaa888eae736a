#pragma once
// What the table shows on the screen. The window implements it with real card
// widgets and message boxes; the tests implement it with a recorder. The table
// only tells: it never asks the screen anything, since it knows itself where
// every card lies. Card positions are table pixels (origin top-left of the
// table, y down).

#include <string>

struct TPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// A slide is a hundred steps; at step k (1..100) the card has come k
// hundredths of the way on each axis, the division truncating toward zero (for
// slides to the left and upwards too), so step 100 ends exactly on to.
constexpr int SlideSteps = 100;
constexpr TPoint SlideStep(TPoint from, TPoint to, int step)
{
    return {from.x + step * (to.x - from.x) / SlideSteps, from.y + step * (to.y - from.y) / SlideSteps};
}

class TTableView
{
public:
    virtual ~TTableView() = default;

    // Moves card s's top-left corner to (left, top).
    virtual void MoveCard(int s, int left, int top) = 0;
    // Raises card s above every other card.
    virtual void BringToFront(int s) = 0;
    virtual void ShowCard(int s) = 0;

    // The slide: card s goes from from to to in SlideSteps steps (SlideStep
    // says where it stands at each), drawn see-through on the way, each step
    // shown before the next one starts, at the slide's pace; the call returns
    // once the card stands at to. The card keeps its place in the stacking
    // order, so it passes under every card raised after it.
    virtual void SlideCard(int s, TPoint from, TPoint to) = 0;

    // The end of a game: a won game turns the time panel fuchsia, then the
    // message is shown modally; the call returns once the player closed it.
    virtual void MarkWin() = 0;
    virtual void ShowMessage(const std::string& text) = 0;

    // For the keyboard and for those who do not see the table; a view that
    // shows neither need not take these.
    // Where card s lies: on pile p (1..20), with depth cards over it (0 for the
    // top card). Told for every card of a pile whenever a card goes onto it or
    // is taken from it.
    virtual void DescribePlace(int s, int p, int depth)
    {
        (void)s;
        (void)p;
        (void)depth;
    }
    // Card s is in the hand, held by the keys, or no longer: shown so that it
    // is plain which card the next key moves.
    virtual void MarkHeld(int s, bool on)
    {
        (void)s;
        (void)on;
    }
};

// A screen that shows nothing: for the programs that play the game without
// one (the solver's benchmark, the facts the benchmarks ask for).
class TNoView : public TTableView
{
public:
    void MoveCard(int, int, int) override {}
    void BringToFront(int) override {}
    void ShowCard(int) override {}
    void SlideCard(int, TPoint, TPoint) override {}
    void MarkWin() override {}
    void ShowMessage(const std::string&) override {}
};
