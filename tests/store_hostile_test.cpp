// Records made hostile in the ways that once cost the player bytes or steps:
// a refused file with its log beside it is kept aside exactly as it lay, log
// and all; a log without its file is kept, not deleted; no write fails
// without a word; and a damaged header is called damaged.
#include "DealtTable.h"
#include "GameHistory.h"
#include "GameRecorder.h"
#include "Store.h"
#include "StoreTexts.h"
#include "store_real_games.h"
#include "store_support.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QSet>
#include <QtEndian>
#include <gtest/gtest.h>
#include <memory>

using namespace store_texts;

namespace
{

// A record changed by another program that is still running: the change
// lies in the log.
TRecordFiles ChangedWithLog(const QString& sql, const TRecordFiles& base = MadeRecord(true))
{
    // Declared before the connection and so destroyed after it: the folder outlives the database
    // open in it.
    TRecordFolder scratch;
    LayFiles(base, scratch.Path());
    TRawDb raw(scratch.Path());
    EXPECT_TRUE(raw.Exec(sql));
    // The files are taken while raw is still open, because locals are destroyed only after the
    // return value is made. Closing first would let SQLite fold the change into the file and drop
    // the log.
    return TakeFiles(scratch.Path());
}

constexpr int Page = 4096;

// The pages a log holds a newer copy of.
QSet<quint32> PagesInLog(const QByteArray& log)
{
    // A log begins with 32 bytes of its own, then come frames of 24 header bytes and one page. The
    // first four bytes of a frame header are the page's number, high byte first.
    constexpr int LogHeader = 32;
    constexpr int FrameHeader = 24;
    QSet<quint32> pages;
    // Goes on only while a whole frame header fits. With two frames the log is 8272 bytes, and the
    // loop reads at 32 and 4152, then stops at 8272. A page logged twice is in the set once.
    for (qsizetype at = LogHeader; at + FrameHeader <= log.size(); at += FrameHeader + Page)
        pages << qFromBigEndian<quint32>(log.constData() + at);
    return pages;
}

// Overwrites as many bytes as are put, so the size and everything behind them stay as they were,
// provided the range lies within the bytes. The caller's copy is not touched.
QByteArray WithBytes(QByteArray bytes, int at, const QByteArray& put)
{
    bytes.replace(at, put.size(), put);
    return bytes;
}

// Every file of a record, kept aside under one name: the file and what lay
// beside it, each byte for byte.
void ExpectKeptAside(const TRecordFolder& folder, const QString& aside, const TRecordFiles& files)
{
    const QMap<QString, QByteArray> now = FilesIn(folder.Folder());
    const QString name = QFileInfo(aside).fileName();
    // The log and the index must carry the kept file's new name plus the usual suffix, since that
    // is how SQLite finds them when the kept file is opened.
    const std::pair<const char*, std::optional<QByteArray>> parts[] = {
        {"", files.File}, {"-wal", files.Log}, {"-shm", files.Index}};
    for (const auto& [suffix, bytes] : parts) {
        SCOPED_TRACE(suffix);
        const QString kept = name + QLatin1String(suffix);
        // Works both ways: a part that was there must be kept, and a part that was not must not
        // have appeared, such as a log left behind by opening the kept file.
        ASSERT_EQ(now.contains(kept), bytes.has_value());
        if (bytes) {
            // Compared inside EXPECT_TRUE, so a failure does not print whole files of bytes.
            EXPECT_TRUE(now[kept] == *bytes);
        }
    }
}

TEST(StoreHostile, ARefusedRecordIsKeptAsideExactlyAsItLayLogAndAll)
{
    const TRecordFiles& made = MadeRecord(true);
    // The window's place changed, so that the log holds a few pages only:
    // the others, zeroed in the file, are lost.
    TRecordFiles zeroed = ChangedWithLog(QStringLiteral("UPDATE window_place SET width = 1000"), MadeRecord(false));
    // Pages in the log are read from there, so zeroing their older copies in the file would lose
    // nothing. The loop below leaves them out and spoils only those that exist nowhere else.
    const QSet<quint32> logged = PagesInLog(*zeroed.Log);
    // Makes sure that at least some pages besides page 1 are left to zero, or the row would prove
    // nothing.
    ASSERT_GT(zeroed.File->size() / Page, logged.size() + 2);
    // Pages count from 1, so page p starts at (p - 1) * Page. It begins at 2 to keep the header,
    // so the file still looks like a database and the damage lies deeper.
    for (qsizetype p = 2; p <= zeroed.File->size() / Page; ++p)
        if (!logged.contains(static_cast<quint32>(p)))
            zeroed.File->replace((p - 1) * Page, Page, QByteArray(Page, '\0'));
    // Offset 60 of SQLite's header holds user_version, high byte first, so these four bytes read
    // as 2147483647. The length is unchanged.
    const QByteArray newerHeader = WithBytes(*made.File, 60, QByteArray("\x7f\xff\xff\xff", 4));
    // One past the number of migrations, the smallest version that counts as newer.
    const QString past = QString::number(schema::Migrations().size() + 1);
    struct TRow {
        const char* Name;
        TRecordFiles Files;
        TUnreadable Why;
    };
    const TRow rows[] = {
        {"damaged: every page of the file the log does not hold zeroed", zeroed, TUnreadable::Damaged},
        {"not ours: a table missing", ChangedWithLog(QStringLiteral("DROP TABLE step")), TUnreadable::NotOurs},
        {"newer: the next version, in the log", ChangedWithLog(QStringLiteral("PRAGMA user_version = ") + past),
         TUnreadable::Newer},
        {"newer: version 2147483647, in the log", ChangedWithLog(QStringLiteral("PRAGMA user_version = 2147483647")),
         TUnreadable::Newer},
        {"newer: version 2147483647, in the file's header", {newerHeader, made.Log, made.Index}, TUnreadable::Newer},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        // Without a log the row would not test that the log is kept along with the file.
        ASSERT_TRUE(row.Files.Log.has_value());
        TRecordFolder folder;
        LayFiles(row.Files, folder.Path());

        const TStartSeen seen = StartOn(folder.Path());
        const QStringList aside = folder.Aside();
        // Aside() counts a record once; its log and index are checked by ExpectKeptAside.
        ASSERT_EQ(aside.size(), 1);
        // Comparing the whole list checks three things at once: one message, the right reason, and
        // the name the file really got.
        EXPECT_EQ(seen.Told, QStringList{MovedAside(row.Why, aside[0])});
        ExpectKeptAside(folder, aside[0], row.Files);
        // The fresh record took the new game's move.
        EXPECT_EQ(seen.Games, 1);
        // The second start finds the fresh record and must be silent; the files kept from the
        // first are then compared again, as it must not touch them either.
        EXPECT_EQ(StartOn(folder.Path()).Told, QStringList());
        ExpectKeptAside(folder, aside[0], row.Files);
    }
}

TEST(StoreHostile, ALogWithoutItsFileIsKeptAsideNotDeletedAndSaidOnce)
{
    const TRecordFiles& made = MadeRecord(true);
    struct TRow {
        const char* Name;
        TRecordFiles Files;
        const char* Shown; // which file the message names
    };
    const TRow rows[] = {
        {"a log and its index", {std::nullopt, made.Log, made.Index}, "-wal"},
        {"a log alone", {std::nullopt, made.Log, std::nullopt}, "-wal"},
        {"an index alone", {std::nullopt, std::nullopt, made.Index}, "-shm"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TRecordFolder folder;
        LayFiles(row.Files, folder.Path());
        // Looking for a game to resume or at the statistics makes no record,
        // and so touches nothing yet.
        {
            // In a block of its own, so this store is closed before the start that does make a
            // record.
            TStore store(folder.Path());
            EXPECT_FALSE(store.HasResumable());
            EXPECT_EQ(store.WindowPlace(), std::nullopt);
            EXPECT_EQ(store.TakeMessage(), QString());
        }
        const TStartSeen seen = StartOn(folder.Path());
        const QMap<QString, QByteArray> now = FilesIn(folder.Folder());
        // Found by its ending, since the part of the name after the prefix is not known
        // beforehand.
        QString kept;
        for (const QString& name : now.keys())
            if (name.startsWith(QStringLiteral("record.sqlite.bad-")) && name.endsWith(QLatin1String(row.Shown)))
                kept = folder.Folder() + QLatin1Char('/') + name;
        ASSERT_FALSE(kept.isEmpty());
        // With no file to name, the message names the log, or the index when that is all there
        // was.
        EXPECT_EQ(seen.Told, QStringList{LogKeptAside(kept)});
        // Both suffixes are four characters long, so this leaves the common name whichever part
        // was shown.
        const QString base = kept.chopped(4);
        // A missing part reads as empty bytes on both sides, so a row without a log or index
        // passes here when none was kept.
        EXPECT_EQ(now.value(QFileInfo(base).fileName() + QStringLiteral("-wal")), row.Files.Log.value_or(QByteArray()));
        EXPECT_EQ(now.value(QFileInfo(base).fileName() + QStringLiteral("-shm")),
                  row.Files.Index.value_or(QByteArray()));
        EXPECT_EQ(seen.Games, 1);
        // The next start resumes the game the first one began.
        const TStartSeen later = StartOn(folder.Path());
        EXPECT_EQ(later.Told, QStringList());
        EXPECT_TRUE(later.Resumed.has_value());
        EXPECT_EQ(later.Games, 1);
    }
}

// A game kept whole, and the steps it had.
qint64 StepsOf(const QString& path, qint64 id)
{
    // The connection is a temporary and is gone once the count has been read, so it holds nothing
    // open for the start that follows.
    return TRawDb(path).Value(QStringLiteral("SELECT count(*) FROM step WHERE game = ?"), {id}).toLongLong();
}

TEST(StoreHostile, AGameWithTimeOrCountsPastWhatARecordHoldsIsReportedKeptAndNeverOffered)
{
    struct TRow {
        const char* Name;
        const char* Sql; // on the newest unfinished game
    };
    // The values sit where narrowing would hide them: 4294967296 is 2 to the 32nd and
    // 1099511627776 is 2 to the 40th, and both become 0 if cut to 32 bits, which would look like a
    // valid count. 2147483648 is one past the largest int.
    const TRow rows[] = {
        {"the seconds at the largest int", "UPDATE game SET seconds = 2147483647 WHERE id = ?"},
        {"the seconds past the most a record holds", "UPDATE game SET seconds = 1000000001 WHERE id = ?"},
        {"more steps made than an int counts", "UPDATE game SET moves = 4294967296 WHERE id = ?"},
        {"a position far past its steps", "UPDATE game SET position = 1099511627776 WHERE id = ?"},
        {"a step numbered past any int", "UPDATE step SET n = 9223372036854775807 WHERE n = 2 AND game = ?"},
        {"a deal number past the last", "UPDATE game SET dealt = 2, deal_number = 2147483648 WHERE id = ?"},
        {"a state of the wrong length", "UPDATE step SET state = zeroblob(155) WHERE n = 3 AND game = ?"},
        {"a state longer than any table's", "UPDATE step SET state = zeroblob(5000) WHERE n = 3 AND game = ?"},
        {"a state written as text", "UPDATE step SET state = 'state' WHERE n = 3 AND game = ?"},
        {"a deck written as text", "UPDATE game SET deck = hex(deck) WHERE id = ?"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TRecordFolder folder;
        LayFiles(MadeRecord(false), folder.Path());
        qint64 newest = 0;
        qint64 steps = 0;
        {
            // This store is there only to learn which game the next start will be offered.
            TStore look(folder.Path(), {.Player = NoProgram(1)});
            const std::optional<TGameRecord> game = look.ClaimResumable();
            ASSERT_TRUE(game);
            newest = game->Id;
            // The claim has to be given back, or the start below would find the game held and not
            // be offered it.
            ASSERT_TRUE(look.Release(newest));
            // Counted before the spoiling, so the check below shows that reporting the game
            // removed none of its steps.
            steps = StepsOf(folder.Path(), newest);
            ASSERT_TRUE(TRawDb(folder.Path()).Exec(QString::fromLatin1(row.Sql), {newest}));
        }
        const TStartSeen seen = StartOn(folder.Path());
        // It was the one game offered (a new game declines the others).
        EXPECT_EQ(seen.Told, QStringList{Unplayable()});
        EXPECT_EQ(seen.Resumed, std::nullopt);
        // The mark is kept in the record itself, and it is what lets the next start stay silent
        // about this game.
        EXPECT_EQ(TRawDb(folder.Path()).Value(QStringLiteral("SELECT unplayable FROM game WHERE id = ?"), {newest}), 1);
        EXPECT_EQ(StepsOf(folder.Path(), newest), steps);
        // One bad game does not condemn the file: the record stays in use and nothing is set
        // aside.
        EXPECT_TRUE(folder.Aside().isEmpty());
        const TStartSeen later = StartOn(folder.Path());
        EXPECT_EQ(later.Told, QStringList());
        // The later start may well resume a game, the one begun by the start before it, but not
        // the spoiled one.
        EXPECT_NE(later.Resumed, std::optional(newest));
    }
}

TEST(StoreHostile, ATriggerInTheFileIsNotOursAndTheRecordIsKeptAsideUntouched)
{
    TRecordFolder folder;
    LayFiles(MadeRecord(false), folder.Path());
    // The trigger would abort any update of a game, so it must be found before the record is
    // written to.
    ASSERT_TRUE(TRawDb(folder.Path())
                    .Exec(QStringLiteral("CREATE TRIGGER keep BEFORE UPDATE ON game BEGIN SELECT RAISE(ABORT, 'kept'); "
                                         "END")));
    // Taken after the trigger is in place, so the kept file is compared with what the start really
    // found.
    const TRecordFiles files = TakeFiles(folder.Path());
    const TStartSeen seen = StartOn(folder.Path());
    const QStringList aside = folder.Aside();
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(seen.Told, QStringList{MovedAside(TUnreadable::NotOurs, aside[0])});
    ExpectKeptAside(folder, aside[0], files);
    EXPECT_EQ(seen.Games, 1);
}

// The recorder of a real game on a table of its own, as the window has it.
class TRecordedTable
{
public:
    // Table and recorder must start from the same deck, number 6 in both places. The recorder's
    // callbacks hold this object's address, so it must not be copied or moved.
    explicit TRecordedTable(const QString& path)
        : Dealt(IdentitiesOf(TestDeck(6))),
          Recorder(
              Dealt.Table.History(), path, [this] { return Seconds; }, [this](const QString& text) { Told << text; })
    {
        Recorder.GameDealt(TestDeck(6), TDealt::New);
    }
    // Makes a move and records it.
    void Move()
    {
        // Walks all pairs in one loop: c / Piles is the first number, from 0, and 1 + c % Piles
        // the second, from 1, so c equal to Piles gives 1 and 1. The first move the table accepts
        // is recorded, which makes the sequence the same each time.
        for (int c = 0; c < record::Slots * record::Piles; ++c)
            if (Dealt.Table.ReplayStep({TTableMove::TKind::Card, c / record::Piles, 1 + c % record::Piles, false})) {
                // Position is read after the step was made, so the entry is that of the new step.
                Recorder.StepMade(Dealt.Table.History().Entry(Dealt.Table.History().Position()));
                return;
            }
        ADD_FAILURE() << "no move";
    }
    TDealtTable Dealt;
    // Read through the callback whenever the recorder wants the time, so a test can change it in
    // the middle of a game.
    int Seconds = 5;
    QStringList Told;
    // Declared last on purpose of order: members are built from top to bottom, so the table, the
    // seconds and the list exist before the recorder that uses them, and they are destroyed after
    // it.
    TGameRecorder Recorder;
};

const QString RefuseGameChanges =
    QStringLiteral("CREATE TRIGGER keep BEFORE UPDATE ON game BEGIN SELECT RAISE(ABORT, 'kept'); END");
// FAIL, unlike ABORT, does not undo what the failing statement had already changed, so the two
// triggers refuse a write in different ways.
const QString RefuseNewSteps =
    QStringLiteral("CREATE TRIGGER keep BEFORE INSERT ON step BEGIN SELECT RAISE(FAIL, 'kept'); END");

// Another program changes the record while this one writes to it: the first
// write that fails is said, once, and nothing before it changes.
TEST(StoreHostile, AWriteTheFileRefusesIsSaidOnceAndChangesNothingStored)
{
    struct TRow {
        const char* Name;
        QString Sql; // another program's, or none: it holds the write lock
        QString Why;
    };
    const TRow rows[] = {
        {"a trigger that refuses every change of a game", RefuseGameChanges, WritesRefused()},
        {"a trigger that refuses new steps", RefuseNewSteps, WritesRefused()},
        {"the write lock held past the busy timeout", QString(), FileInUse()},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TRecordFolder folder;
        // The short timeout makes the row with the held lock fail after about 200 ms.
        TStore store(folder.Path(), {.BusyTimeoutMs = 200});
        const std::optional<qint64> id =
            store.BeginGame(TestDeck(), TDealt::New, std::nullopt, QDateTime::currentDateTimeUtc());
        ASSERT_TRUE(id);
        // One step goes in before the spoiling, so there is something stored that the refused
        // writes could harm.
        ASSERT_TRUE(store.AddStep(*id, 1, MoveOf(1), StateOf(1), 3));
        const std::optional<TGameRecord> before = store.Load(*id);
        ASSERT_TRUE(before);

        TGate locked;
        TGate hold;
        std::unique_ptr<TChild> locker;
        if (row.Sql.isEmpty()) {
            // The child opens the gate whether or not it got the lock, so the test cannot hang;
            // whether it did comes back in its result. It keeps its connection, and with it the
            // lock, until hold is opened.
            locker = std::make_unique<TChild>([&] {
                TRawDb raw(folder.Path());
                const bool ok = raw.Exec(QStringLiteral("BEGIN IMMEDIATE"));
                locked.Open();
                hold.Wait();
                return QJsonObject{{"ok", ok}};
            });
            // Without this wait the write below could get in before the lock is taken, and
            // succeed.
            locked.Wait();
        } else {
            ASSERT_TRUE(TRawDb(folder.Path()).Exec(row.Sql));
        }
        // The first refused write gives the message and ends recording; the calls after it return
        // false without a further word.
        EXPECT_FALSE(store.AddStep(*id, 2, MoveOf(2), StateOf(2), 4));
        EXPECT_EQ(store.TakeMessage(), CannotRecord(row.Why));
        EXPECT_FALSE(store.Recording());
        EXPECT_FALSE(store.SetSeconds(*id, 9));
        EXPECT_FALSE(store.EndGame(*id, true, 9, QDateTime::currentDateTimeUtc()));
        EXPECT_EQ(store.TakeMessage(), QString());
        // Opened in every row, as it does no harm without a child. It has to come before Result,
        // since the child returns only after it.
        hold.Open();
        if (locker) {
            EXPECT_TRUE(locker->Result()[QStringLiteral("ok")].toBool());
        }
        if (!row.Sql.isEmpty()) {
            // The trigger goes before the record is opened again, because a file with a trigger in
            // it is refused as not ours.
            ASSERT_TRUE(TRawDb(folder.Path()).Exec(QStringLiteral("DROP TRIGGER keep")));
        }
        // A new store reads from the file, so this compares what is really stored and not what the
        // first one remembers.
        EXPECT_EQ(TStore(folder.Path()).Load(*id), before);
    }
}

// During play: the next move is made, and the player is told, once, that it
// was not kept; the moves after it are made too, and nothing more is said.
TEST(StoreHostile, AMoveTheRecordDoesNotTakeIsSaidOnceAndPlayGoesOn)
{
    struct TRow {
        const char* Name;
        // Gets both the path and the game in play, since some rows spoil the file and others only
        // the time shown to the recorder.
        std::function<void(const QString& path, TRecordedTable& play)> Spoil;
        QString Told;
    };
    // Two messages are told apart: a file that refuses the write stops recording altogether, while
    // a time outside the range, too large or negative, concerns only this game.
    const TRow rows[] = {
        {"another program adds a trigger that refuses every change of a game",
         [](const QString& path, TRecordedTable&) { TRawDb(path).Exec(RefuseGameChanges); },
         CannotRecord(WritesRefused())},
        {"another program adds a trigger that refuses new steps",
         [](const QString& path, TRecordedTable&) { TRawDb(path).Exec(RefuseNewSteps); },
         CannotRecord(WritesRefused())},
        {"the panel's time runs past what a record holds",
         [](const QString&, TRecordedTable& play) { play.Seconds = record::MostCount + 1; }, GameNotRecorded()},
        {"the panel's time overflows", [](const QString&, TRecordedTable& play) { play.Seconds = -2147483647; },
         GameNotRecorded()},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TRecordFolder folder;
        TRecordedTable play(folder.Path());
        for (int n = 0; n < 3; ++n)
            play.Move();
        // Asked while recording still works, as the game's id is needed afterwards to load it.
        const qint64 id = play.Recorder.GameOnTable().value_or(0);
        const std::optional<TGameRecord> before = TStore(folder.Path()).Load(id);
        ASSERT_TRUE(before);
        ASSERT_EQ(before->Steps.size(), 3u);

        row.Spoil(folder.Path(), play);
        for (int n = 0; n < 3; ++n)
            play.Move();
        // Other kinds of change are tried after the failed moves too, the end of the game among
        // them; none may add a second message.
        play.Recorder.AutoPlaySet(true);
        play.Recorder.HintAsked();
        play.Recorder.GameEnded(false);
        EXPECT_EQ(play.Told, QStringList{row.Told});
        // Three moves before the spoiling and three after it: the table kept them all, though the
        // record holds only the first three.
        EXPECT_EQ(play.Dealt.Table.History().Position(), 6);

        // IF EXISTS because the two rows about time never made a trigger.
        TRawDb(folder.Path()).Exec(QStringLiteral("DROP TRIGGER IF EXISTS keep"));
        EXPECT_EQ(TStore(folder.Path()).Load(id), before);
    }
}

// The judge opens the file by a URI: a folder's name is only ever a name,
// whatever characters it has, never an option or another file.
TEST(StoreHostile, AFolderNamedLikeAnOptionIsJustAFolder)
{
    TRecordFolder top;
    // In a URI the question mark starts the options, the ampersand divides them, the hash ends the
    // name and %41 means the letter A. Unless they are escaped, the path would lead elsewhere or
    // open in another mode.
    const QString folder = top.Folder() + QStringLiteral("/記録 ?mode=rwc&immutable=1#%41%");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/record.sqlite");
    LayFiles(MadeRecord(true), path);
    const TStartSeen seen = StartOn(path);
    EXPECT_EQ(seen.Told, QStringList());
    // Shows that the record in this very folder was read: a file opened anywhere else would have
    // no game to resume and no window place.
    EXPECT_TRUE(seen.Resumed.has_value());
    EXPECT_EQ(seen.Place, (TWindowPlace{1200, 800, true, false}));

    // A newer version, found by the judge in the log.
    const TRecordFiles newer = ChangedWithLog(QStringLiteral("PRAGMA user_version = 2147483647"));
    // All three parts go before the new ones are laid, so nothing of the first record is left to
    // mix with them.
    for (const char* side : {"", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(side));
    LayFiles(newer, path);
    const TStartSeen refused = StartOn(path);
    ASSERT_EQ(refused.Told.size(), 1);
    // The kept file's name is not known yet, so only the start of the message is compared, the
    // part before the name.
    EXPECT_TRUE(refused.Told[0].startsWith(MovedAside(TUnreadable::Newer, QString()).left(20)));
    const QStringList aside = QDir(folder).entryList({QStringLiteral("record.sqlite.bad-*")}, QDir::Files);
    // The pattern matches the file, its log and its index. The listing is sorted by name, and the
    // bare file comes first because its name is the beginning of the other two.
    ASSERT_EQ(aside.size(), 3);
    EXPECT_EQ(TakeFiles(folder + QLatin1Char('/') + aside[0]).File, newer.File);
    EXPECT_EQ(TakeFiles(folder + QLatin1Char('/') + aside[0]).Log, newer.Log);
    // Nothing was made anywhere else: the folder above holds only its own.
    EXPECT_EQ(QDir(top.Folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1);
}

TEST(StoreHostile, ADamagedHeaderIsCalledDamaged)
{
    // The record without a log is used, as a log could hold a newer copy of page 1 and cover the
    // damaged header.
    const QByteArray& file = *MadeRecord(false).File;
    struct TRow {
        const char* Name;
        int At;
        // Built with an explicit length, since several of these values begin with a zero byte,
        // where a plain C string would end.
        QByteArray Put;
    };
    // SQLite writes header numbers high byte first: 03 E8 at offset 16 is a page size of 1000, 01
    // 00 is 256, below the least it allows, and 00 01 00 00 at offset 28 claims 65536 pages. Hex
    // 41 at offset 21 is 65, where the format demands 64.
    const TRow rows[] = {
        {"the schema's format 5", 44, QByteArray("\0\0\0\x05", 4)},
        {"the schema's format all ones", 44, QByteArray("\xff\xff\xff\xff", 4)},
        {"a page size that is no power of two", 16, QByteArray("\x03\xe8", 2)},
        {"a page size of 256", 16, QByteArray("\x01\x00", 2)},
        {"a text encoding SQLite has not", 56, QByteArray("\0\0\0\x09", 4)},
        {"a payload fraction other than 64", 21, QByteArray("\x41", 1)},
        {"a file format SQLite does not read", 19, QByteArray("\x03", 1)},
        {"the format's name spoiled", 3, QByteArray("X", 1)},
        {"a size that claims more pages than the file has", 28, QByteArray("\0\x01\0\0", 4)},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TRecordFolder folder;
        // Log and index are given as missing, so ExpectKeptAside also fails if either has appeared
        // beside the kept file.
        const TRecordFiles files{WithBytes(file, row.At, row.Put), std::nullopt, std::nullopt};
        LayFiles(files, folder.Path());
        const TStartSeen seen = StartOn(folder.Path());
        const QStringList aside = folder.Aside();
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(seen.Told, QStringList{MovedAside(TUnreadable::Damaged, aside[0])});
        ExpectKeptAside(folder, aside[0], files);
    }
}

} // namespace
