#pragma once
// The store's messages to the player. The store shows nothing itself: the
// window takes the pending text and shows it in one message box.

#include "RecordExport.h"

#include <QDateTime>
#include <QString>

namespace store_texts
{

// Why a file could not be read; it was moved aside and a fresh record begun.
enum class TUnreadable { Damaged, Newer, NotOurs, Locked };

QString MovedAside(TUnreadable why, const QString& newPlace);
// The log of a record was found without the record itself; it was kept
// aside, and a fresh record begun.
QString LogKeptAside(const QString& newPlace);

// Why nothing more is recorded in this run.
QString NoPlace();
QString FolderNotMade(const QString& folder);
QString FolderNotWritable(const QString& folder);
QString DiskFull();
QString FileNotWritable(const QString& file);
QString FileInUse();
QString FileDamaged();
QString WritesRefused();
QString NotMovedAside(const QString& file);
QString NotMigrated();
QString CannotRecord(const QString& why);

QString Unplayable();
// A change of the game on the table was not taken by the record (it no longer
// agrees with the table): the rest of that game is not recorded.
QString GameNotRecorded();

// Why the statistics were not cleared: the copy of the record to be kept
// aside first could not be made, so nothing was removed.
QString NotCleared(const QString& why);

// A record that travels: each one sentence.
// The record was written out: so many games, and so many damaged ones left out.
QString Exported(int games, int leftOut, const QString& file);
QString ExportNotWritten(const QString& file);
// The record could not be read for the export (it is left as it lies).
QString RecordNotExported(record_export::TSourceFault why, const QString& record);
// What an import did: 「3ゲームを加え、2ゲームは既にあり、1ゲームは取り込めませんでした。」
QString Imported(int added, int skipped, int refused);
// A game an import refused, named by when it started (or its place in the
// file, where that could not be read): its steps did not replay, or its
// values could not be read.
QString RefusedGame(int place, const QDateTime& startedAt, bool replayRefused);
// Why an import's file was refused, or stopped being read, as a whole.
QString NotImported(record_export::TSourceFault why, const QString& file);

} // namespace store_texts
