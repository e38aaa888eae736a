#include "Sheet.h"

#include "CardBack.h"
#include "CardLayout.h"
#include "Faces.h"
#include "SuitSigns.h"

TCanvas DrawSheet(int scale)
{
    TCanvas sheet(SheetColumns * CellWidth, SheetRows * CellHeight, scale, TInk::Paper);
    for (int suit = 0; suit < SuitCount; ++suit)
        for (int rank = 1; rank <= SheetColumns; ++rank)
            sheet.Blit(CardFace(suit, rank, scale), (rank - 1) * CellWidth, suit * CellHeight);
    // The last row: the game never shows it, but a sheet of cards has a back.
    sheet.Blit(CardBack(scale), 0, SuitCount * CellHeight);
    sheet.Blit(BlankCard(TInk::Green, scale), CellWidth, SuitCount * CellHeight);
    return sheet;
}
