#pragma once
// The store's messages to the player. The store shows nothing itself: the
// window takes the pending text and shows it in one message box.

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

} // namespace store_texts
