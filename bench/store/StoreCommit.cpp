// Records one realistic game into a fresh record and tells how long each
// commit kept the window waiting: 52 card moves, each with a 160-byte table
// state, and every few moves an undo, then either a redo or another move in
// its place (which drops the move taken back). The file lies in a temporary
// folder beside the game's data folder, so it is on the same file system as
// the player's record, which is named with the figures.
//
//   usage: tovrel_store_commit
#include "Store.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <numeric>
#include <vector>

namespace
{

constexpr int CardMoves = 52;
constexpr int StateBytes = 160;

struct TTimes {
    std::vector<double> Ms;
    double Median() const
    {
        std::vector<double> v = Ms;
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    }
    double Worst() const { return Ms.empty() ? 0 : *std::max_element(Ms.begin(), Ms.end()); }
};

template <typename F> bool Timed(TTimes& times, F&& call)
{
    QElapsedTimer clock;
    clock.start();
    const bool recorded = call();
    times.Ms.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    return recorded;
}

// A state that changes from step to step, as the table's does.
QByteArray StateOf(int step)
{
    QByteArray state(StateBytes, '\0');
    std::uint32_t x = 2463534242u + static_cast<std::uint32_t>(step);
    for (char& c : state) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x & 0x3f);
    }
    return state;
}

} // namespace

int main()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QDir().mkpath(data);
    auto folder = std::make_unique<QTemporaryDir>(data + QStringLiteral("/tovrel-bench-XXXXXX"));
    if (!folder->isValid())
        folder = std::make_unique<QTemporaryDir>();
    if (!folder->isValid()) {
        std::fprintf(stderr, "tovrel_store_commit: no temporary folder\n");
        return 1;
    }
    const QString path = folder->filePath(QStringLiteral("record.sqlite"));
    TStore store(path);

    TDeckOrder deck{};
    std::iota(deck.begin(), deck.end(), std::uint8_t{0});
    TTimes begin;
    TTimes steps;
    TTimes positions;
    std::optional<qint64> id;
    Timed(begin, [&] {
        id = store.BeginGame(deck, TDealt::New, std::nullopt, QDateTime::currentDateTimeUtc());
        return id.has_value();
    });
    bool recorded = id.has_value();
    int n = 0;
    int undos = 0;
    int redos = 0;
    for (int move = 1; recorded && move <= CardMoves; ++move) {
        const TStepMove put{TStepMove::TKind::Put, static_cast<std::uint8_t>(move % record::Slots),
                            static_cast<std::uint8_t>(1 + move % record::Piles), move % 3 == 0};
        recorded = Timed(steps, [&] { return store.AddStep(*id, n + 1, put, StateOf(move), move * 3); });
        ++n;
        if (recorded && move % 6 == 0) {
            recorded = Timed(positions, [&] { return store.SetPosition(*id, n - 1, move * 3 + 1); });
            ++undos;
            if (recorded && move % 12 == 0) {
                recorded = Timed(positions, [&] { return store.SetPosition(*id, n, move * 3 + 2); });
                ++redos;
            } else {
                --n; // the next move takes the place of the one taken back
            }
        }
    }
    if (!recorded) {
        std::fprintf(stderr, "tovrel_store_commit: not recorded: %s\n", qPrintable(store.TakeMessage()));
        return 1;
    }

    const QStorageInfo volume(folder->path());
    std::printf("store: commit of a step, %zu moves with a %d-byte state: median %.2f ms, worst %.2f ms "
                "(file system %s, at %s)\n",
                steps.Ms.size(), StateBytes, steps.Median(), steps.Worst(), volume.fileSystemType().constData(),
                qPrintable(QFileInfo(folder->path()).absolutePath()));
    std::printf("store: commit of %d undos and %d redos: median %.2f ms, worst %.2f ms; "
                "the first game, creating the file: %.2f ms\n",
                undos, redos, positions.Median(), positions.Worst(), begin.Worst());
    return 0;
}
