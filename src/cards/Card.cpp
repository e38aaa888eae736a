#include "Card.h"

#include "Deck.h"
#include "RunError.h"

#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

#include <stdexcept>

namespace
{
QImage LoadSheet(const QString& resource, int scale)
{
    // Kept as drawn, one byte a pixel in the sheet's sixteen inks: a quarter of
    // the memory of full colour, and a face stamps onto a picture of the same
    // inks byte for byte.
    QImage sheet = ReadPng(resource).convertToFormat(QImage::Format_Indexed8);
    // A face is cut from the sheet's own pixels: a sheet that does not read is
    // an error, never a card drawn from nothing.
    if (sheet.isNull())
        throw std::runtime_error("the card sheet " + resource.toStdString() + " cannot be read");
    sheet.setDevicePixelRatio(scale);
    return sheet;
}
} // namespace

QString CardName(int suit, int rank)
{
    static const char* const Suits[SuitCount] = {"クラブ", "ダイヤ", "ハート", "スペード"};
    static const char* const Faces[] = {"エース", "ジャック", "クイーン", "キング"};
    CheckRange<int>(rank, 1, RankCount);
    const QString name = QString::fromUtf8(Suits[CheckRange<int>(suit, 0, SuitCount - 1)]) + QStringLiteral("の");
    if (rank == 1)
        return name + QString::fromUtf8(Faces[0]);
    if (rank > 10)
        return name + QString::fromUtf8(Faces[rank - 10]);
    return name + QString::number(rank);
}

QImage ReadPng(const QString& file)
{
    QImageReader reader(file, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

const QImage& CardSheet(int scale)
{
    static const QImage single = LoadSheet(QStringLiteral(":/cards.png"), 1);
    if (scale == 1)
        return single;
    static const QImage twice = LoadSheet(QStringLiteral(":/cards@2x.png"), 2);
    return twice;
}

int SheetScaleFor(qreal devicePixelRatio)
{
    return devicePixelRatio > 1.0 ? 2 : 1;
}

TCard::TCard(QWidget* owner) : QWidget(owner)
{
    setFixedSize(CardWidth, CardHeight);
    // A card never takes the keyboard focus: clicking the table leaves it where it was.
    setFocusPolicy(Qt::NoFocus);
    show();
}

void TCard::DrawFace()
{
    // The face is the sheet's own cell, not a copy of it: the sheets live as
    // long as the program, and the 52 cards then hold no pixels of their own.
    const int scale = SheetScaleFor(devicePixelRatioF());
    const QImage& sheet = CardSheet(scale);
    const int column = CheckRange<int>(Rank, 1, 13) - 1;
    const int row = CheckRange<int>(Suit, 0, 3);
    const QPoint cell(column * CardWidth * scale, row * CardHeight * scale);
    const uchar* corner = sheet.constScanLine(cell.y()) + cell.x() * (sheet.depth() / 8);
    Face = QImage(corner, CardWidth * scale, CardHeight * scale, sheet.bytesPerLine(), sheet.format());
    Face.setColorTable(sheet.colorTable());
    Face.setDevicePixelRatio(scale);
    SeeThroughFace = QImage();
    update();
}

void TCard::SetTransparent(bool on)
{
    if (SeeThrough == on)
        return;
    SeeThrough = on;
    update();
}

void TCard::SetFramed(bool on)
{
    if (Frame == on)
        return;
    Frame = on;
    update();
}

void TCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A face drawn for another scale than the screen's (a screen between 1 and
    // 2, or a window moved to another screen) is shrunk smoothly.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, devicePixelRatioF() != Face.devicePixelRatio());
    painter.drawImage(0, 0, SeeThrough ? SeeThroughImage() : Face);
    if (Frame) {
        // Three pixels wide: it covers the face's own thin border and leaves
        // the rank in the corner readable.
        constexpr int Width = 3;
        const QColor ink = palette().color(QPalette::Highlight);
        painter.fillRect(0, 0, CardWidth, Width, ink);
        painter.fillRect(0, CardHeight - Width, CardWidth, Width, ink);
        painter.fillRect(0, Width, Width, CardHeight - 2 * Width, ink);
        painter.fillRect(CardWidth - Width, Width, Width, CardHeight - 2 * Width, ink);
    }
}

const QImage& TCard::SeeThroughImage()
{
    if (SeeThroughFace.isNull() && !Face.isNull()) {
        // The key colour is the picture's bottom-left pixel: the face's background.
        const QRgb key = Face.pixel(0, Face.height() - 1);
        SeeThroughFace = Face.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < SeeThroughFace.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(SeeThroughFace.scanLine(y));
            for (int x = 0; x < SeeThroughFace.width(); ++x)
                if ((line[x] & RGB_MASK) == (key & RGB_MASK))
                    line[x] = 0;
        }
    }
    return SeeThroughFace;
}

namespace
{
TShiftState ShiftOf(const QMouseEvent*, bool isDouble)
{
    return {isDouble};
}
} // namespace

void TCard::mousePressEvent(QMouseEvent* event)
{
    HoldMouse();
    if (OnMouseDown)
        OnMouseDown(this, event->button(), ShiftOf(event, false), event->position().toPoint().x(),
                    event->position().toPoint().y());
}

void TCard::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt turns the second press of a double-click into this event; the game sees
    // it as a press carrying the double-click flag.
    HoldMouse();
    if (OnMouseDown)
        OnMouseDown(this, event->button(), ShiftOf(event, true), event->position().toPoint().x(),
                    event->position().toPoint().y());
}

void TCard::mouseReleaseEvent(QMouseEvent* event)
{
    // Let go before the handler runs: it may open a modal message box, which
    // must get the mouse.
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
    if (OnMouseUp)
        OnMouseUp(this, event->button(), ShiftOf(event, false), event->position().toPoint().x(),
                  event->position().toPoint().y());
}

// Qt sends a press's moves and release to the pressed widget only while the
// press was the first button down (its implicit grab). A press that comes with
// another button already held, say after a popup took the grab away, would
// otherwise lose its release, and a drag would never end. So the card holds the
// mouse itself from a press to the next release.
void TCard::HoldMouse()
{
    if (QWidget::mouseGrabber() == nullptr)
        grabMouse();
}

void TCard::mouseMoveEvent(QMouseEvent* event)
{
    if (OnMouseMove)
        OnMouseMove(this, ShiftOf(event, false), event->position().toPoint().x(), event->position().toPoint().y());
}
