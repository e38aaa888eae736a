#include "HintFrame.h"

#include "TableImage.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace
{
// A broad yellow band between two black lines: plain on the teal table and on
// the white of the faces alike.
constexpr QColor Band{255, 230, 0};
constexpr int BandWidth = 4;
} // namespace

THintFrame::THintFrame(QWidget* table) : QWidget(table)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    Shown.setSingleShot(true);
    Shown.setInterval(ShownMilliseconds);
    connect(&Shown, &QTimer::timeout, this, &THintFrame::Clear);
    hide();
}

void THintFrame::Fit()
{
    if (!isHidden())
        setGeometry(parentWidget()->rect());
}

void THintFrame::Show(const QRect& card, const QRect& target)
{
    CardRect = card;
    TargetRect = target;
    // Over the whole table, above every card.
    setGeometry(parentWidget()->rect());
    raise();
    show();
    update();
    Shown.start();
}

void THintFrame::Clear()
{
    // Called at every move of a card, a slide's hundred steps too: nothing to
    // do unless a hint shows.
    if (isHidden())
        return;
    Shown.stop();
    hide();
}

void THintFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The frames lie on the table at its zoom: drawn in device pixels from
    // the whole device pixel the table counts from, as the cards are.
    const auto* table = qobject_cast<const TTableImage*>(parentWidget());
    const TTableZoom zoom = table != nullptr ? table->Zoom() : TTableZoom();
    const int ratio = static_cast<int>(zoom.Ratio());
    if (zoom.Designed() && zoom.Margin().x() % ratio == 0 && zoom.Margin().y() % ratio == 0) {
        // The designed table, perhaps with a margin of whole logical pixels:
        // the pen's lines as they were drawn at first.
        painter.translate(zoom.Margin() / ratio);
        for (const QRect& rect : {CardRect, TargetRect}) {
            const QRect band = rect.adjusted(-BandWidth / 2, -BandWidth / 2, BandWidth / 2, BandWidth / 2);
            painter.setPen(QPen(Qt::black, BandWidth + 2));
            painter.drawRect(band);
            painter.setPen(QPen(Band, BandWidth));
            painter.drawRect(band);
        }
        return;
    }
    const QTransform device = painter.deviceTransform();
    const QPoint origin(static_cast<int>(std::round(device.dx() - x() * device.m11())),
                        static_cast<int>(std::round(device.dy() - y() * device.m22())));
    painter.setWorldTransform(QTransform::fromTranslate(-device.dx(), -device.dy()) *
                              QTransform::fromScale(1 / device.m11(), 1 / device.m22()));
    const double scale = zoom.Scale();
    const auto dots = [scale](double length) { return std::max(1, static_cast<int>(std::lround(length * scale))); };
    for (const QRect& rect : {CardRect, TargetRect}) {
        const QRect at = zoom.DeviceEdges(rect).translated(origin);
        // A band along the edge, half outside it: a black line each side of a yellow one.
        const int half = dots(BandWidth / 2.0);
        const QRect outer = at.adjusted(-half - dots(1), -half - dots(1), half + dots(1), half + dots(1));
        const QRect band = at.adjusted(-half, -half, half, half);
        const QRect inner = at.adjusted(half, half, -half, -half);
        const QRect innermost = inner.adjusted(dots(1), dots(1), -dots(1), -dots(1));
        QRegion black = QRegion(outer) - QRegion(innermost);
        QRegion yellow = QRegion(band) - QRegion(inner);
        for (const QRect& part : black)
            painter.fillRect(part, Qt::black);
        for (const QRect& part : yellow)
            painter.fillRect(part, Band);
    }
}
