// tovrel_drawsheet: draws the card sheet and writes it as an indexed PNG.
//
//   tovrel_drawsheet SHEET.png [DOUBLE.png]
//
// SHEET.png gets the sheet itself (resources/cards.png); DOUBLE.png, when
// given, the sheet at twice its size, each pixel a 2 x 2 block (docs/cards-x2.png).
#include "Sheet.h"

#include <QImage>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s SHEET.png [DOUBLE.png]\n", argv[0]);
        return 2;
    }
    try {
        const TCanvas sheet = DrawSheet();
        if (!sheet.ToImage().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", argv[1]);
            return 1;
        }
        if (argc == 3) {
            if (!sheet.Enlarged(2).ToImage().save(QString::fromLocal8Bit(argv[2]), "PNG")) {
                std::fprintf(stderr, "cannot write %s\n", argv[2]);
                return 1;
            }
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
