#pragma once
// The table's fixed geometry and index checks, shared by its source files.
// The table is designed for a 960 x 644 picture; nothing here scales.

#include "CardSize.h"
#include "Rules.h"
#include "RunError.h"
#include "Table.h"

namespace table_detail
{

// The tableau: two rows of four piles, cards fanned down so each shows a strip.
constexpr int TableauLeft = 542; // pile i of a row stands at 542 + 84 i
constexpr int ColumnStep = 84;
constexpr int TopRowY = 40;
constexpr int BottomRowY = 330;
constexpr int FanStep = 20;

// The dial: twelve hours on a circle.
constexpr int DialCentreX = 260;
constexpr int DialCentreY = 280;
constexpr int DialRadius = 250;

// Where a released card lands: left of DialEdge it goes to its dial pile; to
// the right the table is cut into columns starting 14 px left of each pile's
// anchor, and into two rows at y = 330.
constexpr int DialEdge = 612;
constexpr int ColumnOrigin = 528;
constexpr int RowHeight = 330;

// A dragged card rides half a card right of and below where it was grabbed.
constexpr int RideX = CardWidth / 2;
constexpr int RideY = CardHeight / 2;

inline int CheckSlot(int s)
{
    return CheckRange<int>(s, 0, SlotCount - 1);
}
inline int CheckPile(int p)
{
    return CheckRange<int>(p, 1, rules::PileTotal);
}

} // namespace table_detail
