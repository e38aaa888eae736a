#pragma once
// The record's tables, and how a file of an older version is brought up to
// date. The file's PRAGMA user_version says which version it holds: migration
// i brings version i to i + 1, so an empty file (version 0) is created by the
// first, and the next version of the record is one more function at the end
// of the list. All of it runs inside the opening transaction: a file is
// migrated entirely or not at all.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <span>

class TTransaction;

using TMigration = void (*)(TTransaction&);

namespace schema
{

// The first version in which every game carries its identity (game.uid).
constexpr int UidVersion = 3;

// The identity a game recorded before UidVersion is given: made from what
// its row held then (its number in that record, its start as written, its
// deck), so that the file's own migration and any copy of the older file read
// elsewhere give the same game the same identity, and a game imported twice,
// once from the old file and once after its migration, is one game.
QString EarlierGameUid(qint64 id, const QString& startedAt, const QByteArray& deck);

// The migrations of this program; its version is their count.
std::span<const TMigration> Migrations();

// Runs migrations from .. end and sets the file's version to their count.
void Upgrade(TTransaction& t, int from, std::span<const TMigration> migrations);

// What the file's tables are: every table, index, view and trigger by name
// (SQLite's own aside), and each table's columns as declared, in a fixed
// order. Two files made by the same migrations have the same shape.
QStringList Shape(TTransaction& t);

// The shape an empty file has after these migrations, worked out on a
// database in memory: what a record of that version must be, exactly.
// Nothing if the migrations fail.
std::optional<QStringList> ShapeAfter(std::span<const TMigration> migrations);

} // namespace schema
