/*
 * Plays repeatable games on real tables and records them through the window's recorder, so that
 * tests get files with the contents the game itself would write. PlayRealGame moves a table and
 * its recorder forward together, then ends the game or quits. MadeRecord builds several such games
 * into one record and holds its files as bytes, which LayFiles can put down elsewhere. StartOn
 * works from the other side: it starts a recorder on a path and notes what was read, told and
 * resumed. These three check their work with EXPECT macros, so they belong inside a running test.
 */
#include "store_real_games.h"

#include "DealtTable.h"
#include "GameHistory.h"
#include "GameRecorder.h"
#include "store_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace
{

// No value means no file, which differs from an empty file: that gives an empty byte array.
std::optional<QByteArray> BytesIfThere(const QString& path)
{
    if (!QFileInfo::exists(path))
        return std::nullopt;
    return FileBytes(path);
}

// Makes one move the rules take, the candidates tried from a place the
// generator picks: a card from a slot onto a pile, or now and then the auto
// button's sweep. False when no move is left.
bool MakeAMove(TTable& table, std::uint32_t& x)
{
    // The caller's x is advanced, with unsigned wrap-around, so each call carries the sequence on
    // and a seed repeats the same game.
    x = x * 1664525u + 1013904223u;
    if (x % 11 == 0 && table.ReplayStep({TTableMove::TKind::AutoButton, 0, 0, true}))
        return true;
    constexpr int Candidates = record::Slots * record::Piles;
    const int start = static_cast<int>(x % Candidates);
    for (int k = 0; k < Candidates; ++k) {
        // The index wraps round, so each slot and pile pair gets one try. An index of 2 * Piles +
        // 5 means slot 2 and pile 6: slots count from 0, piles from 1.
        const int c = (start + k) % Candidates;
        if (table.ReplayStep({TTableMove::TKind::Card, c / record::Piles, 1 + c % record::Piles, false}))
            return true;
    }
    return false;
}

} // namespace

TRecordFiles TakeFiles(const QString& path)
{
    return {BytesIfThere(path), BytesIfThere(path + QStringLiteral("-wal")),
            BytesIfThere(path + QStringLiteral("-shm"))};
}

void LayFiles(const TRecordFiles& files, const QString& path)
{
    // A part without a value is not written, but a file already at that name is not removed
    // either, so lay files into a fresh folder.
    if (files.File)
        WriteFile(path, *files.File);
    if (files.Log)
        WriteFile(path + QStringLiteral("-wal"), *files.Log);
    if (files.Index)
        WriteFile(path + QStringLiteral("-shm"), *files.Index);
}

QMap<QString, QByteArray> FilesIn(const QString& folder)
{
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        files[name] = FileBytes(QDir(folder).filePath(name));
    return files;
}

qint64 PlayRealGame(const QString& path, int seed, int steps, TEnding ending, TDealt how, std::optional<qint64> number)
{
    const TDeckOrder deck = TestDeck(seed);
    TDealtTable dealt(IdentitiesOf(deck));
    TTable& table = dealt.Table;
    int seconds = 0;
    QStringList told;
    TGameRecorder recorder(
        table.History(), path, [&] { return seconds; }, [&](const QString& text) { told << text; });
    recorder.GameDealt(deck, how, number);
    std::uint32_t x = 2463534242u + static_cast<std::uint32_t>(seed);
    for (int made = 0; made < steps && MakeAMove(table, x); ++made) {
        seconds += 3;
        recorder.StepMade(table.History().Entry(table.History().Position()));
        // True after moves 4, 11, 18 and so on. Twelve moves thus include two undos and leave the
        // game at step 10.
        if (made % 7 == 3 && table.History().Position() > 1) {
            // An undo: the next move takes the place of the one taken back.
            table.GoToStep(table.History().Position() - 1);
            recorder.HistoryMoved(table.History().Position());
        }
    }
    const qint64 id = recorder.GameOnTable().value_or(0);
    EXPECT_NE(id, 0);
    if (ending == TEnding::LeftUnfinished)
        recorder.Quit();
    else
        recorder.GameEnded(ending == TEnding::Won);
    EXPECT_EQ(told, QStringList());
    return id;
}

const TRecordFiles& MadeRecord(bool withLog)
{
    // Built once, on the first call, and shared by later callers as constant bytes.
    static const TRecordFiles withIt = [] {
        TRecordFolder folder;
        PlayRealGame(folder.Path(), 1, 12, TEnding::Won);
        PlayRealGame(folder.Path(), 2, 25, TEnding::GivenUp);
        PlayRealGame(folder.Path(), 3, 30, TEnding::LeftUnfinished);
        PlayRealGame(folder.Path(), 4, 8, TEnding::LeftUnfinished);
        // The newest game, written while another program keeps the record
        // open: its steps are in the log, the earlier games in the file.
        TStore running(folder.Path());
        EXPECT_TRUE(running.KeepWindowPlace({1100, 760, false, false}));
        PlayRealGame(folder.Path(), 5, 40, TEnding::LeftUnfinished);
        EXPECT_TRUE(running.KeepWindowPlace({1200, 800, true, false}));
        EXPECT_EQ(running.TakeMessage(), QString());
        // Must be taken while running is still open: SQLite folds the log into the file and
        // deletes it when the last connection closes.
        const TRecordFiles files = TakeFiles(folder.Path());
        EXPECT_TRUE(files.Log.has_value() && files.Log->size() > 0);
        return files;
    }();
    static const TRecordFiles without = [] {
        TRecordFolder folder;
        LayFiles(withIt, folder.Path());
        // The last program quit: everything is in the file.
        TStore(folder.Path()).HasResumable();
        const TRecordFiles files = TakeFiles(folder.Path());
        EXPECT_FALSE(files.Log.has_value());
        return files;
    }();
    return withLog ? withIt : without;
}

TStartSeen StartOn(const QString& path)
{
    TStartSeen seen;
    const TDeckOrder deck = TestDeck(9);
    TDealtTable dealt(IdentitiesOf(deck));
    TGameRecorder recorder(
        dealt.Table.History(), path, [] { return 500; }, [&](const QString& text) { seen.Told << text; });
    seen.Place = recorder.WindowPlace();
    // Asked before the game is taken. A game taken must have been offered, but an offered one may
    // still fail to come back, so the reverse is not checked.
    const bool offered = recorder.CanResume();
    if (const std::optional<TResumable> taken = recorder.TakeResumable()) {
        const TGameRecord* game = &taken->Game;
        EXPECT_TRUE(offered);
        seen.Resumed = game->Id;
        recorder.Resumed(*game);
        // An undo and a redo, as the player might: where the game stands.
        recorder.HistoryMoved(game->Position);
    } else {
        std::uint32_t x = 7;
        recorder.GameDealt(deck, TDealt::New);
        if (MakeAMove(dealt.Table, x))
            recorder.StepMade(dealt.Table.History().Entry(dealt.Table.History().Position()));
    }
    if (const std::optional<std::vector<TGameSummary>> games = recorder.Games())
        seen.Games = static_cast<int>(games->size());
    // Comes after the place was read, so seen.Place holds what the record had before this start.
    recorder.KeepWindowPlace({900, 640, false, false});
    recorder.Quit();
    return seen;
}
