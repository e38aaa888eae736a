#pragma once
// How a game's row and its steps are written to the record and read back:
// the columns in the order they are read, each value checked where it is
// read. The store reads its own record through these, and so does the reading
// of any record file, this program's or another machine's.

#include "GameRecord.h"
#include "Player.h"

#include <QSqlQuery>
#include <QString>
#include <optional>

class TTransaction;

namespace game_rows
{

// Reads the columns of a row, each checked where it is read: a value of the
// wrong kind or out of range spoils the record (Whole), and what is returned
// for it is harmless.
class TColumns
{
public:
    explicit TColumns(const QSqlQuery& query) : Query(query) {}
    // A whole number in lo .. hi, stored as one: text, a fraction or
    // nothing where a number belongs is no number.
    qint64 Int(int column, qint64 lo, qint64 hi)
    {
        const QVariant v = Query.value(column);
        const bool integer = v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int;
        const qint64 x = integer ? v.toLongLong() : lo;
        if (!integer || x < lo || x > hi) {
            Whole = false;
            return lo;
        }
        return x;
    }
    int Count(int column, int hi) { return static_cast<int>(Int(column, 0, hi)); }
    bool Flag(int column) { return Int(column, 0, 1) != 0; }
    // Nothing, or a number in lo .. hi.
    std::optional<qint64> MaybeInt(int column, qint64 lo, qint64 hi)
    {
        return Query.value(column).isNull() ? std::nullopt : std::optional(Int(column, lo, hi));
    }
    // Bytes stored as bytes (the statements read a blob only up to the size
    // they allow, and nothing past it).
    QByteArray Bytes(int column, bool mayBeNone = false)
    {
        const QVariant v = Query.value(column);
        if (v.isNull() && mayBeNone)
            return {};
        if (v.typeId() != QMetaType::QByteArray || v.isNull()) {
            Whole = false;
            return {};
        }
        return v.toByteArray();
    }
    // Text stored as text, of at most so many characters.
    QString Text(int column, int most)
    {
        const QVariant v = Query.value(column);
        if (v.typeId() != QMetaType::QString || v.toString().size() > most) {
            Whole = false;
            return {};
        }
        return v.toString();
    }
    // A moment written as text by TimeText; invalid for nothing, which
    // spoils the record unless it may be nothing.
    QDateTime Time(int column, bool mayBeNone = false)
    {
        const QVariant v = Query.value(column);
        if (v.isNull() && mayBeNone)
            return {};
        const QDateTime t =
            v.typeId() == QMetaType::QString ? QDateTime::fromString(v.toString(), Qt::ISODateWithMs) : QDateTime();
        if (!t.isValid())
            Whole = false;
        return t;
    }
    bool Whole = true;

private:
    const QSqlQuery& Query;
};

// A moment as the record writes it: UTC, to the millisecond.
QString TimeText(const QDateTime& t);
QByteArray DeckBytes(const TDeckOrder& deck);

// Every column of a game's row, in the order ReadGame reads them. A file
// older than schema::UidVersion has no identities yet: withUid false reads
// none, and ReadGame gives the game the one its migration will.
QString GameColumns(bool withUid = true);

struct TGameRow {
    TGameRecord Game;
    std::optional<TPlayer> Holder; // the program the row names as playing it
    bool Whole = false;            // every value of the row in range (its steps not looked at)
};

// One game's row, selected as GameColumns(withUid).
TGameRow ReadGame(const QSqlQuery& q, bool withUid = true);

// Reads the steps of game id into game (whose row was read), checking each
// value: false when one is out of range, or the game with its steps is not
// whole (IsWhole). The transaction's failure is its own to look at.
bool ReadSteps(TTransaction& t, qint64 id, TGameRecord& game);

} // namespace game_rows
