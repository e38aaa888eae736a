// The program entry: the application, the main window, and the message loop
// until the window is closed.
#include "TovrelApp.h"
#include "TovrelU.h"

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    TFormClock FormClock;
    FormClock.show();
    // Take the keyboard focus at once, as a program started by the player does,
    // so the rules text has it from the start even where no window manager
    // hands it over.
    FormClock.activateWindow();
    return app.exec();
}
