#pragma once
// The game's icon: a fan of three aces, the Ace of spades with its gold ring in
// front of a heart and a diamond, on a clear background. One painting serves
// every size and the scalable file, so they cannot drift apart.

#include <QPainter>

// The icon's own coordinates: a square of this many units.
constexpr double IconUnits = 256.0;

// Paints the icon into the square (0, 0) .. (IconUnits, IconUnits) of the
// painter's current coordinates; the caller scales it to the size it wants.
// pixelsPerUnit is how large a unit comes out on the target, so that the card
// edges never grow thinner than a pixel at small sizes.
void PaintIcon(QPainter& painter, double pixelsPerUnit);
