// A second yardstick: a plain window of the game window's size that shows the
// game's texts in the game's fonts, and nothing else: the rules text in IPA
// Mincho at 19 px, the button captions in IPA P Gothic at 12 px and the time
// panel in IPA Gothic at 13 px. Between the bare window and the game, it shows
// what drawing Japanese text costs a Qt program before any game runs.
// The texts are read from the window's design (TOVREL_UI_FILE).
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>
#include <QXmlStreamReader>

#include <cstdio>

namespace
{
QFont Font(const char* family, int pixels)
{
    QFont font(QString::fromUtf8(family));
    font.setPixelSize(pixels);
    return font;
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QFile design(QStringLiteral(TOVREL_UI_FILE));
    if (!design.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", TOVREL_UI_FILE);
        return 1;
    }
    // Every "text" property is a caption; the one "plainText" is the rules text.
    QStringList captions;
    QString rules;
    QXmlStreamReader xml(&design);
    QString property;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("property"))
            property = xml.attributes().value(QLatin1String("name")).toString();
        else if (xml.name() == QLatin1String("string") && property == QLatin1String("text"))
            captions << xml.readElementText();
        else if (xml.name() == QLatin1String("string") && property == QLatin1String("plainText"))
            rules = xml.readElementText();
    }

    QWidget window;
    window.resize(960, 685);
    auto* text = new QPlainTextEdit(rules, &window);
    text->setFont(Font("IPAMincho", 19));
    text->setGeometry(120, 40, 720, 560);
    int x = 10;
    for (const QString& caption : captions) {
        auto* button = new QPushButton(caption, &window);
        button->setFont(Font("IPAPGothic", 12));
        button->setGeometry(x, 650, 75, 25);
        x += 95;
    }
    auto* panel = new QLabel(QStringLiteral("  0分 0秒"), &window);
    panel->setFont(Font("IPAGothic", 13));
    panel->setGeometry(x, 650, 140, 25);
    window.show();
    return app.exec();
}
