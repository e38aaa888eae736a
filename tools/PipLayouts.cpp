#include "PipLayouts.h"

#include "CardLayout.h"

#include <array>
#include <stdexcept>

namespace
{

// Three columns of pips, and rows chosen so that the card reads the same when
// turned: every row y has its partner CardBottom - y.
constexpr int Left = 20;
constexpr int Middle = CentreX;
constexpr int Right = CardRight - Left;

constexpr int Top = 15;                  // first row
constexpr int Bottom = CardBottom - Top; // last row
constexpr int Centre = CentreY;          // middle row
constexpr int Upper = 36;                // rows of four: Top, Upper, Lower, Bottom
constexpr int Lower = CardBottom - Upper;
constexpr int HighMiddle = (Top + Centre) / 2; // the extra pip of 7 and 8
constexpr int LowMiddle = CardBottom - HighMiddle;
constexpr int TenHigh = (Top + Upper) / 2 + 1; // the two middle pips of 10
constexpr int TenLow = CardBottom - TenHigh;

} // namespace

const std::vector<TPipPlace>& PipLayout(int rank)
{
    static const std::array<std::vector<TPipPlace>, 9> layouts = {{
        // 2
        {{Middle, Top}, {Middle, Bottom}},
        // 3
        {{Middle, Top}, {Middle, Centre}, {Middle, Bottom}},
        // 4
        {{Left, Top}, {Right, Top}, {Left, Bottom}, {Right, Bottom}},
        // 5
        {{Left, Top}, {Right, Top}, {Middle, Centre}, {Left, Bottom}, {Right, Bottom}},
        // 6
        {{Left, Top}, {Right, Top}, {Left, Centre}, {Right, Centre}, {Left, Bottom}, {Right, Bottom}},
        // 7
        {{Left, Top},
         {Right, Top},
         {Middle, HighMiddle},
         {Left, Centre},
         {Right, Centre},
         {Left, Bottom},
         {Right, Bottom}},
        // 8
        {{Left, Top},
         {Right, Top},
         {Middle, HighMiddle},
         {Left, Centre},
         {Right, Centre},
         {Middle, LowMiddle},
         {Left, Bottom},
         {Right, Bottom}},
        // 9
        {{Left, Top},
         {Right, Top},
         {Left, Upper},
         {Right, Upper},
         {Middle, Centre},
         {Left, Lower},
         {Right, Lower},
         {Left, Bottom},
         {Right, Bottom}},
        // 10
        {{Left, Top},
         {Right, Top},
         {Middle, TenHigh},
         {Left, Upper},
         {Right, Upper},
         {Left, Lower},
         {Right, Lower},
         {Middle, TenLow},
         {Left, Bottom},
         {Right, Bottom}},
    }};
    if (rank < 2 || rank > 10)
        throw std::out_of_range("only the number cards have a pip layout");
    return layouts[static_cast<std::size_t>(rank - 2)];
}
