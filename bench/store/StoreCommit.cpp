// Records one realistic game into a fresh record and tells how long each
// commit kept the window waiting: 52 card moves, each with a 160-byte table
// state, and every few moves an undo, then either a redo or another move in
// its place (which drops the move taken back). The file lies in a temporary
// folder beside the game's data folder, so it is on the same file system as
// the player's record, which is named with the figures.
//
// It then times what a start pays before the window shows: reading the
// window's place, with no record at all, with that one game's record, and
// with a record grown to a thousand games (copies of it, made in one
// transaction); each a fresh store, as a start has, the file in the page
// cache.
//
//   usage: tovrel_store_commit
#include "Store.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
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

// The time of the window's place read by a fresh store at path, over some
// starts.
TTimes PlaceReads(const QString& path, int starts)
{
    TTimes reads;
    for (int k = 0; k < starts; ++k) {
        TStore store(path);
        Timed(reads, [&] { return store.WindowPlace().has_value(); });
    }
    return reads;
}

// Makes the record hold copies of its games until there are games of them,
// in one transaction.
bool Grow(const QString& path, int games)
{
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-grow"));
        db.setDatabaseName(path);
        QSqlQuery q(db);
        ok = db.open() && q.exec(QStringLiteral("BEGIN IMMEDIATE"));
        while (ok && q.exec(QStringLiteral("SELECT count(*) FROM game")) && q.next() && q.value(0).toInt() < games) {
            q.finish();
            ok = q.exec(QStringLiteral("INSERT INTO game (deck, dealt, deal_number, started_at, seconds, position, "
                                       "result, ended_at, offered, moves) SELECT deck, dealt, deal_number, "
                                       "started_at, seconds, position, 1, started_at, 0, moves FROM game "
                                       "WHERE id = 1")) &&
                 q.exec(QStringLiteral("INSERT INTO step (game, n, kind, slot, pile, swept, state) SELECT "
                                       "last_insert_rowid(), n, kind, slot, pile, swept, state FROM step "
                                       "WHERE game = 1"));
        }
        q.finish();
        ok = ok && q.exec(QStringLiteral("COMMIT"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-grow"));
    return ok;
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

    constexpr int Starts = 20;
    constexpr int ManyGames = 1000;
    const TTimes none = PlaceReads(folder->filePath(QStringLiteral("none/record.sqlite")), Starts);
    if (!store.KeepWindowPlace({960, 644, false, false})) {
        std::fprintf(stderr, "tovrel_store_commit: no place kept: %s\n", qPrintable(store.TakeMessage()));
        return 1;
    }
    const TTimes one = PlaceReads(path, Starts);
    if (!Grow(path, ManyGames)) {
        std::fprintf(stderr, "tovrel_store_commit: the record did not grow\n");
        return 1;
    }
    const TTimes many = PlaceReads(path, Starts);
    std::printf("store: the window's place read at a start: no record %.3f ms; a record of 1 game %.2f ms, "
                "of %d games (%lld KiB) %.2f ms (medians of %d starts, worst %.2f ms)\n",
                none.Median(), one.Median(), ManyGames, QFileInfo(path).size() / 1024, many.Median(), Starts,
                many.Worst());
    return 0;
}
