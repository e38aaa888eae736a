#include "Sheet.h"

#include "CardBack.h"
#include "CardLayout.h"
#include "Faces.h"
#include "SuitSigns.h"

int DotsAt(double scale, int pixels)
{
    return DotEdge(scale, pixels);
}

QImage SheetImage(double scale)
{
    CheckScale(scale);
    // The cells stand a whole cell's dots apart, so every cell is the same picture
    // wherever it stands; each is drawn on its own and copied in.
    const int cellWide = DotsAt(scale, CellWidth);
    const int cellHigh = DotsAt(scale, CellHeight);
    QImage sheet = InkImage(SheetColumns * cellWide, SheetRows * cellHigh, TInk::Paper);
    for (int suit = 0; suit < SuitCount; ++suit)
        for (int rank = 1; rank <= SheetColumns; ++rank)
            CardFace(suit, rank, scale).CopyInto(sheet, (rank - 1) * cellWide, suit * cellHigh);
    // The last row: the game never shows it, but a sheet of cards has a back.
    CardBack(scale).CopyInto(sheet, 0, SuitCount * cellHigh);
    BlankCard(TInk::Green, scale).CopyInto(sheet, cellWide, SuitCount * cellHigh);
    return sheet;
}
