// Draws the statistics window over a made-up record (MadeUpRecord.h) into a
// PNG file, at the size the window opens with: the picture of the README. It
// prints the sentence a screen reader reads for the picture.
// The window is the game's own, fed through its access as the game feeds it;
// only the record is made up.
//
//   usage: stats_picture file.png [games]     default 100 games
#include "GamesChart.h"
#include "MadeUpRecord.h"
#include "StatsWindow.h"
#include "TovrelApp.h"

#include <QImage>
#include <QTreeWidget>

#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: stats_picture file.png [games]\n");
        return 2;
    }
    const int count = args.size() > 2 ? args[2].toInt() : 100;
    const std::vector<TGameSummary> record = MadeUpRecord(count);
    TStatsWindow window({.Games = [&] { return std::optional(record); },
                         .Clear = [] { return std::optional<QString>(); },
                         .PlayAgain = [](const TGameSummary&) {},
                         .Judge = [](const TGameSummary&) { return QString(); }});
    window.show();
    window.resize(window.sizeHint());
    QApplication::processEvents();
    if (!window.grab().toImage().save(args[1])) {
        std::fprintf(stderr, "stats_picture: could not write %s\n", qPrintable(args[1]));
        return 1;
    }
    if (const auto* chart = window.findChild<TGamesChart*>())
        std::printf("%s\n", qPrintable(chart->accessibleDescription()));
    return 0;
}
