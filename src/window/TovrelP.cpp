// The program entry: the command line, the application, the main window, and
// the message loop until the window is closed.
#include "CommandLine.h"
#include "GameRecorder.h"
#include "TovrelApp.h"
#include "TovrelU.h"

#include <QCoreApplication>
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
    case TCommandLine::TAction::Export:
    case TCommandLine::TAction::ExportCsv:
    case TCommandLine::TAction::Import: {
        // The record's commands need no display: an application object
        // without one, named as the game so that the data folder is its.
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("TovrelP"));
        const TCommandAnswer answer = RunRecordCommand(line, RecordPath());
        if (!answer.Out.isEmpty())
            std::fprintf(stdout, "%s\n", answer.Out.toUtf8().constData());
        for (const QString& error : answer.Errors)
            std::fprintf(stderr, "%s\n", error.toUtf8().constData());
        return answer.Status;
    }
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
