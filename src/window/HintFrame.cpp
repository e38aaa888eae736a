#include "HintFrame.h"

#include <QPainter>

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
    for (const QRect& rect : {CardRect, TargetRect}) {
        const QRect band = rect.adjusted(-BandWidth / 2, -BandWidth / 2, BandWidth / 2, BandWidth / 2);
        painter.setPen(QPen(Qt::black, BandWidth + 2));
        painter.drawRect(band);
        painter.setPen(QPen(Band, BandWidth));
        painter.drawRect(band);
    }
}
