// Times a record that travels, with a record of 10 000 games: the export as
// JSON and as a table (CSV), and the import of the export and of the record
// file itself into an empty record, every game replayed through the rules.
// The games are real: a few dozen played through the rules on tables of their
// own and recorded as the window records them, then copied (each copy an
// identity of its own) up to the count asked for. Each measure runs in a child
// process of its own, so its peak memory (the most resident it ever was) is
// its own; the child that does nothing shows what any process of this program
// starts with.
//
//   usage: tovrel_store_transfer [games]
#include "DealtTable.h"
#include "GameHistory.h"
#include "GameRecorder.h"
#include "RecordExport.h"
#include "Store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

constexpr int RealGames = 40;
constexpr int StepsAGame = 52;

TDeckOrder Shuffled(std::uint32_t seed)
{
    TDeckOrder deck{};
    for (int s = 0; s < record::Slots; ++s)
        deck[s] = static_cast<std::uint8_t>(s);
    for (int k = record::Slots - 1; k > 0; --k) {
        seed = seed * 1664525u + 1013904223u;
        std::swap(deck[k], deck[seed % static_cast<std::uint32_t>(k + 1)]);
    }
    return deck;
}

// Plays a game of up to StepsAGame moves the rules take and records it.
void PlayOne(const QString& path, std::uint32_t seed)
{
    const TDeckOrder deck = Shuffled(seed);
    TDealtTable dealt(IdentitiesOf(deck));
    TTable& table = dealt.Table;
    int seconds = 0;
    TGameRecorder recorder(
        table.History(), path, [&] { return seconds; },
        [](const QString& text) { std::fprintf(stderr, "tovrel_store_transfer: %s\n", qPrintable(text)); });
    recorder.GameDealt(deck, TDealt::New);
    std::uint32_t x = seed;
    for (int made = 0; made < StepsAGame; ++made) {
        bool moved = false;
        constexpr int Candidates = record::Slots * record::Piles;
        x = x * 1664525u + 1013904223u;
        for (int k = 0; k < Candidates && !moved; ++k) {
            const int c = static_cast<int>((x + static_cast<std::uint32_t>(k)) % Candidates);
            moved = table.ReplayStep({TTableMove::TKind::Card, c / record::Piles, 1 + c % record::Piles, false});
        }
        if (!moved)
            break;
        seconds += 2;
        recorder.StepMade(table.History().Entry(table.History().Position()));
    }
    recorder.GameEnded(seed % 3 == 0);
}

// Copies the real games, each copy an identity of its own, up to games.
bool Grow(const QString& path, int games)
{
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-grow"));
        db.setDatabaseName(path);
        QSqlQuery q(db);
        ok = db.open() && q.exec(QStringLiteral("BEGIN IMMEDIATE"));
        for (int g = RealGames; ok && g < games; ++g) {
            const int from = 1 + g % RealGames;
            ok =
                q.exec(QStringLiteral("INSERT INTO game (uid, deck, dealt, deal_number, started_at, seconds, position, "
                                      "result, ended_at, offered, moves) SELECT lower(hex(randomblob(4)) || '-' || "
                                      "hex(randomblob(2)) || '-' || hex(randomblob(2)) || '-' || hex(randomblob(2)) "
                                      "|| '-' || hex(randomblob(6))), deck, dealt, deal_number, started_at, seconds, "
                                      "position, result, ended_at, 0, moves FROM game WHERE id = %1")
                           .arg(from)) &&
                q.exec(QStringLiteral("INSERT INTO step (game, n, kind, slot, pile, swept, state) SELECT "
                                      "last_insert_rowid(), n, kind, slot, pile, swept, state FROM step "
                                      "WHERE game = %1")
                           .arg(from));
        }
        ok = ok && q.exec(QStringLiteral("COMMIT"));
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-grow"));
    return ok;
}

struct TMeasure {
    double Ms = 0;
    long PeakKiB = 0;
    bool Ok = false;
};

// Runs what in a child of its own: its wall time and its peak memory.
TMeasure InChild(const std::function<bool()>& what)
{
    int pipe[2];
    if (::pipe(pipe) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        QElapsedTimer clock;
        clock.start();
        const bool ok = what();
        const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        const char answer[2] = {ok ? '1' : '0', '\0'};
        [[maybe_unused]] const auto a = ::write(pipe[1], answer, 1);
        [[maybe_unused]] const auto b = ::write(pipe[1], &ms, sizeof ms);
        ::_exit(0);
    }
    ::close(pipe[1]);
    TMeasure m;
    char ok = '0';
    if (::read(pipe[0], &ok, 1) == 1 && ::read(pipe[0], &m.Ms, sizeof m.Ms) == sizeof m.Ms)
        m.Ok = ok == '1';
    ::close(pipe[0]);
    int status = 0;
    struct rusage usage {
    };
    ::wait4(child, &status, 0, &usage);
    m.PeakKiB = usage.ru_maxrss;
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int games = argc > 1 ? std::max(RealGames, std::atoi(argv[1])) : 10000;
    QTemporaryDir folder;
    const QString record = folder.filePath(QStringLiteral("record.sqlite"));
    for (int g = 0; g < RealGames; ++g)
        PlayOne(record, 7919u * static_cast<std::uint32_t>(g + 1));
    if (!Grow(record, games)) {
        std::fprintf(stderr, "tovrel_store_transfer: the record did not grow\n");
        return 1;
    }
    const QString json = folder.filePath(QStringLiteral("record.json"));
    const QString csv = folder.filePath(QStringLiteral("games.csv"));
    std::vector<int> steps;
    const auto import = [&](const QString& from, const QString& into) {
        return [from, into, games] {
            TStore store(into);
            const TImportReport report = store.Import(from, &TGameRecorder::Replays);
            return report.Added == games && report.Refused.empty();
        };
    };
    struct TRow {
        const char* What;
        TMeasure M;
        QString File;
    };
    std::vector<TRow> rows;
    rows.push_back({"nothing (the program's own start)", InChild([] { return true; }), {}});
    rows.push_back({"export as JSON (--export)", InChild([&] {
                        return record_export::ExportRecord(record, json, record_export::TExportKind::Json).Written;
                    }),
                    json});
    rows.push_back({"export as a table (--export-csv)", InChild([&] {
                        return record_export::ExportRecord(record, csv, record_export::TExportKind::Csv).Written;
                    }),
                    csv});
    rows.push_back({"import the export into an empty record, every game replayed",
                    InChild(import(json, folder.filePath(QStringLiteral("a/record.sqlite")))),
                    folder.filePath(QStringLiteral("a/record.sqlite"))});
    rows.push_back({"import the record file into an empty record, every game replayed",
                    InChild(import(record, folder.filePath(QStringLiteral("b/record.sqlite")))),
                    folder.filePath(QStringLiteral("b/record.sqlite"))});
    rows.push_back({"import the export again (every game already there)",
                    InChild([&] {
                        TStore store(folder.filePath(QStringLiteral("a/record.sqlite")));
                        return store.Import(json, &TGameRecorder::Replays).Skipped == games;
                    }),
                    {}});

    std::printf("A record of %d games (%d real games of up to %d steps, copied), %lld KiB:\n\n", games, RealGames,
                StepsAGame, QFileInfo(record).size() / 1024);
    std::printf("| measure | wall time (ms) | peak resident (MiB) | file (KiB) |\n|---|---|---|---|\n");
    bool all = true;
    for (const TRow& row : rows) {
        all = all && row.M.Ok;
        std::printf("| %s%s | %.0f | %.1f | %s |\n", row.What, row.M.Ok ? "" : " (FAILED)", row.M.Ms,
                    static_cast<double>(row.M.PeakKiB) / 1024.0,
                    row.File.isEmpty() ? "" : qPrintable(QString::number(QFileInfo(row.File).size() / 1024)));
    }
    return all ? 0 : 1;
}
