#pragma once
// The table the cards lie on. It shows one picture, painted by the game (the
// empty table with its pile spots) or stamped with faces while no game runs, and
// it is the parent of the cards, so a card's position is a table position
// wherever the table is scrolled to. Where the picture does not reach (before it
// exists, or when the window is larger than the designed table) the window's own
// colour shows.
//
// The picture holds few colours, the card sheet's inks and the table's own, so
// it keeps one byte a pixel, with the sheet's palette first: a face from the
// sheet is stamped by copying its bytes. On a screen that magnifies it holds
// twice as many pixels each way (its device pixel ratio says so); everything
// here is given in table pixels.

#include <QColor>
#include <QImage>
#include <QWidget>

class TTableImage : public QWidget
{
    Q_OBJECT
public:
    // The table is designed for this size; the picture is made at it and never
    // grows with the window.
    static constexpr int PictureWidth = 960;
    static constexpr int PictureHeight = 644;

    explicit TTableImage(QWidget* parent = nullptr);

    const QImage& Picture() const { return Image; }

    // Fills a rectangle of the picture (made white first if it did not exist)
    // with a colour, and repaints it.
    void Fill(const QRect& rect, const QColor& colour);

    // Copies face onto the picture with its top-left at (x, y), cut to the
    // picture's edges, and repaints just that rectangle. A face cut from the
    // card sheet of the picture's scale is copied byte for byte.
    void Stamp(const QImage& face, int x, int y);

    // The window went to a screen of another magnification: the picture is
    // made again at the scale that suits it, keeping what it showed.
    void MatchScreen();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The picture, created white the first time it is needed.
    QImage& Canvas();
    // The picture's palette entry for a colour, added when it is new.
    uchar Index(QRgb colour);

    QImage Image;
};
