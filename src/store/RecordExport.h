#pragma once
// A record that travels: the whole record written out as an export (JSON, a
// format of the game's own with a version of its own, described in the
// README), or as a table of games for spreadsheets (CSV); and the games of a
// file an import takes, read back: another machine's record file, judged and
// read exactly as the store reads its own and never written, or an export.
// Every value read from such a file is checked as it is read, as the store
// checks its own; nothing of it ever reaches SQL but as a bound value.

#include "GameRecord.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <functional>
#include <optional>

namespace record_export
{

// What an export says it is, at its top: {"format": Format, "version": n, ...}.
inline const QString Format = QStringLiteral("tovrel-record");
// The version of the export's format this program writes, and the newest it
// reads.
constexpr int FormatVersion = 1;

// A moment as an export and the table of games write it: ISO 8601 in local
// time with its offset from UTC (2027-01-03T10:15:20+09:00), to the
// millisecond where withMs.
QString OffsetTime(const QDateTime& t, bool withMs);
// Such a moment read back: a date, a time and an offset (or Z), nothing else.
QDateTime ReadOffsetTime(const QString& text);

// One game of an export, and one read back: nothing when a value is missing,
// of the wrong kind or out of range, or the game is not whole (IsWhole).
QJsonObject GameJson(const TGameRecord& game);
std::optional<TGameRecord> GameFromJson(const QJsonObject& json);

// The table of games: one field as RFC 4180 writes it (quoted where it holds
// a comma, a quote, a line break or a space at either end, quotes doubled),
// the header row, and one game's row; rows end with CR LF.
QByteArray CsvField(const QString& text);
QByteArray CsvHeader();
QByteArray CsvRow(const TGameRecord& game);

// How a file's games came to be read, or why they could not be.
enum class TSourceFault {
    None,
    CannotOpen, // no such file, or it may not be read
    NotARecord, // neither a record of this game nor its export
    Damaged,    // a record or an export, but damaged
    Newer,      // written by a newer version of the game
    Locked,     // a record another program holds locked
};

// One game as a file gave it: read whole, or not (Game empty); where it
// stood among the file's games, from 1; and when it started, where that
// could be read.
struct TSourceGame {
    std::optional<TGameRecord> Game;
    int Place = 0;
    QDateTime StartedAt;
};

// The games of a record file (this program's or another's) or of an export,
// in the file's order, each handed to each as it is read; a record file's
// games oldest first. A record file is judged first and read read-only; an
// export is read whole once for its shape (a file cut short, or not an export
// of this game, gives no game at all) before any game is handed on. A fault
// after games were handed on (the disk failing mid-way) is returned too.
// brokenOut counts the games of a record file that do not read back whole
// (they are not handed on: a record's damaged game is no game to travel).
TSourceFault ReadGames(const QString& path, const std::function<void(TSourceGame&&)>& each, int* brokenOut = nullptr);

enum class TExportKind { Json, Csv };
struct TExported {
    TSourceFault Fault = TSourceFault::None; // of the record
    bool Written = false;                    // the file is written, whole
    int Games = 0;
    int LeftOut = 0; // damaged games of the record, not written
};
// Writes the record at recordPath whole (or not at all: the file is only
// replaced once everything is written) into file. The record is read only:
// never moved, made, migrated or written, so this may run while the game
// plays. No record there yet is an empty one.
TExported ExportRecord(const QString& recordPath, const QString& file, TExportKind kind);

} // namespace record_export
