#pragma once
// A playing card on the table: a 72 x 96 widget showing one face cut from the
// card sheet. The card knows its identity (Suit, Rank) and its fixed slot (Tag);
// it knows nothing of piles or games: it draws its face and reports its mouse
// events to whoever hooked them.

#include "CardSize.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>

// The picture of all faces: 13 columns (Ace .. King) by 5 rows (clubs, diamonds,
// hearts, spades, and a row of backs the game never shows), 72 x 96 a cell.
// It comes drawn at two scales: 1, and 2 for screens that magnify (144 x 192
// pixels a cell, carrying a device pixel ratio of 2, so that it still measures
// 72 x 96 wherever it is drawn). Each is loaded once from the program's resources.
const QImage& CardSheet(int scale = 1);

// Reads a PNG picture, as a PNG only: without loading every image plugin Qt
// has to ask whether it knows the file. A null image when it cannot be read.
QImage ReadPng(const QString& file);

// The sheet's scale for a screen of this device pixel ratio: any screen that
// magnifies gets the large sheet, which is shrunk where it is less than 2.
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

    // Shows the sheet's cell ((Rank - 1) * 72, Suit * 96), unscaled, from the
    // sheet that suits the card's screen. The picture refers to the sheet's own
    // pixels (the sheets live as long as the program), so it costs no copy.
    void DrawFace();
    const QImage& Picture() const { return Face; }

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
    // Face with the key colour cleared, made the first time it is needed.
    const QImage& SeeThroughImage();

    int SlotTag = 0;
    QImage Face;
    QImage SeeThroughFace; // Face with the key colour cleared, made when needed
    bool SeeThrough = false;
    bool Frame = false;
};
