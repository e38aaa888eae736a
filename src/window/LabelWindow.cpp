#include "LabelWindow.h"

#include <QGuiApplication>
#include <QPainter>
#include <QWidget>

TLabelWindow* TLabelWindow::Cover(QWidget* label)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* window = new TLabelWindow(label);
    // The cover is the label's child and fills it. It is opaque, so the label
    // under it is never painted onto the main window again; it lets the mouse
    // through to the label, as if it were not there.
    QWidget* cover = QWidget::createWindowContainer(window, label);
    cover->setAttribute(Qt::WA_OpaquePaintEvent);
    cover->setAttribute(Qt::WA_TransparentForMouseEvents);
    cover->setFocusPolicy(Qt::NoFocus);
    cover->setGeometry(label->rect());
    // Where the cover itself is painted (a grab of the window, a repaint of the
    // whole window), it paints the label's picture too.
    cover->installEventFilter(window);
    cover->show();
    return window;
}

TLabelWindow::TLabelWindow(QWidget* label) : Label(label)
{
    setSurfaceType(QSurface::RasterSurface);
    setFlag(Qt::WindowTransparentForInput);
}

void TLabelWindow::Repaint()
{
    if (!isExposed())
        return;
    Shown = (Shown + 1) % Pictures;
    const QRect picture(QPoint(0, Shown * height()), size());
    Store.beginPaint(picture);
    {
        QPainter painter(Store.paintDevice());
        Label->render(&painter, picture.topLeft(), QRegion(), QWidget::DrawWindowBackground);
    }
    Store.endPaint();
    Store.flush(QRect(QPoint(), size()), this, picture.topLeft());
}

bool TLabelWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        QPainter painter(static_cast<QWidget*>(watched));
        Label->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        return true;
    }
    return QWindow::eventFilter(watched, event);
}

void TLabelWindow::exposeEvent(QExposeEvent*)
{
    Repaint();
}

void TLabelWindow::resizeEvent(QResizeEvent*)
{
    Store.resize(QSize(width(), height() * Pictures));
}
