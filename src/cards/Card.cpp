#include "Card.h"

#include "CardSheets.h"
#include "Deck.h"
#include "RunError.h"

#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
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

double TCard::Scale() const
{
    return ZoomFactor * devicePixelRatioF();
}

void TCard::SetZoom(double zoom)
{
    if (zoom == ZoomFactor)
        return;
    ZoomFactor = zoom;
    DrawFace();
    if (IsPlaced)
        Cover();
}

void TCard::DrawFace()
{
    // The face is the sheet's own cell, not a copy of it: the sheet's pixels
    // are shared, and the 52 cards then hold none of their own.
    const double scale = Scale();
    const int column = CheckRange<int>(Rank, 1, 13) - 1;
    const int row = CheckRange<int>(Suit, 0, 3);
    TSheet sheet;
    bool exact = true;
    if (ZoomFactor == 1 && !IsPlaced) {
        // A card on its own, at no zoom: the committed sheet nearest to its
        // screen, shrunk when painted where the screen is between the two.
        const int committed = SheetScaleFor(devicePixelRatioF());
        sheet = {CardSheet(committed), static_cast<double>(committed)};
    } else {
        sheet = SheetFor(scale, &exact);
    }
    const int width = SheetDots(sheet.Scale, CardWidth);
    const int height = SheetDots(sheet.Scale, CardHeight);
    const QImage& picture = sheet.Picture;
    const QPoint cell(column * width, row * height);
    const uchar* corner = picture.constScanLine(cell.y()) + cell.x() * (picture.depth() / 8);
    QImage face(corner, width, height, picture.bytesPerLine(), picture.format());
    face.setColorTable(picture.colorTable());
    StandIn = !exact;
    if (StandIn) {
        // Pixel for pixel to the size the face has on screen: crisp, in the
        // sheet's own inks, until its own sheet is ready.
        face = face.scaled(SheetDots(scale, CardWidth), SheetDots(scale, CardHeight), Qt::IgnoreAspectRatio,
                           Qt::FastTransformation);
        Sheet = QImage();
        face.setDevicePixelRatio(scale);
    } else {
        Sheet = picture;
        face.setDevicePixelRatio(sheet.Scale);
    }
    Face = face;
    SeeThroughFace = QImage();
    update();
}

QPoint TCard::FaceAt() const
{
    const QPointF moved = QPointF(pos() - CoveredAt) * devicePixelRatioF();
    return FaceCorner + QPoint(static_cast<int>(std::lround(moved.x())), static_cast<int>(std::lround(moved.y())));
}

QRect TCard::FaceRect() const
{
    if (!IsPlaced)
        return {};
    const double scale = Scale();
    return {FaceAt(), QSize(SheetDots(scale, CardWidth), SheetDots(scale, CardHeight))};
}

QPointF TCard::ParentOffset() const
{
    const QWidget* parent = parentWidget();
    if (parent == nullptr)
        return {};
    const QPointF corner = QPointF(parent->mapTo(window(), QPoint())) * devicePixelRatioF();
    return corner - QPointF(std::round(corner.x()), std::round(corner.y()));
}

void TCard::PlaceFace(QPoint at)
{
    const bool first = !IsPlaced;
    IsPlaced = true;
    CoveredAt = pos();
    FaceCorner = at;
    if (first)
        DrawFace(); // now for its scale on the table
    Cover();
}

void TCard::Cover()
{
    // The logical pixels that hold the face's device pixels: exactly the face
    // where the ratio is whole and the face starts on a logical pixel.
    FaceCorner = FaceAt();
    CoveredAt = pos();
    const double ratio = devicePixelRatioF();
    const QRect face = FaceRect();
    const QPointF offset = ParentOffset();
    const QPoint from(static_cast<int>(std::floor((face.left() - offset.x()) / ratio + 1e-9)),
                      static_cast<int>(std::floor((face.top() - offset.y()) / ratio + 1e-9)));
    const QPoint to(static_cast<int>(std::ceil((face.left() + face.width() - offset.x()) / ratio - 1e-9)),
                    static_cast<int>(std::ceil((face.top() + face.height() - offset.y()) / ratio - 1e-9)));
    const QRect cover(from, QSize(to.x() - from.x(), to.y() - from.y()));
    if (cover.size() != size())
        setFixedSize(cover.size());
    if (cover.topLeft() != pos())
        move(cover.topLeft());
    CoveredAt = cover.topLeft();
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
    if (!IsPlaced) {
        // A face drawn for another scale than the screen's (a screen between 1
        // and 2, or a window moved to another screen) is shrunk smoothly.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, devicePixelRatioF() != Face.devicePixelRatio());
        PaintFace(painter, QRect(0, 0, CardWidth, CardHeight), 1);
        return;
    }
    // Painted in device pixels: the painter's own transform takes the widget's
    // logical corner to the device, where it may lie between two pixels; the
    // face goes to the whole pixel the table counts from.
    const QTransform device = painter.deviceTransform();
    const double ratio = devicePixelRatioF();
    const QPointF parentCorner(device.dx() - x() * ratio, device.dy() - y() * ratio);
    const QPoint origin(static_cast<int>(std::round(parentCorner.x())), static_cast<int>(std::round(parentCorner.y())));
    painter.setWorldTransform(QTransform::fromTranslate(-device.dx(), -device.dy()) *
                              QTransform::fromScale(1 / device.m11(), 1 / device.m22()));
    PaintFace(painter, FaceRect().translated(origin), Scale());
}

void TCard::PaintFace(QPainter& painter, const QRect& at, double scale)
{
    painter.drawImage(at, SeeThrough ? SeeThroughImage() : Face);
    if (Frame) {
        // Three pixels wide: it covers the face's own thin border and leaves
        // the rank in the corner readable.
        const int width = std::max(1, static_cast<int>(std::lround(3 * scale)));
        const QColor ink = palette().color(QPalette::Highlight);
        painter.fillRect(at.left(), at.top(), at.width(), width, ink);
        painter.fillRect(at.left(), at.bottom() + 1 - width, at.width(), width, ink);
        painter.fillRect(at.left(), at.top() + width, width, at.height() - 2 * width, ink);
        painter.fillRect(at.right() + 1 - width, at.top() + width, width, at.height() - 2 * width, ink);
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

QPoint TCard::CardPixel(QPointF local) const
{
    if (!IsPlaced)
        return local.toPoint();
    // Through the device pixels to the pixel of the designed card under the
    // pointer: the table counts in those, whatever the zoom.
    const double ratio = devicePixelRatioF();
    const QPointF device = (QPointF(pos()) + local) * ratio + ParentOffset() - QPointF(FaceAt());
    const double scale = Scale();
    return {static_cast<int>(std::floor(device.x() / scale + 1e-9)),
            static_cast<int>(std::floor(device.y() / scale + 1e-9))};
}

void TCard::mousePressEvent(QMouseEvent* event)
{
    HoldMouse();
    const QPoint at = CardPixel(event->position());
    if (OnMouseDown)
        OnMouseDown(this, event->button(), ShiftOf(event, false), at.x(), at.y());
}

void TCard::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt turns the second press of a double-click into this event; the game sees
    // it as a press carrying the double-click flag.
    HoldMouse();
    const QPoint at = CardPixel(event->position());
    if (OnMouseDown)
        OnMouseDown(this, event->button(), ShiftOf(event, true), at.x(), at.y());
}

void TCard::mouseReleaseEvent(QMouseEvent* event)
{
    // Let go before the handler runs: it may open a modal message box, which
    // must get the mouse.
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
    const QPoint at = CardPixel(event->position());
    if (OnMouseUp)
        OnMouseUp(this, event->button(), ShiftOf(event, false), at.x(), at.y());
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
    const QPoint at = CardPixel(event->position());
    if (OnMouseMove)
        OnMouseMove(this, ShiftOf(event, false), at.x(), at.y());
}
