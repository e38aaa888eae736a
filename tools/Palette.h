#pragma once
// The sixteen inks of the card sheet. The sheet is a 16-colour indexed picture,
// so everything on it is drawn in exactly these colours: no blending, no
// anti-aliasing, and the index of an ink is its entry in the sheet's palette.

#include <QRgb>

#include <array>
#include <cstdint>

enum class TInk : std::uint8_t {
    Paper,     // the white of every face; the game keys on it to see through a card
    Black,     // black suits and outlines
    Red,       // red suits
    Border,    // the thin edge around every card
    Gold,      // crowns, trims, the ring of the Ace of spades
    Ochre,     // shading of gold, the Jack's hair, wood
    Blue,      // robes and jewels
    Navy,      // the field of the back
    Skin,      // faces and hands
    Silver,    // the halberd's blade
    Green,     // the plain green card, leaves
    DarkGreen, // stems
    SkyBlue,   // the lattice of the back
    Cream,     // ground of the court pictures, ermine, collars, the back's margin
    Grey,      // the King's hair and beard
    Rose,      // lips and the Queen's rose (pale enough not to pass for red ink)
};

constexpr int InkCount = 16;

constexpr std::array<QRgb, InkCount> InkColours = {
    qRgb(252, 254, 252), // Paper
    qRgb(0, 0, 0),       // Black
    qRgb(208, 16, 32),   // Red
    qRgb(56, 56, 64),    // Border
    qRgb(248, 200, 40),  // Gold
    qRgb(176, 112, 16),  // Ochre
    qRgb(40, 80, 200),   // Blue
    qRgb(16, 32, 96),    // Navy
    qRgb(252, 212, 168), // Skin
    qRgb(184, 188, 196), // Silver
    qRgb(0, 128, 64),    // Green
    qRgb(0, 80, 40),     // DarkGreen
    qRgb(120, 168, 232), // SkyBlue
    qRgb(252, 240, 200), // Cream
    qRgb(120, 120, 128), // Grey
    qRgb(240, 168, 160), // Rose
};

constexpr QRgb InkColour(TInk ink)
{
    return InkColours[static_cast<int>(ink)];
}
