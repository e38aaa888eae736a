// The program entry: the application, the main window, and the message loop
// until the window is closed.
#include "TovrelApp.h"
#include "TovrelU.h"

#include <csignal>

int main(int argc, char** argv)
{
    // A record file grown past the size the system allows this program (ulimit
    // -f) must fail its write, which the record reports, not end the game.
    std::signal(SIGXFSZ, SIG_IGN);
    TApplication app(argc, argv);
    TFormClock FormClock;
    FormClock.show();
    // Take the keyboard focus at once, as a program started by the player does,
    // so the rules text has it from the start even where no window manager
    // hands it over.
    FormClock.activateWindow();
    return app.exec();
}
