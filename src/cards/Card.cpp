#include "Card.h"

#include <QMouseEvent>
#include <QPainter>

const QImage& CardSheet()
{
    // Converted once to a direct-colour format so faces copy without a palette
    // lookup on every draw.
    static const QImage sheet = QImage(QStringLiteral(":/cards.png")).convertToFormat(QImage::Format_RGB32);
    return sheet;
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
    Face = CardSheet().copy((Rank - 1) * CardWidth, Suit * CardHeight, CardWidth, CardHeight);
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

void TCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!SeeThrough) {
        painter.drawImage(0, 0, Face);
        return;
    }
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
    painter.drawImage(0, 0, SeeThroughFace);
}

namespace {
TShiftState ShiftOf(const QMouseEvent* event, bool isDouble)
{
    return {event->buttons(), event->modifiers(), isDouble};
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
