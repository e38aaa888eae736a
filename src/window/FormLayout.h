#pragma once
// The window's layout beyond what its design holds: the fonts at the pixel
// sizes the design notes beside them, the rules' lines spaced to fit their
// box, the bottom panel and the table following the window's size, and the
// rules text zoomed with the table it lies on.

#include <QRect>

#include <array>

namespace Ui
{
class TFormClock;
}
class QWidget;
class TTableZoom;

class TFormLayout
{
public:
    // Fits the fonts and the rules' lines of a window whose design was just
    // set up, and notes the places the layout keeps.
    TFormLayout(QWidget& form, Ui::TFormClock& design);

    // The panel keeps its height along the bottom and the table takes the
    // rest. At the designed width and wider the panel's controls keep their
    // places, the close button its distance from the right edge; narrower,
    // the gaps between them shrink, and they never overlap.
    void LayOut() const;
    // The narrowest window whose panel holds its controls side by side, and
    // the lowest whose table still shows at half size.
    int MinimumWidth() const;
    int MinimumHeight() const;

    // The rules text lies over the middle of the table: its box and its
    // font follow the table's zoom (as designed at zoom 1).
    void ZoomRules(const TTableZoom& zoom);

private:
    void ApplyFontPixelSizes();
    void SpaceRulesLines();

    QWidget& Form;
    Ui::TFormClock& Design;
    // The panel's controls, left to right, and their designed places.
    std::array<QWidget*, 7> Controls{};
    std::array<QRect, 7> Placed{};
    int DesignedWidth = 0;    // the panel's
    QRect RulesBox;           // the rules text's, on the designed table
    int RulesPixelSize = 0;   // its font's
    int RulesShownPixels = 0; // the font size it shows now
};
