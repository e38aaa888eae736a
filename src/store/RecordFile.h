#pragma once
// The record's file: one SQLite database, opened through Qt SQL in
// write-ahead-log mode with full syncs (a power cut loses at most the step
// being committed) and a busy timeout (another copy of the game writing at the
// same moment is waited for, not taken for a fault).
//
// Opening judges a file before anything can write to it: its header is read
// by hand, and then a read-only connection that changes nothing beside it
// (no log is checkpointed, no index rewritten) reads its version, its shape
// and a quick check. Only a file found whole, ours and not newer is opened
// for writing. A file that is not a database, damaged, from a newer version
// of the game, not ours, or locked beyond the timeout by another program is
// moved aside whole, with its -wal, -shm and -journal byte for byte, under a
// new name that overwrites nothing, and a fresh record starts. A log found
// without its file is kept aside the same way, not deleted. A file of an
// older version is migrated in one transaction.

#include "Schema.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <span>

class TRecordFile
{
public:
    TRecordFile(QString path, int busyTimeoutMs, std::span<const TMigration> migrations);
    ~TRecordFile();
    TRecordFile(const TRecordFile&) = delete;
    TRecordFile& operator=(const TRecordFile&) = delete;

    const QString& Path() const { return FilePath; }
    bool Exists() const;
    bool IsOpen() const { return Db.isOpen(); }
    QSqlDatabase& Database() { return Db; }

    struct TOpening {
        bool Open = false;
        QString Message; // for the player; also set when a bad file was moved aside and the fresh one opened
    };
    // Makes the folder and opens (or creates) the file, as above.
    TOpening Open();
    void Close();

    // What reading a file, and nothing more, finds: this program's record
    // for an export, another machine's for an import.
    enum class TVerdict { Whole, Absent, Damaged, Newer, NotOurs, Locked, CannotRead };
    struct TReading {
        TVerdict Verdict = TVerdict::Absent;
        int Version = 0; // of a whole file: the migrations it has had
    };
    // Judges the file exactly as Open does, and where it is whole opens
    // Database() as a connection that only reads and writes nothing beside it
    // either (no log checkpointed, no index made where there is a log and its
    // index, none left where there is no log). Nothing is ever moved, made or
    // migrated: a file judged otherwise is left as it lies.
    TReading OpenReadOnly();
    // Nothing wrote to the file since OpenReadOnly judged it: where it had no
    // log, it is read as an unchanging file, so a writer's checkpoint in the
    // meantime would make what was read say nothing.
    bool UnchangedSinceJudged() const;

    // Why a statement on the open file failed, in the player's words.
    QString WhyNotWritten(const QSqlError& error) const;

    struct TCopy {
        QString Path; // empty when no copy was made
        QString Why;  // then why, in the player's words
    };
    // A copy of the whole record as it stands, kept beside it under
    // record.sqlite.cleared-YYYYMMDD-HHMMSS (at, in local time), never over
    // another file, and on the disk before this returns. It is read through a
    // connection of its own, so that this one may hold the write lock
    // meanwhile: the copy is then exactly the record that the change about to
    // be committed finds. A copy that fails leaves no file behind.
    TCopy CopyAside(const QDateTime& at);

private:
    enum class TFault { None, Damaged, Newer, NotOurs, Locked, NoLog, CannotWrite };
    struct TCheck {
        TFault Fault = TFault::None;
        QString Why; // when the fault is CannotWrite
    };
    // Judges the file as it lies, read-only, trying again while it is busy or
    // changed during the reading, up to the busy timeout.
    TCheck JudgePatiently();
    // What its first hundred bytes say, read by hand: SQLite is never given
    // a header it would take for something else. withLog: a -wal lies beside.
    TCheck JudgeHeader(bool withLog) const;
    // What a read-only connection finds in it.
    TCheck JudgeContents(bool withLog, bool withIndex);
    // The file as SQLite takes it to read it without writing anything, as
    // JudgeContents says.
    QString ReadOnlyUri(bool withLog, bool withIndex) const;
    // What a read-only reading's failure means.
    TCheck Unreadable(const QSqlError& error) const;
    // Connects for writing and creates or migrates, trying again while the
    // file is busy, up to the busy timeout.
    TCheck ConnectPatiently();
    TCheck Connect();
    TCheck Fault(const QSqlError& error) const;
    TCheck CreateOrMigrate();
    // Moves the file and the files beside it, those that are there, aside
    // under one new name; their new paths, the file's first, or none if
    // they could not be moved.
    QStringList MoveAside() const;
    // The k-th name (1, 2, ...) beside the record for a file kept aside as
    // kind at a moment: record.sqlite.<kind>-YYYYMMDD-HHMMSS, then -2, -3 ...
    QString AsideName(const QString& kind, const QDateTime& at, int k) const;
    // Writes the copy into the empty file made for it; why it failed, or
    // nothing.
    QString WriteCopy(const QString& copy) const;
    QString Why(const QSqlError& error, const QString& file) const;
    // A connection to the file under this name, not yet open, that waits
    // for another's lock up to the busy timeout.
    QSqlDatabase AddConnection(const QString& name) const;

    QString FilePath;
    int BusyTimeoutMs;
    std::span<const TMigration> Migrations;
    QString Name; // of the connection, unique to this file object
    QSqlDatabase Db;
    struct TLieSeen {
        bool Log = false;
        qint64 Size = -1;
        qint64 Inode = -1;
        qint64 ModifiedNs = -1;
        friend bool operator==(const TLieSeen&, const TLieSeen&) = default;
    };
    TLieSeen Judged; // how the file lay when OpenReadOnly judged it
};
