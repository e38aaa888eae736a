// One plain window of the game window's size (its client area, 960 x 685) and
// nothing else: what any Qt Widgets program costs before it does anything.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(960, 685);
    window.show();
    return app.exec();
}
