// The program entry. For now: the 52 cards fanned as a fresh deck lays them out.
#include "Trump.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget form;
    form.resize(960, 685);
    TTrump trump;
    trump.CreateCards(&form);
    form.show();
    return app.exec();
}
