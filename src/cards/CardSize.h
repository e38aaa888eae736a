#pragma once
// A card's size on the table, in pixels: one cell of the card sheet. The rules
// need it too (where a dragged card may go), so it stands apart from the widget.

constexpr int CardWidth = 72;
constexpr int CardHeight = 96;
