// package_iconcheck: checks the installed scalable icon against the largest
// picture. Called by package_install.sh.
//
//   package_iconcheck ICON.svg ICON-256.png
//
// The SVG must be well-formed XML with a square view box, Qt's SVG renderer
// must accept it, and drawn at the PNG's size it must show the same picture:
// both are painted by one routine, so anything more than anti-aliasing noise
// means one of them lost part of the drawing. Prints what is wrong and exits 1.
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace
{

int Fail(const QString& message)
{
    std::fprintf(stderr, "package_iconcheck: %s\n", qPrintable(message));
    return 1;
}

// Reads the whole document; returns the root's viewBox, or an error text.
bool ReadSvg(const QByteArray& data, QString& viewBox, QString& error)
{
    QXmlStreamReader xml(data);
    bool root = true;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && root) {
            root = false;
            if (xml.name() != QLatin1String("svg")) {
                error = QStringLiteral("the root element is <%1>, not <svg>").arg(xml.name());
                return false;
            }
            viewBox = xml.attributes().value(QLatin1String("viewBox")).toString();
        }
    }
    if (xml.hasError()) {
        error = QStringLiteral("not well-formed XML, line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
        return false;
    }
    if (root) {
        error = QStringLiteral("no element at all");
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ICON.svg ICON.png\n", argv[0]);
        return 2;
    }
    const QString svgFile = QString::fromLocal8Bit(argv[1]);
    const QString pngFile = QString::fromLocal8Bit(argv[2]);

    QFile file(svgFile);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(QStringLiteral("cannot read %1").arg(svgFile));
    const QByteArray data = file.readAll();
    QString viewBox;
    QString error;
    if (!ReadSvg(data, viewBox, error))
        return Fail(svgFile + QStringLiteral(": ") + error);

    QSvgRenderer renderer(data);
    if (!renderer.isValid())
        return Fail(QStringLiteral("Qt's SVG renderer rejects %1").arg(svgFile));
    const QRectF box = renderer.viewBoxF();
    if (box.isEmpty() || box.width() != box.height())
        return Fail(QStringLiteral("the view box \"%1\" is not a square").arg(viewBox));

    const QImage png = QImage(pngFile).convertToFormat(QImage::Format_ARGB32);
    if (png.isNull())
        return Fail(QStringLiteral("cannot read %1").arg(pngFile));
    QImage drawn(png.size(), QImage::Format_ARGB32);
    drawn.fill(Qt::transparent);
    {
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
    }

    // Edges may differ by anti-aliasing; the picture may not.
    constexpr int Tolerance = 64;
    qsizetype differing = 0;
    qsizetype covered = 0;
    for (int y = 0; y < png.height(); ++y)
        for (int x = 0; x < png.width(); ++x) {
            const QRgb a = png.pixel(x, y);
            const QRgb b = drawn.pixel(x, y);
            if (qAlpha(a) > 0)
                ++covered;
            const int worst = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                        std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            if (worst > Tolerance)
                ++differing;
        }
    const qsizetype pixels = qsizetype(png.width()) * png.height();
    if (covered < pixels / 4)
        return Fail(QStringLiteral("%1 is nearly empty: %2 of %3 pixels drawn").arg(pngFile).arg(covered).arg(pixels));
    if (differing * 100 > pixels)
        return Fail(QStringLiteral("%1 drawn at %2 px differs from %3 in %4 of %5 pixels")
                        .arg(svgFile)
                        .arg(png.width())
                        .arg(pngFile)
                        .arg(differing)
                        .arg(pixels));
    std::printf("%s matches %s (%lld of %lld pixels differ by more than %d)\n", qPrintable(svgFile),
                qPrintable(pngFile), static_cast<long long>(differing), static_cast<long long>(pixels), Tolerance);
    return 0;
}
