#pragma once
// The record of games: every game's deal, each step of its history as it is
// made, the time on the panel and how the game ended, kept in one SQLite file
// so that an unfinished game can be resumed, undo and redo included, at a
// later start. The window hands the store each step; the store knows nothing
// of the table and shows nothing: what the player must be told waits in
// TakeMessage.
//
// Each call is one transaction and says whether it was recorded. The file is
// opened at the first call, and created only by the first game (or the first
// window place kept). If the file cannot be written (no folder, a read-only
// one, a full disk, a lock held too long, a constraint or a trigger in it
// that refuses the change), the store says so once and records nothing more
// in this run; what was stored stays as it was. A change the store itself
// refuses (a game not there or ended, a step out of turn, a value out of
// range) returns false and says nothing: the caller knows what it asked.
//
// Every value read from the file is checked where it is read: a game with a
// value out of range does not read back whole, is reported, kept, and never
// offered.

#include "GameRecord.h"
#include "Player.h"
#include "RecordExport.h"
#include "RecordFile.h"
#include "Schema.h"
#include "Statistics.h"

#include <QStringList>
#include <functional>
#include <optional>
#include <span>
#include <vector>

class TTransaction;

// Where the main window was left: its size and whether it was maximised or
// full screen. Plain numbers; the store knows nothing of windows beyond them.
struct TWindowPlace {
    int Width = 0; // the client area, logical pixels (when neither maximised nor full screen)
    int Height = 0;
    bool Maximised = false;
    bool FullScreen = false;
    friend bool operator==(const TWindowPlace&, const TWindowPlace&) = default;

    // The sizes a place kept or read may have; anything else is no place.
    static constexpr int LeastSize = 1;
    static constexpr int MostSize = 100000;
};

// A game an import did not take, named for the player: where it stood among
// the file's games, and when it started where that could be read.
struct TRefusedGame {
    int Place = 0;
    QDateTime StartedAt;
    bool Read = false; // read whole, but its steps do not replay; false: its values could not be read
    friend bool operator==(const TRefusedGame&, const TRefusedGame&) = default;
};

// What an import did.
struct TImportReport {
    record_export::TSourceFault Fault = record_export::TSourceFault::None; // of the file
    // False when this record stopped taking games (the store says why): the
    // games counted as added are in it, the rest are not.
    bool Recorded = true;
    int Added = 0;
    int Skipped = 0; // already here
    std::vector<TRefusedGame> Refused;
};

// Whether a game's steps replay through the rules (the store knows nothing of
// the table; the window's recorder does).
using TReplayCheck = std::function<bool(const TGameRecord&)>;

struct TStoreOptions {
    int BusyTimeoutMs = 5000;
    // Who plays the games this store begins and claims: this process, unless
    // a test plays another program.
    TPlayer Player = TPlayer::Self();
    std::span<const TMigration> Migrations = schema::Migrations();
};

class TStore
{
public:
    explicit TStore(QString path, TStoreOptions options = {});
    ~TStore();
    TStore(const TStore&) = delete;
    TStore& operator=(const TStore&) = delete;

    // A new game, played by this program, from the deck order before its deal
    // and its number where it has one (see IsDeal). This program's previous
    // unfinished game stops offering itself for resume.
    std::optional<qint64> BeginGame(const TDeckOrder& deck, TDealt dealt, std::optional<qint64> number,
                                    const QDateTime& startedAt);
    // Step n is made: the steps from n on that were taken back are dropped, and
    // the table stands after step n. n must follow the steps done.
    bool AddStep(qint64 id, int n, const TStepMove& move, const QByteArray& state, int seconds);
    // The table after step n (0: as dealt), where the game stands, is now
    // state: no step, but a card put back changed which card lies over which.
    bool SetState(qint64 id, int n, const QByteArray& state);
    // Undo or redo: the table stands after step n (0: before the first).
    bool SetPosition(qint64 id, int n, int seconds);
    bool SetAuto(qint64 id, bool on);
    bool SetSeconds(qint64 id, int seconds);
    bool MarkHintUsed(qint64 id);
    bool EndGame(qint64 id, TResult result, int seconds, const QDateTime& endedAt);
    // Won, or given up.
    bool EndGame(qint64 id, bool won, int seconds, const QDateTime& endedAt)
    {
        return EndGame(id, won ? TResult::Won : TResult::GivenUp, seconds, endedAt);
    }

    // The player starts another game instead of resuming: every unfinished
    // game no running program plays, which a resume would have offered, stays
    // in the record, not ended, and no longer offers itself. A game another
    // running program plays is not this one's to touch.
    bool Decline();
    // This program no longer plays the game (it quits): an unfinished game
    // stays to be resumed.
    bool Release(qint64 id);
    // This program leaves the unfinished game for another: it stays in the
    // record, not ended, and no longer offers itself.
    bool Leave(qint64 id);
    // This program plays the game now, unless it has ended, no longer offers
    // itself, or another running program plays it.
    bool Claim(qint64 id);
    // The game to resume, claimed for this program: the most recently started
    // game that is not ended, still offers itself, is not played by a running
    // program and reads back whole. A game that does not read back whole is
    // marked unplayable and reported on the way.
    std::optional<TGameRecord> ClaimResumable();
    // There is such a game; looks without taking it or marking any.
    bool HasResumable();
    // The game with all its steps; nothing if it is not there or does not
    // read back whole (it is then marked unplayable and reported).
    std::optional<TGameRecord> Load(qint64 id);
    // A game whose steps the rules refuse: reported, kept, never offered again.
    bool MarkUnplayable(qint64 id);

    // Every game in which a move was made, the most recently started first,
    // read in one transaction. A game whose record is damaged is left out.
    // Empty when there is no record yet (it is not created for this); nothing
    // when the record cannot be read (what went wrong waits in TakeMessage, or
    // was said when recording stopped).
    std::optional<std::vector<TGameSummary>> Games();
    // Clears the statistics: a copy of the whole record is first kept aside
    // beside it (record.sqlite.cleared-YYYYMMDD-HHMMSS at now in local time,
    // then -2, -3 ..., never over another file), then every game is removed
    // with its steps but the open ones: those a running program plays (this
    // one's game among them) and those left unfinished that can still be
    // resumed, all in one transaction. The copy's path; an empty one when there
    // is no record yet (nothing to clear, no file made); nothing, with the
    // record untouched and no copy left, when the copy or the clearing failed
    // (said in TakeMessage, or when recording stopped). A copy that fails
    // does not stop the recording.
    std::optional<QString> Clear(const QDateTime& now);

    // Takes the games of another record file of this game, or of an export,
    // that are not here yet (by their identity), each replayed through the
    // rules first: a game already here is skipped, one that does not replay
    // or cannot be read is refused and named, and nothing recorded here is
    // changed. The file is read only (a record file judged exactly as this
    // one is, never written), and wholly refused when it is damaged, not
    // this game's, or from a newer version. The games go in a few hundred to
    // a transaction, so that a game playing on this record at the same time
    // waits for a moment at most. Nothing is made before the first game to
    // add.
    TImportReport Import(const QString& file, const TReplayCheck& replays);

    // The window's place as last kept; nothing when none was ever kept, or the
    // record can't be read. Reading never creates the data folder or the
    // record file (a first start writes nothing), and with no record file no
    // database is opened at all.
    std::optional<TWindowPlace> WindowPlace();
    // Keeps it (one small transaction, replacing what was kept; the record is
    // made if there is none yet); false when it cannot be written (said once,
    // as any failed write is) or its sizes are out of range (nothing said).
    bool KeepWindowPlace(const TWindowPlace& place);

    // What the player must be told, once; empty when there is nothing.
    QString TakeMessage();
    // False once recording stopped for this run.
    bool Recording() const { return !Stopped; }

private:
    enum class TFound { Absent, Broken, Whole };
    struct TRead {
        TFound Found = TFound::Absent;
        TGameRecord Game;
    };

    // Opens the file at the first call; only a new game creates it.
    bool Ready(bool create);
    // Commits; a failure of the file (not a refused value) stops recording.
    bool Finish(TTransaction& t);
    // One statement that must change exactly one game.
    bool Update(const QString& sql, const QVariantList& values);
    QVariantList PlayerValues() const;
    // Adds these games, one transaction: those already here are counted
    // skipped. False when the file refused them.
    bool AddGames(const std::vector<TGameRecord>& games, TImportReport& report);
    TRead Read(TTransaction& t, qint64 id);
    // The games that are not ended, still offer themselves and are played by
    // no running program, the most recently started first.
    std::vector<qint64> FreeGames(TTransaction& t);
    // The program a game's tag names plays it now: this one, or another that
    // is running.
    bool PlaysNow(const std::optional<TPlayer>& holder) const;
    void Report(const QString& text);

    TPlayer Player;
    TRecordFile File;
    QStringList Messages;
    bool Stopped = false;
};
