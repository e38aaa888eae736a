// How long the statistics window's picture takes to paint: for made-up records
// of several sizes, the time to take the games in (TGamesChart::SetGames, done
// at each Refresh) and the time of one paint (TGamesChart::Draw, what each
// paint event runs), at scale 1 and 2, at the size the window opens with and
// at a large one. Paints go to an image of the scale's device pixels on the
// offscreen platform, one thread; prints a Markdown table of medians and worst
// of the rounds.
//
//   usage: chart_paint [rounds] [games ...]     default 30 rounds; 300 10000 games
#include "GamesChart.h"
#include "MadeUpRecord.h"
#include "TovrelApp.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{

struct TTimes {
    double Median;
    double Worst;
};

template <typename F> TTimes Timed(int rounds, F&& work)
{
    std::vector<double> ms;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer clock;
        clock.start();
        work();
        ms.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    const int rounds = args.size() > 1 ? std::max(1, args[1].toInt()) : 30;
    std::vector<int> counts;
    for (qsizetype a = 2; a < args.size(); ++a)
        counts.push_back(args[a].toInt());
    if (counts.empty())
        counts = {300, 10000};

    std::printf("| games | take in, ms | size (logical) | scale | paint, median ms | paint, worst ms |\n");
    std::printf("|---:|---:|---|---:|---:|---:|\n");
    for (const int count : counts) {
        const std::vector<TGameSummary> games = MadeUpRecord(count);
        TGamesChart chart;
        const TTimes takeIn = Timed(rounds, [&] { chart.SetGames(games); });
        for (const QSize size : {chart.sizeHint(), QSize(1600, 700)})
            for (const int scale : {1, 2}) {
                QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
                image.setDevicePixelRatio(scale);
                const TTimes paint = Timed(rounds, [&] {
                    QPainter painter(&image);
                    chart.Draw(painter, QRect(QPoint(0, 0), size));
                });
                std::printf("| %d | %.2f | %d x %d | %d | %.2f | %.2f |\n", count, takeIn.Median, size.width(),
                            size.height(), scale, paint.Median, paint.Worst);
            }
    }
    return 0;
}
