// The program entry: the command line, the application, the main window, and
// the message loop until the window is closed.
#include "CommandLine.h"
#include "TovrelApp.h"
#include "TovrelU.h"

#include <QStringList>

#include <csignal>
#include <cstdio>

int main(int argc, char** argv)
{
    // A record file grown past the size the system allows this program (ulimit
    // -f) must fail its write, which the record reports, not end the game.
    std::signal(SIGXFSZ, SIG_IGN);
    // The command line is read before the application object exists: --help,
    // --version and a refused argument answer on the terminal without reaching
    // for a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const TCommandLine line = ReadCommandLine(arguments);
    switch (line.Action) {
    case TCommandLine::TAction::Print:
        std::fputs(line.Text.toUtf8().constData(), stdout);
        return PrintedStatus;
    case TCommandLine::TAction::Refuse:
        std::fprintf(stderr, "%s\n", line.Text.toUtf8().constData());
        return RefusedStatus;
    case TCommandLine::TAction::Play:
        break;
    }
    TApplication app(argc, argv);
    TFormClock FormClock;
    FormClock.ShowAsKept();
    // Take the keyboard focus at once, as a program started by the player does,
    // so the rules text has it from the start even where no window manager
    // hands it over.
    FormClock.activateWindow();
    if (line.Deal)
        RunHandler([&] { FormClock.DealNumber(*line.Deal); });
    return app.exec();
}
