#pragma once
// A playing card on the table: a 72 x 96 widget showing one face cut from the
// card sheet. The card knows its identity (Suit, Rank) and its fixed slot (Tag);
// it knows nothing of piles or games: it draws its face and reports its mouse
// events to whoever hooked them.

#include "CardSize.h"

#include <QImage>
#include <QWidget>

class QPainter;

#include <cstdint>
#include <functional>

// The picture of all faces: 13 columns (Ace .. King) by 5 rows (clubs, diamonds,
// hearts, spades, and a row of backs the game never shows), 72 x 96 a cell.
// It is committed drawn at two scales: 1, and 2 for screens that magnify (144 x
// 192 pixels a cell, carrying a device pixel ratio of 2, so that it still
// measures 72 x 96 wherever it is drawn). Each is loaded once from the
// program's resources; any other scale is drawn when needed (CardSheets.h).
const QImage& CardSheet(int scale = 1);

// Reads a PNG picture, as a PNG only: without loading every image plugin Qt
// has to ask whether it knows the file. A null image when it cannot be read.
QImage ReadPng(const QString& file);

// The committed sheet nearest to a screen of this device pixel ratio: the
// large one on any screen that magnifies.
int SheetScaleFor(qreal devicePixelRatio);

// A card's name as a Japanese player says it, suit then rank: 「ハートの7」,
// 「スペードのエース」, 「クラブのジャック」. Suits 0 .. 3 are clubs, diamonds,
// hearts, spades; ranks 1 .. 13 the Ace to the King.
QString CardName(int suit, int rank);

// The mouse's state at an event, as far as the game looks at it: whether this
// press is the second press of a double-click.
struct TShiftState {
    bool Double = false;
};

class TCard : public QWidget
{
    Q_OBJECT
public:
    using TButtonHandler = std::function<void(TCard* sender, Qt::MouseButton button, TShiftState shift, int x, int y)>;
    using TMoveHandler = std::function<void(TCard* sender, TShiftState shift, int x, int y)>;

    // Creates a visible 72 x 96 card drawn on owner's surface (owner is also its
    // parent and destroys it).
    explicit TCard(QWidget* owner);

    std::uint8_t Suit = 0; // 0 clubs, 1 diamonds, 2 hearts, 3 spades
    std::uint8_t Rank = 1; // 1 Ace .. 13 King

    int Tag() const { return SlotTag; }
    void SetTag(int slot) { SlotTag = slot; }

    // Shows the sheet's cell for (Suit, Rank) from the sheet drawn for the
    // card's scale: its zoom times its screen's pixel ratio. The picture refers
    // to the sheet's own pixels, so it costs no copy. While that sheet is still
    // being drawn the nearest ready one stands in, its cell enlarged or shrunk
    // a pixel to a pixel (no colour made up), until DrawFace is called again.
    void DrawFace();
    const QImage& Picture() const { return Face; }
    // The face is drawn from a sheet of the scale it shows at.
    bool Sharp() const { return !StandIn; }

    // The zoom of the table the card lies on (1 as designed). Its face then
    // measures round(72 S) x round(96 S) device pixels, S the zoom times the
    // ratio. Draws the face again when it changes.
    double Zoom() const { return ZoomFactor; }
    void SetZoom(double zoom);
    double Scale() const;

    // Places the face's top-left corner at device pixel at of the parent,
    // counted from the whole device pixel nearest to the parent's corner, and
    // gives the card the logical geometry that holds it. On a plain screen at
    // zoom 1 that is move(at); between whole device pixels the face still lands
    // on whole ones, never blended across two.
    void PlaceFace(QPoint at);
    bool Placed() const { return IsPlaced; }
    // Where the face stands now: a card moved as a widget since (move()) took
    // its face along.
    QPoint FaceAt() const;
    // The face's device pixels in the parent's (as PlaceFace counts them).
    QRect FaceRect() const;

    // While on, the colour of the picture's bottom-left pixel (the white of the
    // face) is not painted, so the table shows through.
    bool Transparent() const { return SeeThrough; }
    void SetTransparent(bool on);

    // While on, a thick frame in the desktop's highlight colour runs round the
    // card's edge, so that it stands out from every other card.
    bool Framed() const { return Frame; }
    void SetFramed(bool on);

    TButtonHandler OnMouseDown;
    TButtonHandler OnMouseUp;
    TMoveHandler OnMouseMove;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void HoldMouse();
    // Where the parent's corner lies past the whole device pixel it is
    // counted from (-0.5 .. 0.5 each way).
    QPointF ParentOffset() const;
    // Sets the geometry that holds the face where it was placed.
    void Cover();
    // A position within the widget, in pixels of the designed card.
    QPoint CardPixel(QPointF local) const;
    // The face's frame and see-through, drawn in logical pixels of a card
    // that is not placed, or device pixels of one that is.
    void PaintFace(QPainter& painter, const QRect& at, double scale);
    // Face with the key colour cleared, made the first time it is needed.
    const QImage& SeeThroughImage();

    int SlotTag = 0;
    QImage Sheet; // keeps the pixels Face refers to
    QImage Face;
    bool StandIn = false;
    double ZoomFactor = 1;
    bool IsPlaced = false;
    QPoint FaceCorner;
    QPoint CoveredAt;      // the widget's place when the face was placed
    QImage SeeThroughFace; // Face with the key colour cleared, made when needed
    bool SeeThrough = false;
    bool Frame = false;
};
