// tovrel_drawicon: draws the game's icon into an icon-theme folder.
//
//   tovrel_drawicon DIR
//
// writes DIR/hicolor/NxN/apps/org.tovrel.TovrelP.png for N = 48, 128, 256 and
// DIR/hicolor/scalable/apps/org.tovrel.TovrelP.svg, all from the same painting.
// It needs no display.
#include "Icon.h"

#include <QDir>
#include <QFont>
#include <QImage>
#include <QString>
#include <QSvgGenerator>

#include <cstdio>
#include <exception>
#include <stdexcept>

namespace
{

const QString IconName = QStringLiteral("org.tovrel.TovrelP");
constexpr int PngSizes[] = {48, 128, 256};

QString MakeFolder(const QString& root, const QString& sub)
{
    const QString folder = root + QStringLiteral("/hicolor/") + sub + QStringLiteral("/apps");
    if (!QDir().mkpath(folder))
        throw std::runtime_error("cannot create " + folder.toStdString());
    return folder;
}

void WritePng(const QString& root, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        const double pixelsPerUnit = size / IconUnits;
        painter.scale(pixelsPerUnit, pixelsPerUnit);
        PaintIcon(painter, pixelsPerUnit);
    }
    const QString sub = QString::number(size) + QLatin1Char('x') + QString::number(size);
    const QString file = MakeFolder(root, sub) + QLatin1Char('/') + IconName + QStringLiteral(".png");
    if (!image.convertToFormat(QImage::Format_ARGB32).save(file, "PNG"))
        throw std::runtime_error("cannot write " + file.toStdString());
}

void WriteSvg(const QString& root)
{
    const QString file =
        MakeFolder(root, QStringLiteral("scalable")) + QLatin1Char('/') + IconName + QStringLiteral(".svg");
    QSvgGenerator svg;
    svg.setFileName(file);
    // No size: a width and height would be written in millimetres, and an icon
    // has no size of its own beyond its view box.
    svg.setViewBox(QRectF(0, 0, IconUnits, IconUnits));
    svg.setTitle(QStringLiteral("トランプソリテア　ラズミナ"));
    svg.setDescription(QStringLiteral("A fan of three aces: hearts, spades and diamonds"));
    QPainter painter;
    if (!painter.begin(&svg))
        throw std::runtime_error("cannot write " + file.toStdString());
    // The icon has no text, but the generator writes the painter's font on every
    // group; without an application object that font has no size, and the file
    // would carry font-size="-1".
    painter.setFont(QFont(QStringLiteral("sans-serif"), 12));
    // Drawn at the size of the largest picture; a viewer scales it from there.
    PaintIcon(painter, 1.0);
    if (!painter.end())
        throw std::runtime_error("cannot write " + file.toStdString());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    try {
        const QString root = QString::fromLocal8Bit(argv[1]);
        for (const int size : PngSizes)
            WritePng(root, size);
        WriteSvg(root);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
