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
// sheet is stamped by copying its bytes. It covers the table area (the whole
// designed table at its zoom, and the margins round it) in the screen's device
// pixels, as TTableZoom places the table there; positions are given here in
// table pixels.
//
// Changes are repainted by the part that changed, and turned into the screen's
// colours here, a part at a time, rather than by Qt's image drawing (which
// spreads a picture of its own inks over helper threads, waking them for every
// face, and clips and blends where copying would do).

#include "TableZoom.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <vector>

class TTableImage : public QWidget
{
    Q_OBJECT
public:
    // The table is designed for this size.
    static constexpr int PictureWidth = TTableZoom::TableWidth;
    static constexpr int PictureHeight = TTableZoom::TableHeight;

    explicit TTableImage(QWidget* parent = nullptr);

    // In the screen's device pixels: the table area at the zoom.
    const QImage& Picture() const { return Image; }

    // Where the table stands in the area: the picture is made again for a
    // new zoom, on its ground (white, or the colour the whole table was last
    // filled with), and what lay on it is for the owner to draw again.
    const TTableZoom& Zoom() const { return Zooming; }
    void SetZoom(const TTableZoom& zoom);
    // The picture made anew at its zoom, bare on its ground.
    void Renew();
    // The whole table has been filled since the picture was made.
    bool Painted() const { return Ground != qRgb(255, 255, 255); }

    // Fills a rectangle of the table (the picture made white first if it did
    // not exist) with a colour, and repaints it. Filled whole, the table's
    // margins in the area take the colour too: they continue its ground.
    void Fill(const QRect& rect, const QColor& colour);

    // Copies face onto the picture with its top-left at (x, y) table pixels
    // from the area's corner, cut to the picture's edges, and repaints just
    // that rectangle. A face cut from the card sheet of the picture's scale is
    // copied byte for byte.
    void Stamp(const QImage& face, int x, int y);

    // A run of stamps laid from the last to the first, so that it comes out
    // as if laid in order: each face lands only where no later one of the run
    // lies, and once the part of the picture the run can reach is covered,
    // the rest of the run changes nothing. StampBehind tells whether any of
    // the face landed; EndBackwards repaints the picture.
    void BeginBackwards(const QRect& reach);
    bool StampBehind(const QImage& face, int x, int y);
    bool Covered() const { return Uncovered == 0; }
    void EndBackwards();

    // Holds the repaints of the changes made from here on, and asks for one
    // repaint of them all once every hold is released: the window's wakes
    // stamp many faces at once. Holds nest.
    void HoldRepaints() { ++Holding; }
    void ReleaseRepaints();

    // A widget over the table that paints all of its inside (within its frame)
    // itself. While it shows, changes of the picture under it are not
    // repainted: that would only paint it again, over the same place. Its
    // frame is left out too where it paints every pixel of it opaquely.
    void CoverWith(QWidget* cover) { Cover = cover; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The picture, created white the first time it is needed.
    QImage& Canvas();
    // The picture's palette entry for a colour, added when it is new.
    uchar Index(QRgb colour);
    // Where a face stamped at table position (x, y) from the area's corner lands.
    QRect StampRect(const QImage& face, int x, int y) const;
    // The logical pixels that show a rectangle of the picture.
    QRect Shown(const QRect& device) const;
    // The face in the picture's inks at the picture's scale, so that it stamps
    // byte for byte: a face cut from the card sheet of that scale already is.
    QImage InPictureInks(const QImage& face);
    // Part of the picture in the screen's colours (32-bit, opaque), written
    // to out, a line every outLine bytes.
    void ToScreenColours(const QRect& part, uchar* out, qsizetype outLine) const;
    // In a paint event: writes the parts of the picture straight into the
    // window's image on the screen, the picture's corner at origin there;
    // false, writing nothing, where that image cannot take them so.
    bool PaintStraight(const QRegion& part, QPoint origin);
    // Repaints a part of the picture, or keeps it for later while repaints are held.
    void Repaint(const QRect& part);
    // Repaints what changed, but not where the cover lies.
    void RepaintChanged();
    // The part of the table the cover hides, in table pixels; empty while it is hidden.
    QRect CoveredPart();

    QImage Image;
    TTableZoom Zooming;
    QRgb Ground = qRgb(255, 255, 255);
    std::vector<QRect> Changed; // not repainted yet, in logical pixels
    int Holding = 0;            // holds not yet released
    QPointer<QWidget> Cover;
    QSize CoverProbed;          // the cover's size when it was last looked at
    qreal CoverProbedScale = 0; // ... and the screen's scale
    bool CoverOpaque = false;   // ... and whether it then painted all of its pixels opaquely
    // Shrinks Open to the pixels no stamp of the run holds yet.
    void FindOpen();

    // While stamps are laid backwards: the picture's pixels a stamp of the run
    // already holds (or that it cannot reach), one byte each, how many hold
    // none, and a rectangle they all lie in; counted in units of Unit device
    // pixels each way, a table pixel of the designed table, where every stamp
    // lands on whole ones.
    std::vector<std::uint8_t> Laid;
    int Unit = 1;
    int LaidWidth = 0;
    std::int64_t Uncovered = -1;
    QRect Open;
    int LandedSinceFound = 0;
};
