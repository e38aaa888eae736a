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

class TTableView
{
public:
    virtual ~TTableView() = default;

    // Moves card s's top-left corner to (left, top).
    virtual void MoveCard(int s, int left, int top) = 0;
    // Raises card s above every other card.
    virtual void BringToFront(int s) = 0;
    virtual void ShowCard(int s) = 0;

    // The slide: the card is drawn see-through while it moves, and each step
    // is shown before the next one starts, at the slide's pace.
    virtual void SetCardTransparent(int s, bool on) = 0;
    virtual void ShowSlideStep(int s) = 0;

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
    void SetCardTransparent(int, bool) override {}
    void ShowSlideStep(int) override {}
    void MarkWin() override {}
    void ShowMessage(const std::string&) override {}
};
