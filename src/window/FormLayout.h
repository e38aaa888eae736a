#pragma once
// The window's layout beyond what its design holds: the fonts at the pixel
// sizes the design notes beside them, the rules' lines spaced to fit their
// box, and the bottom panel and the table following the window's size.

namespace Ui
{
class TFormClock;
}
class QWidget;

class TFormLayout
{
public:
    // Fits the fonts and the rules' lines of a window whose design was just
    // set up, and notes the margins the layout keeps.
    TFormLayout(QWidget& form, Ui::TFormClock& design);

    // The panel keeps its height along the bottom and the table takes the
    // rest; the close button keeps its distance from the right edge, the other
    // buttons theirs from the left.
    void LayOut() const;

private:
    void ApplyFontPixelSizes();
    void SpaceRulesLines();

    QWidget& Form;
    Ui::TFormClock& Design;
    int CloseButtonMargin = 0; // from the close button's right edge to the panel's
};
