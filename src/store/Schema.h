#pragma once
// The record's tables, and how a file of an older version is brought up to
// date. The file's PRAGMA user_version says which version it holds: migration
// i brings version i to i + 1, so an empty file (version 0) is created by the
// first, and the next version of the record is one more function at the end
// of the list. All of it runs inside the opening transaction: a file is
// migrated entirely or not at all.

#include <span>

class TTransaction;

using TMigration = void (*)(TTransaction&);

namespace schema
{

// The migrations of this program; its version is their count.
std::span<const TMigration> Migrations();

// Runs migrations from .. end and sets the file's version to their count.
void Upgrade(TTransaction& t, int from, std::span<const TMigration> migrations);

// The file holds no tables at all (a new file, or one never written).
bool IsEmpty(TTransaction& t);

// The tables are ours: every column this program reads is there.
bool HasOurTables(TTransaction& t);

} // namespace schema
