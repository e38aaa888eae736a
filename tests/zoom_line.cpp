// Where the mouse goes to win the sorted deal on a table at any zoom, for the
// script that plays the real game from outside: one move a line,
//   CARD FROM K TO PRESS_X PRESS_Y DROP_X DROP_Y
// the card's name, the pile it leaves and its place k there, the pile it goes
// to, then the screen point to press on the card and the one to release it at.
// The table's corner stands at (LEFT, TOP) on the screen and a table point
// (x, y) at LEFT + round(x ZOOM), TOP + round(y ZOOM).
//
// The piles are followed move by move from the first deal (designed_table.h),
// never from the game's own code. A card is pressed on its top strip, 10 table
// pixels down its middle, the part of a fanned card that shows; the program
// refuses a line in which that point lies under a card of another pile, or a
// card that is not on top of its tableau pile.
//
// A dragged card rides half a card right of and below the pointer's grab
// (36, 48 table pixels), so with the grab at (36, 10) its corner stands 38
// pixels below the pointer. It is released with its corner left of the dial's
// edge (x 612) for an hour of the dial, and in the middle of the destination's
// column (which starts 14 pixels left of the pile's anchor and is 84 wide) and
// well inside its row (the upper row above y 330, the lower one below) for a
// tableau pile; the pointer stays on the table throughout.
//   usage: zoom_line ZOOM LEFT TOP
#include "designed_table.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

constexpr int CardW = 72;
constexpr int CardH = 96;
constexpr int GrabX = CardW / 2;
constexpr int GrabY = 10;
constexpr int RideX = CardW / 2;
constexpr int RideY = CardH / 2;

struct TScreen {
    double Zoom;
    int Left;
    int Top;
    int X(int x) const { return Left + static_cast<int>(std::lround(x * Zoom)); }
    int Y(int y) const { return Top + static_cast<int>(std::lround(y * Zoom)); }
};

double Number(const char* text)
{
    std::size_t used = 0;
    const double value = std::stod(text, &used);
    if (text[used] != '\0')
        throw std::invalid_argument(text);
    return value;
}

// Does a card of another tableau pile lie over the point?
bool Covered(const std::vector<std::vector<std::string>>& piles, int own, designed::TSpot point)
{
    for (int p = 1; p <= 8; ++p) {
        if (p == own)
            continue;
        for (int k = 1; k <= static_cast<int>(piles[p].size()); ++k) {
            const designed::TSpot at = designed::Spot(p, k);
            if (point.X >= at.X && point.X < at.X + CardW && point.Y >= at.Y && point.Y < at.Y + CardH)
                return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: zoom_line ZOOM LEFT TOP\n");
        return 2;
    }
    TScreen screen{};
    try {
        screen = {Number(argv[1]), static_cast<int>(Number(argv[2])), static_cast<int>(Number(argv[3]))};
    } catch (const std::exception&) {
        std::fprintf(stderr, "zoom_line: ZOOM, LEFT and TOP must be numbers\n");
        return 2;
    }
    if (!(screen.Zoom > 0)) {
        std::fprintf(stderr, "zoom_line: the zoom must be above 0\n");
        return 2;
    }

    std::vector<std::vector<std::string>> piles(designed::FirstDeal.size());
    for (std::size_t p = 1; p < piles.size(); ++p)
        for (const designed::TDealt& card : designed::FirstDeal[p])
            piles[p].push_back(card.Name);

    for (const auto& [name, to] : designed::SortedDealWin) {
        int from = 0;
        for (int p = 1; p <= 8 && from == 0; ++p)
            if (!piles[p].empty() && piles[p].back() == name)
                from = p;
        if (from == 0) {
            std::fprintf(stderr, "zoom_line: %s is not on top of a tableau pile\n", name);
            return 1;
        }
        const int k = static_cast<int>(piles[from].size());
        const designed::TSpot card = designed::Spot(from, k);
        const designed::TSpot press{card.X + GrabX, card.Y + GrabY};
        if (Covered(piles, from, press)) {
            std::fprintf(stderr, "zoom_line: %s's top strip lies under another pile\n", name);
            return 1;
        }

        // Where the dragged card's corner should come to rest.
        designed::TSpot corner{};
        const int landing = to <= 8 ? static_cast<int>(piles[to].size()) + 1 : 1;
        const designed::TSpot target = designed::Spot(to, landing);
        if (to > 8) {
            // Over the hour, a little below it (any place left of the dial's
            // edge would do), the pointer on the table.
            corner = {target.X, target.Y + 40};
        } else {
            corner.X = target.X + 28;
            corner.Y = to <= 4 ? std::min(std::max(target.Y, 50), 320) : std::min(std::max(target.Y + 10, 340), 538);
        }
        // The card stays whole on the table: keep the corner where it can go.
        corner.X = std::min(std::max(corner.X, 0), designed::TableWidth - CardW);
        corner.Y = std::min(std::max(corner.Y, 0), designed::TableHeight - CardH);
        const designed::TSpot drop{corner.X - RideX + GrabX, corner.Y - RideY + GrabY};

        std::printf("%s %d %d %d %d %d %d %d\n", name, from, k, to, screen.X(press.X), screen.Y(press.Y),
                    screen.X(drop.X), screen.Y(drop.Y));
        piles[from].pop_back();
        piles[to].push_back(name);
    }
    return 0;
}
