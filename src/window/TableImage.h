#pragma once
// The table the cards lie on. It shows one picture, painted by the game (the
// empty table with its pile spots) or stamped with faces while no game runs, and
// it is the parent of the cards, so a card's position is a table position
// wherever the table is scrolled to. Where the picture does not reach (before it
// exists, or when the window is larger than the designed table) the window's own
// colour shows.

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

    // The picture to draw on, created white the first time it is asked for.
    // Whoever draws on it calls update() for the part that changed. On a screen
    // that magnifies it holds twice as many pixels each way (its device pixel
    // ratio says so); a QPainter on it still draws in table pixels.
    QImage& Canvas();
    const QImage& Picture() const { return Image; }

    // Copies face onto the picture with its top-left at (x, y) in table pixels,
    // cut to the picture's edges, and repaints just that rectangle. A face of
    // the picture's own scale is copied pixel for pixel.
    void Stamp(const QImage& face, int x, int y);

    // The window went to a screen of another magnification: the picture is
    // made again at the scale that suits it, keeping what it showed.
    void MatchScreen();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage Image;
};
