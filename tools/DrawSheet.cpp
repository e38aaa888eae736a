// tovrel_drawsheet: draws the card sheet and writes it as an indexed PNG.
//
//   tovrel_drawsheet SHEET.png [SHEET2X.png]
//
// SHEET.png gets the sheet itself (resources/cards.png); SHEET2X.png, when
// given, the same sheet drawn at twice the size for screens with twice the
// pixels to the inch (resources/cards@2x.png).
#include "Sheet.h"

#include <QImage>

#include <cstdio>
#include <exception>

namespace
{

bool Write(int scale, const char* path)
{
    if (DrawSheet(scale).ToImage().save(QString::fromLocal8Bit(path), "PNG"))
        return true;
    std::fprintf(stderr, "cannot write %s\n", path);
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s SHEET.png [SHEET2X.png]\n", argv[0]);
        return 2;
    }
    try {
        if (!Write(1, argv[1]))
            return 1;
        if (argc == 3 && !Write(2, argv[2]))
            return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
