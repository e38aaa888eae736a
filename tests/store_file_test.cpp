// The record's file when things go wrong: files that cannot be read are moved
// aside whole and a fresh record starts; a file of an older version is
// migrated and a newer one refused; a folder or disk that takes no more
// stops the recording with one message and harms nothing stored; and two
// writers at once, or a kill in the middle of a write, lose nothing
// committed.
#include "Store.h"
#include "StoreTexts.h"
#include "Transaction.h"
#include "store_support.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QThread>
#include <QTimeZone>
#include <chrono>
#include <gtest/gtest.h>
#include <latch>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace store_texts;

namespace
{

// One fixed instant in UTC, so the times the tests store depend neither on the machine's clock nor
// on its time zone.
const QDateTime Noon = QDateTime(QDate(2026, 12, 15), QTime(12, 0), QTimeZone::utc());

// Records one game through a store that is closed again on return, so the callers can read or
// spoil the file afterwards. Each step passes its own number as the seconds too: after 3 steps the
// game stands at 3 seconds, which the test with the locked file counts on. Returns 0 if no game
// could be begun.
qint64 RecordGame(const QString& path, int steps, const TStoreOptions& options = {})
{
    TStore store(path, options);
    const std::optional<qint64> id = store.BeginGame(TestDeck(), TDealt::New, std::nullopt, Noon);
    EXPECT_TRUE(id.has_value());
    for (int n = 1; id && n <= steps; ++n)
        EXPECT_TRUE(store.AddStep(*id, n, MoveOf(n), StateOf(n), n));
    EXPECT_EQ(store.TakeMessage(), QString());
    return id.value_or(0);
}

// The steps a test expects to load. The base shifts the states but not the moves: with base 1000,
// step 2 is MoveOf(2) with StateOf(1002), so steps that strayed from one writer's game into
// another's would show.
std::vector<TStepRecord> StepsUpTo(int count, int stateBase = 0)
{
    std::vector<TStepRecord> steps;
    for (int n = 1; n <= count; ++n)
        steps.push_back({n, MoveOf(n), StateOf(stateBase + n)});
    return steps;
}

// The next version of the record, as a later program would bring it: one
// more migration at the end of the list.
void AddNotes(TTransaction& t)
{
    // SQLite adds a NOT NULL column to a table only with a default that is not null, as the rows
    // already there take that value.
    t.Run(QStringLiteral("ALTER TABLE game ADD COLUMN note TEXT NOT NULL DEFAULT ''"));
    // Marks the rows present at the time of the migration, so a test can count how many games went
    // through it.
    t.Run(QStringLiteral("UPDATE game SET note = 'migrated'"));
}
// A migration that fails half-way.
void FailHalfWay(TTransaction& t)
{
    // This statement succeeds, so there is a change to undo when the next one fails. The test
    // later checks that the column is gone.
    t.Run(QStringLiteral("ALTER TABLE game ADD COLUMN note TEXT"));
    t.Run(QStringLiteral("UPDATE no_such_table SET x = 1"));
}
// Works on a copy, so the program's own list stays as it is. The length of the list is also the
// version number that the tests expect in user_version, so one more entry makes a record one
// version newer.
std::vector<TMigration> With(TMigration next)
{
    std::vector<TMigration> list(schema::Migrations().begin(), schema::Migrations().end());
    list.push_back(next);
    return list;
}
const std::vector<TMigration> NextVersion = With(AddNotes);
const std::vector<TMigration> FailingNextVersion = With(FailHalfWay);

// Bytes that look random but depend on the seed alone. A test can therefore call this again with
// the same seed to compare a file with what was written. The 5000 bytes are enough to cut a full
// page of 4096 from.
QByteArray Garbage(int seed)
{
    QByteArray bytes(5000, '\0');
    // A xorshift generator that starts at zero stays at zero, so the seed is added to a large
    // number. The small seeds used here keep the sum far from wrapping round to zero.
    std::uint32_t x = 2463534242u + static_cast<std::uint32_t>(seed);
    for (char& c : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x);
    }
    return bytes;
}

TEST(StoreFile, AFileThatCannotBeReadIsMovedAsideWholeAndAFreshRecordStarts)
{
    // One way to spoil the file per row, with the reason the store must give for it. An ASSERT
    // inside Make leaves just that lambda, not the test around it.
    struct TRow {
        const char* Name;
        std::function<void(const QString& path)> Make;
        TUnreadable Why;
    };
    const TRow rows[] = {
        {"garbage", [](const QString& path) { WriteFile(path, Garbage(1)); }, TUnreadable::Damaged},
        {"a record cut off half-way",
         [](const QString& path) {
             for (int g = 0; g < 6; ++g)
                 RecordGame(path, 40);
             QFile file(path);
             // Half the file goes, but its beginning stays. It still looks like a database at
             // first, unlike the row of garbage.
             ASSERT_TRUE(file.resize(file.size() / 2));
         },
         TUnreadable::Damaged},
        {"a record with a page spoiled in the middle",
         [](const QString& path) {
             for (int g = 0; g < 6; ++g)
                 RecordGame(path, 40);
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             constexpr qint64 Page = 4096;
             // The integer divisions round down to the start of a page: a file of 11 pages gives
             // 11 / 2 = 5, so the write begins at 5 * 4096 = 20480. The first page, with the
             // database header, is spared as long as the file has at least two pages.
             ASSERT_TRUE(file.seek(file.size() / Page / 2 * Page));
             file.write(Garbage(3).left(Page));
         },
         TUnreadable::Damaged},
        {"another program's database",
         [](const QString& path) {
             // A sound SQLite file, so it opens without an error. It has to be told from ours by
             // its contents, and the reason is NotOurs, not Damaged.
             TRawDb raw(path);
             raw.Exec(QStringLiteral("CREATE TABLE notes (text TEXT)"));
             raw.Exec(QStringLiteral("INSERT INTO notes VALUES (?)"), {QStringLiteral("買い物")});
         },
         TUnreadable::NotOurs},
        {"our version number on other tables",
         [](const QString& path) {
             TRawDb raw(path);
             // The table's name and the version number below both fit, but the table has just an
             // id column. Neither of the two may be enough for the store to accept the file.
             raw.Exec(QStringLiteral("CREATE TABLE game (id INTEGER PRIMARY KEY)"));
             raw.Exec(QStringLiteral("PRAGMA user_version = 1"));
         },
         TUnreadable::NotOurs},
        {"a record of a newer version", [](const QString& path) { RecordGame(path, 3, {.Migrations = NextVersion}); },
         TUnreadable::Newer},
    };
    // The name carries eight digits, a dash, six digits and, if that name is taken, a counter:
    // record.sqlite.bad-20261215-120000 or the same with -2 after it.
    const QRegularExpression asideName(QStringLiteral("/record\\.sqlite\\.bad-\\d{8}-\\d{6}(-\\d+)?$"));
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TRecordFolder folder;
        row.Make(folder.Path());
        // A log left beside the file could hold commits that the file itself lacks, and the bytes
        // read next would not be the whole record. SQLite removes the log when the last connection
        // closes cleanly, so this also shows that Make left none open.
        ASSERT_FALSE(QFileInfo::exists(folder.Path() + QStringLiteral("-wal")));
        const QByteArray bytes = FileBytes(folder.Path());

        TStore store(folder.Path());
        // Nothing can be resumed, not even from the newer record, which does hold a game. By the
        // time this call returns the file must have been moved.
        EXPECT_FALSE(store.ClaimResumable().has_value());
        const QStringList aside = folder.Aside();
        ASSERT_EQ(aside.size(), 1);
        EXPECT_TRUE(asideName.match(aside[0]).hasMatch()) << aside[0].toStdString();
        EXPECT_EQ(FileBytes(aside[0]), bytes);
        EXPECT_EQ(store.TakeMessage(), MovedAside(row.Why, aside[0]));

        const std::optional<qint64> id = store.BeginGame(TestDeck(), TDealt::Start, std::nullopt, Noon);
        ASSERT_TRUE(id);
        ASSERT_TRUE(store.AddStep(*id, 1, MoveOf(1), StateOf(1), 1));
        EXPECT_EQ(store.TakeMessage(), QString());
        // A second store reads the game from the file, so the step is shown to be on disk and not
        // just known to the store that wrote it.
        const std::optional<TGameRecord> game = TStore(folder.Path()).Load(*id);
        ASSERT_TRUE(game);
        EXPECT_EQ(game->Steps, StepsUpTo(1));
    }
}

TEST(StoreFile, TwoBadFilesInARowAreBothKept)
{
    TRecordFolder folder;
    WriteFile(folder.Path(), Garbage(1));
    {
        TStore store(folder.Path());
        EXPECT_TRUE(store.BeginGame(TestDeck(), TDealt::New, std::nullopt, Noon).has_value());
    }
    // The block above has closed its store, so the fresh record is overwritten while no connection
    // has it open.
    WriteFile(folder.Path(), Garbage(2));
    TStore store(folder.Path());
    EXPECT_TRUE(store.BeginGame(TestDeck(), TDealt::New, std::nullopt, Noon).has_value());
    // Most likely within the same second: the second name gets a counter.
    const QStringList aside = folder.Aside();
    ASSERT_EQ(aside.size(), 2);
    // The checks count on Aside listing the file moved first before the other. The two seeds
    // differ, so a second move that replaced the first file would be noticed.
    EXPECT_EQ(FileBytes(aside[0]), Garbage(1));
    EXPECT_EQ(FileBytes(aside[1]), Garbage(2));
    EXPECT_EQ(store.TakeMessage(), MovedAside(TUnreadable::Damaged, aside[1]));
}

TEST(StoreFile, ARecordOfANewerVersionIsRefusedWithoutHarm)
{
    TRecordFolder folder;
    const qint64 id = RecordGame(folder.Path(), 3, {.Migrations = NextVersion});
    const QByteArray bytes = FileBytes(folder.Path());

    // Opened with the default migrations, one fewer than the file has been through, so its version
    // number is higher than this store knows.
    TStore older(folder.Path());
    EXPECT_FALSE(older.ClaimResumable().has_value());
    const QStringList aside = folder.Aside();
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(older.TakeMessage(), MovedAside(TUnreadable::Newer, aside[0]));
    EXPECT_EQ(FileBytes(aside[0]), bytes);

    // The newer program still reads it all where it was put.
    TStore newer(aside[0], {.Migrations = NextVersion});
    const std::optional<TGameRecord> game = newer.Load(id);
    ASSERT_TRUE(game);
    EXPECT_EQ(game->Steps, StepsUpTo(3));
    EXPECT_EQ(newer.TakeMessage(), QString());
}

TEST(StoreFile, ARecordOfAnOlderVersionIsMigratedWithItsGames)
{
    TRecordFolder folder;
    const qint64 ended = RecordGame(folder.Path(), 2);
    // The temporary store closes at the end of the statement, before the next game is recorded.
    // This game is over, so the later claim must pass it by and return the unfinished one.
    ASSERT_TRUE(TStore(folder.Path()).EndGame(ended, true, 30, Noon.addSecs(30)));
    const qint64 unfinished = RecordGame(folder.Path(), 4, {.Player = NoProgram(1)});

    TStore later(folder.Path(), {.Migrations = NextVersion});
    const std::optional<TGameRecord> resumed = later.ClaimResumable();
    ASSERT_TRUE(resumed);
    EXPECT_EQ(resumed->Id, unfinished);
    EXPECT_EQ(resumed->Steps, StepsUpTo(4));
    const std::optional<TGameRecord> won = later.Load(ended);
    ASSERT_TRUE(won);
    EXPECT_EQ(won->Result, TResult::Won);
    EXPECT_EQ(later.TakeMessage(), QString());

    TRawDb raw(folder.Path());
    EXPECT_EQ(raw.Value(QStringLiteral("PRAGMA user_version")).toInt(), static_cast<int>(NextVersion.size()));
    // Both games count, the ended and the unfinished one: a migration covers the whole table, not
    // just the game being resumed.
    EXPECT_EQ(raw.Value(QStringLiteral("SELECT count(*) FROM game WHERE note = 'migrated'")).toInt(), 2);
}

TEST(StoreFile, AMigrationThatFailsLeavesTheRecordAsItWas)
{
    TRecordFolder folder;
    const qint64 id = RecordGame(folder.Path(), 3, {.Player = NoProgram(1)});
    const QByteArray bytes = FileBytes(folder.Path());
    {
        TStore store(folder.Path(), {.Migrations = FailingNextVersion});
        EXPECT_FALSE(store.ClaimResumable().has_value());
        // The first failed call leaves the message, and taking it clears it. The BeginGame after
        // it fails as well but adds no second message.
        EXPECT_EQ(store.TakeMessage(), CannotRecord(NotMigrated()));
        EXPECT_FALSE(store.BeginGame(TestDeck(), TDealt::New, std::nullopt, Noon).has_value());
        EXPECT_EQ(store.TakeMessage(), QString());
    }
    // Compared after the block has closed its store. Equal bytes mean that the statement which did
    // succeed has left no trace in the file.
    EXPECT_EQ(FileBytes(folder.Path()), bytes);
    EXPECT_TRUE(folder.Aside().isEmpty());
    {
        TRawDb raw(folder.Path());
        EXPECT_EQ(raw.Value(QStringLiteral("PRAGMA user_version")).toInt(),
                  static_cast<int>(schema::Migrations().size()));
        EXPECT_EQ(
            raw.Value(QStringLiteral("SELECT count(*) FROM pragma_table_info('game') WHERE name = 'note'")).toInt(), 0);
    }
    // With the usual migrations the same game can still be claimed, so the failed attempt did not
    // use up the claim.
    const std::optional<TGameRecord> game = TStore(folder.Path()).ClaimResumable();
    ASSERT_TRUE(game);
    EXPECT_EQ(game->Id, id);
}

// Another program holds the file for longer than the busy timeout.
TEST(StoreFile, AFileLockedByAnotherProgramIsMovedAsideWithWhatThatProgramWrote)
{
    struct TRow {
        const char* Name;
        QStringList Statements;
        int Seconds; // of the game in the file moved aside
    };
    // The first program does not commit, so its 999 is dropped when its connection ends and the
    // game keeps the 3 seconds from RecordGame. The second commits its 999, and the exclusive
    // locking mode keeps the lock even after COMMIT.
    const TRow rows[] = {
        {"a program in the middle of a write", {"BEGIN IMMEDIATE", "UPDATE game SET seconds = 999"}, 3},
        {"a program that keeps the file to itself, with what it committed in its log",
         {"PRAGMA locking_mode = EXCLUSIVE", "BEGIN EXCLUSIVE", "UPDATE game SET seconds = 999", "COMMIT"},
         999},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TRecordFolder folder;
        const qint64 id = RecordGame(folder.Path(), 3, {.Player = NoProgram(1)});
        // Two gates put the processes in step: the child opens the first once its statements have
        // run, and the parent opens the second when the lock may go.
        TGate locked;
        TGate hold;
        TChild locker([&] {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("locker"));
            db.setDatabaseName(folder.Path());
            bool ok = db.open();
            QSqlQuery q(db);
            for (const QString& sql : row.Statements)
                ok = ok && q.exec(sql);
            // Opened even if a statement failed, or the parent would wait for good. The failure
            // reaches it through "ok" instead.
            locked.Open();
            hold.Wait();
            return QJsonObject{{"ok", ok}};
        });
        locked.Wait();

        // The lock is held until the gate opens further down, so any timeout would run out. A
        // short one keeps the test quick.
        TStore store(folder.Path(), {.BusyTimeoutMs = 200});
        EXPECT_FALSE(store.ClaimResumable().has_value());
        const QStringList aside = folder.Aside();
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(store.TakeMessage(), MovedAside(TUnreadable::Locked, aside[0]));
        // A fresh record starts at the old path while the other program still has the moved file
        // open.
        EXPECT_TRUE(store.BeginGame(TestDeck(), TDealt::New, std::nullopt, Noon).has_value());
        EXPECT_EQ(store.TakeMessage(), QString());

        // The moved file is opened only after the other program has let go and reported, as its
        // lock would stop the reader too.
        hold.Open();
        EXPECT_TRUE(locker.Result()[QStringLiteral("ok")].toBool());
        const std::optional<TGameRecord> kept = TStore(aside[0]).Load(id);
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->Steps, StepsUpTo(3));
        EXPECT_EQ(kept->Seconds, row.Seconds);
    }
}

// A folder or file that takes nothing: one message at the first call, then
// nothing is recorded and nothing is said, and what was there stays.
TEST(StoreFile, AFolderThatTakesNoWritesStopsTheRecordingWithOneMessage)
{
    const auto folderOf = [](const QString& path) { return QFileInfo(path).absolutePath(); };
    const auto readOnly = [](const QString& folder) { chmod(QFile::encodeName(folder).constData(), 0555); };
    // The expected reason is a function of the path because its text names a folder or file that
    // exists only once the row has been prepared.
    struct TRow {
        const char* Name;
        bool AsNobody; // read-only permissions, which root passes by
        // Makes what the row needs under the test's folder; returns the
        // record's path.
        std::function<QString(const QString& top)> Prepare;
        std::function<QString(const QString& path)> Why;
    };
    const TRow rows[] = {
        {"no data folder at all", false, [](const QString&) { return QString(); },
         [](const QString&) { return NoPlace(); }},
        {"a folder that cannot be made, a file standing in its way", false,
         [](const QString& top) {
             // No folder can be made below a plain file, not even by root, so this row needs no
             // change of user.
             WriteFile(top + QStringLiteral("/data"), "a file");
             return top + QStringLiteral("/data/Tovrel/record.sqlite");
         },
         [&](const QString& path) { return FolderNotMade(folderOf(path)); }},
        {"a read-only folder", true,
         [&](const QString& top) {
             const QString folder = top + QStringLiteral("/ro");
             QDir().mkpath(folder);
             readOnly(folder);
             return folder + QStringLiteral("/record.sqlite");
         },
         [&](const QString& path) { return FolderNotWritable(folderOf(path)); }},
        {"a read-only folder holding a record", true,
         [&](const QString& top) {
             const QString folder = top + QStringLiteral("/ro");
             const QString path = folder + QStringLiteral("/record.sqlite");
             // The store makes the missing folder itself. Write permission must go afterwards, or
             // there would be no record to protect.
             RecordGame(path, 3, {.Player = NoProgram(1)});
             readOnly(folder);
             return path;
         },
         [&](const QString& path) { return FolderNotWritable(folderOf(path)); }},
        {"a read-only record in an open folder", true,
         [](const QString& top) {
             const QString folder = top + QStringLiteral("/open");
             const QString path = folder + QStringLiteral("/record.sqlite");
             RecordGame(path, 3, {.Player = NoProgram(1)});
             // Open to every user, so that the child running as nobody is held back by the
             // permissions of the file alone.
             chmod(QFile::encodeName(folder).constData(), 0777);
             chmod(QFile::encodeName(path).constData(), 0444);
             return path;
         },
         [](const QString& path) { return FileNotWritable(path); }},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TRecordFolder top;
        const QString path = row.Prepare(top.Folder());
        const bool had = QFileInfo::exists(path);
        const QByteArray bytes = had ? FileBytes(path) : QByteArray();

        // The store runs in a child process because the rows on permissions have to give up root,
        // which the test itself must keep for the clean-up.
        const QJsonObject seen = InChild(
            [&] {
                TStore store(path);
                QJsonObject report;
                report[QStringLiteral("resumed")] = store.HasResumable() || store.ClaimResumable().has_value();
                report[QStringLiteral("begun")] =
                    store.BeginGame(TestDeck(), TDealt::New, std::nullopt, Noon).has_value();
                report[QStringLiteral("message")] = store.TakeMessage();
                // A true result would end the chain early, so the false expected below means that
                // all four calls were tried and refused. Step 4 is the one that would follow the
                // three already recorded.
                const bool later = store.BeginGame(TestDeck(), TDealt::New, std::nullopt, Noon).has_value() ||
                                   store.AddStep(1, 4, MoveOf(4), StateOf(4), 9) || store.SetSeconds(1, 9) ||
                                   store.ClaimResumable().has_value();
                report[QStringLiteral("later")] = later;
                report[QStringLiteral("later message")] = store.TakeMessage();
                report[QStringLiteral("recording")] = store.Recording();
                return report;
            },
            {.AsNobodyIfRoot = row.AsNobody});
        EXPECT_FALSE(seen[QStringLiteral("resumed")].toBool());
        EXPECT_FALSE(seen[QStringLiteral("begun")].toBool());
        EXPECT_EQ(seen[QStringLiteral("message")].toString(), CannotRecord(row.Why(path)));
        EXPECT_FALSE(seen[QStringLiteral("later")].toBool());
        EXPECT_EQ(seen[QStringLiteral("later message")].toString(), QString());
        EXPECT_FALSE(seen[QStringLiteral("recording")].toBool());
        if (had) {
            EXPECT_EQ(FileBytes(path), bytes);
        } else if (!path.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(path));
        }
        // Gives the owner write permission again, without which the files in the folder could not
        // be deleted. Where a plain file stands in the way there is no such folder, and the call
        // changes nothing.
        if (!path.isEmpty())
            chmod(QFile::encodeName(folderOf(path)).constData(), 0755);
    }
}

TEST(StoreFile, ADiskThatFillsUpMidGameKeepsEveryStepBeforeIt)
{
    TRecordFolder folder;
    // Far more steps than the limit should let through. Ending below this number shows that the
    // loop stopped at a refused step and did not simply run out.
    constexpr int Tries = 400;
    // The child's files may grow to 128 KiB; a commit past that fails as on
    // a full disk.
    const QJsonObject seen = InChild(
        [&] {
            TStore store(folder.Path());
            QJsonObject report;
            const std::optional<qint64> id = store.BeginGame(TestDeck(), TDealt::New, std::nullopt, Noon);
            int recorded = 0;
            // Stops at the first refused step, so the count covers exactly the steps the store
            // reported as recorded.
            while (id && recorded < Tries &&
                   store.AddStep(*id, recorded + 1, MoveOf(recorded + 1), StateOf(recorded + 1), recorded + 1))
                ++recorded;
            report[QStringLiteral("id")] = id.value_or(0);
            report[QStringLiteral("recorded")] = recorded;
            report[QStringLiteral("message")] = store.TakeMessage();
            const bool later = store.AddStep(id.value_or(0), recorded + 1, MoveOf(1), StateOf(1), 1) ||
                               store.SetPosition(id.value_or(0), 0, 1) || store.SetSeconds(id.value_or(0), 1) ||
                               store.BeginGame(TestDeck(), TDealt::New, std::nullopt, Noon).has_value();
            report[QStringLiteral("later")] = later;
            report[QStringLiteral("later message")] = store.TakeMessage();
            return report;
        },
        {.FileSizeLimit = 128 * 1024});
    const int recorded = seen[QStringLiteral("recorded")].toInt();
    EXPECT_GT(recorded, 2);
    EXPECT_LT(recorded, Tries);
    const QString message = seen[QStringLiteral("message")].toString();
    // The limit may come to light as a full disk or as a failed write to the file, so either text
    // will do.
    EXPECT_TRUE(message == CannotRecord(DiskFull()) || message == CannotRecord(FileNotWritable(folder.Path())))
        << message.toStdString();
    EXPECT_FALSE(seen[QStringLiteral("later")].toBool());
    EXPECT_EQ(seen[QStringLiteral("later message")].toString(), QString());

    TStore store(folder.Path());
    const std::optional<TGameRecord> game = store.Load(seen[QStringLiteral("id")].toInteger());
    ASSERT_TRUE(game);
    // The count must match exactly. If 57 steps were reported, the file holds steps 1 to 57: none
    // of them lost, and no trace of the refused step 58.
    EXPECT_EQ(game->Position, recorded);
    EXPECT_EQ(game->Steps, StepsUpTo(recorded));
    EXPECT_EQ(store.TakeMessage(), QString());
    TRawDb raw(folder.Path());
    EXPECT_EQ(raw.Value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

constexpr int WriterSteps = 60;

// Loads through a store of its own, so it checks what is in the file. It returns void because
// ASSERT_TRUE needs that, and a failure there leaves this helper but not the calling test.
void ExpectWholeGame(const QString& path, qint64 id, int stateBase)
{
    const std::optional<TGameRecord> game = TStore(path).Load(id);
    ASSERT_TRUE(game);
    EXPECT_EQ(game->Position, WriterSteps);
    EXPECT_EQ(game->Moves, WriterSteps);
    EXPECT_EQ(game->Steps, StepsUpTo(WriterSteps, stateBase));
}

TEST(StoreFile, TwoConnectionsWritingAtOnceLoseNothing)
{
    TRecordFolder folder;
    // Lets neither thread write before both have built their store, so that the writes really
    // overlap.
    std::latch start(2);
    struct TWriter {
        std::optional<qint64> Id;
        int Recorded = 0;
        QString Message;
    };
    // Each thread fills just its own element, and the test reads them after both threads have
    // ended, so no lock is needed.
    TWriter writers[2];
    const auto write = [&](int k) {
        TStore store(folder.Path(), {.Player = NoProgram(k)});
        start.arrive_and_wait();
        TWriter& w = writers[k];
        w.Id = store.BeginGame(TestDeck(k), TDealt::New, std::nullopt, Noon);
        for (int n = 1; w.Id && n <= WriterSteps; ++n)
            w.Recorded += store.AddStep(*w.Id, n, MoveOf(n), StateOf(1000 * k + n), n) ? 1 : 0;
        w.Message = store.TakeMessage();
    };
    // Qt's threads, not bare ones: Qt keeps data for every thread that uses
    // it, and frees it at the end only for its own.
    const std::unique_ptr<QThread> a(QThread::create(write, 0));
    const std::unique_ptr<QThread> b(QThread::create(write, 1));
    a->start();
    b->start();
    // Both waits must come before the results are read, and before the QThread objects go, since
    // destroying one that still runs aborts the program.
    a->wait();
    b->wait();
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(writers[k].Id);
        EXPECT_EQ(writers[k].Recorded, WriterSteps);
        EXPECT_EQ(writers[k].Message, QString());
        ExpectWholeGame(folder.Path(), *writers[k].Id, 1000 * k);
    }
}

TEST(StoreFile, TwoProgramsWritingAtOnceLoseNothing)
{
    TRecordFolder folder;
    TGate start;
    const auto writer = [&](int k) {
        // The inner lambda outlives the call that makes it, so k is copied. The folder and the
        // gate belong to the test and can be taken by reference.
        return [&, k] {
            // Waits before building the store, unlike the threads above, so the two programs may
            // also meet while the record file is being created.
            start.Wait();
            TStore store(folder.Path());
            const std::optional<qint64> id = store.BeginGame(TestDeck(k), TDealt::New, std::nullopt, Noon);
            int recorded = 0;
            for (int n = 1; id && n <= WriterSteps; ++n)
                recorded += store.AddStep(*id, n, MoveOf(n), StateOf(1000 * k + n), n) ? 1 : 0;
            return QJsonObject{{"id", id.value_or(0)}, {"recorded", recorded}, {"message", store.TakeMessage()}};
        };
    };
    TChild first(writer(0));
    TChild second(writer(1));
    start.Open();
    const QJsonObject seen[2] = {first.Result(), second.Result()};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(seen[k][QStringLiteral("recorded")].toInt(), WriterSteps);
        EXPECT_EQ(seen[k][QStringLiteral("message")].toString(), QString());
        ExpectWholeGame(folder.Path(), seen[k][QStringLiteral("id")].toInteger(), 1000 * k);
    }
}

TEST(StoreFile, AProgramKilledWhileWritingLosesNoStepItCommitted)
{
    TRecordFolder folder;
    // Begun with no steps before the child starts, so both processes know the id and the steps can
    // be counted from 1.
    const qint64 id = RecordGame(folder.Path(), 0, {.Player = NoProgram(1)});
    TChild writer([&] {
        TStore store(folder.Path());
        // Meant to be cut short by the kill. The upper bound ends the child if no kill comes.
        for (int n = 1; n < 100000 && store.AddStep(id, n, MoveOf(n), StateOf(n), n); ++n) {
        }
        return QJsonObject();
    });
    int seen = 0;
    {
        // What another connection sees committed must outlive the kill.
        TRawDb raw(folder.Path());
        // If the writer gets nowhere, the loop gives up after 30 seconds instead of hanging, and
        // the check after it fails.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (seen < 20 && std::chrono::steady_clock::now() < deadline) {
            seen = raw.Value(QStringLiteral("SELECT position FROM game WHERE id = ?"), {id}).toInt();
            usleep(1000);
        }
        writer.Kill();
    }
    ASSERT_GE(seen, 20);
    TStore store(folder.Path());
    const std::optional<TGameRecord> game = store.Load(id);
    ASSERT_TRUE(game);
    // The writer may commit more between the last look and the kill: with 20 seen, a position of
    // 23 is right too. The steps must then run from 1 to 23 without a gap, so a step and its
    // position have to be stored together.
    EXPECT_GE(game->Position, seen);
    EXPECT_EQ(game->Steps, StepsUpTo(game->Position));
    EXPECT_EQ(store.TakeMessage(), QString());
}

} // namespace
