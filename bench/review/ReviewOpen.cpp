// How long the review window takes to open on a long game: a game of plain
// random play (the same on every machine) of 200 steps, and for each of ROUNDS
// windows the time from the constructor to the window shown and painted once,
// and the time until every verdict has come. Offscreen unless the caller chose
// a platform.
//
//   usage: review_open [rounds] [steps]     default 20, 200
//          review_open --picture FILE       the README's picture instead: deal
//                                           19 played to its 14th step, reviewed
#include "GameHistory.h"
#include "ReviewWindow.h"

#include "CardSheets.h"
#include "DealtTable.h"
#include "TovrelApp.h"

#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

using TClock = std::chrono::steady_clock;

double MsSince(TClock::time_point start)
{
    return std::chrono::duration<double, std::milli>(TClock::now() - start).count();
}

// Each step a top card of the tableau put on a pile that takes it, chosen by
// a generator of the program's own; the first numbered deal that lasts.
TReviewGame LongGame(int steps, std::int64_t& deal)
{
    std::uint64_t state = 12345;
    const auto below = [&](int n) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return static_cast<int>((state >> 33) % static_cast<std::uint64_t>(n));
    };
    for (deal = 1;; ++deal) {
        TReviewGame game{NumberedOrder(deal), {}};
        TDealtTable dealt(game.Order);
        TTable& table = dealt.Table;
        while (static_cast<int>(game.Moves.size()) < steps) {
            std::vector<TTableMove> legal;
            for (int p = 1; p <= 8; ++p) {
                if (table.PileCount(p) == 0)
                    continue;
                const int s = table.PileCards(p, table.PileCount(p));
                for (int q = 1; q <= 20; ++q)
                    if (q != p && table.CanPut(q, s))
                        legal.push_back({TTableMove::TKind::Card, s, q, false});
            }
            if (legal.empty())
                break;
            const TTableMove move = legal[static_cast<std::size_t>(below(static_cast<int>(legal.size())))];
            if (table.ReplayStep(move))
                game.Moves.push_back(move);
        }
        if (static_cast<int>(game.Moves.size()) == steps)
            return game;
    }
}

// Deal 19 as the coach's tests play it, through the table's keys: 「8」「3」
// takes the top card of pile 8 to pile 3, 「5」 Enter sends pile 5's to the dial.
int Picture(const char* file)
{
    TReviewGame game{NumberedOrder(19), {}};
    TDealtTable dealt(game.Order);
    TTable& table = dealt.Table;
    for (const char* c : {"83", "37", "73", "51", "37", "5c", "73", "5c", "75", "35", "53", "35", "53", "35"}) {
        table.KeyPile(c[0] - '0');
        if (c[1] == 'c')
            table.KeyClock();
        else
            table.KeyPile(c[1] - '0');
    }
    for (int i = 1; i <= table.History().Length(); ++i)
        game.Moves.push_back(table.History().Move(i));
    TReviewWindow window(game, {});
    window.show();
    // The offscreen screen is small: the window as it asks to be.
    window.resize(window.sizeHint());
    while (!window.Reviewed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double scale = window.findChild<TReviewTable*>()->Scale();
    (void)WaitForSheet(scale);
    QCoreApplication::processEvents();
    if (!window.grab().save(QString::fromLocal8Bit(file), "PNG")) {
        std::fprintf(stderr, "could not write %s\n", file);
        return 1;
    }
    std::printf("wrote %s\n", file);
    return 0;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    TApplication app(argc, argv);
    if (argc > 2 && std::string(argv[1]) == "--picture")
        return Picture(argv[2]);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 20;
    const int steps = argc > 2 ? std::atoi(argv[2]) : 200;
    std::int64_t deal = 0;
    const TReviewGame game = LongGame(steps, deal);

    std::vector<double> open, verdicts;
    for (int r = 0; r < rounds; ++r) {
        const TClock::time_point start = TClock::now();
        TReviewWindow window(game, {});
        window.show();
        window.repaint(); // painted through once, the picture with it
        open.push_back(MsSince(start));
        while (!window.Reviewed())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        verdicts.push_back(MsSince(start));
    }
    std::printf("| review of deal %lld, %d steps, %d windows | median | largest |\n", static_cast<long long>(deal),
                steps, rounds);
    std::printf("|---|---|---|\n");
    std::printf("| open: constructor to shown and painted (ms) | %.1f | %.1f |\n", Median(open),
                *std::max_element(open.begin(), open.end()));
    std::printf("| every verdict in, from the constructor (ms) | %.1f | %.1f |\n", Median(verdicts),
                *std::max_element(verdicts.begin(), verdicts.end()));
    return 0;
}
