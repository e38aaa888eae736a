#include "GameRows.h"

#include "Schema.h"
#include "Transaction.h"

#include <limits>

namespace
{

using game_rows::TColumns;

// A blob column read only while it is bytes of at most this many, or
// nothing; anything else reads as the number 0, which no bytes are, and
// nothing larger is ever brought into memory.
QString BlobUpTo(const QString& column, int bytes)
{
    return QStringLiteral("CASE WHEN %1 IS NULL THEN NULL WHEN typeof(%1) = 'blob' AND length(%1) <= %2 THEN %1 "
                          "ELSE 0 END")
        .arg(column)
        .arg(bytes);
}

// Text read only while it is text of at most this many characters.
QString TextUpTo(const QString& column, int characters)
{
    return QStringLiteral("CASE WHEN typeof(%1) = 'text' AND length(%1) <= %2 THEN %1 ELSE 0 END")
        .arg(column)
        .arg(characters);
}

// A UUID's characters; the start as written is read up to a few more than a
// moment takes, for the identity a game before identities is given.
constexpr int UidCharacters = 36;
constexpr int TimeCharacters = 64;

} // namespace

QString game_rows::TimeText(const QDateTime& t)
{
    return t.toUTC().toString(Qt::ISODateWithMs);
}

QByteArray game_rows::DeckBytes(const TDeckOrder& deck)
{
    return QByteArray(reinterpret_cast<const char*>(deck.data()), static_cast<qsizetype>(deck.size()));
}

QString game_rows::GameColumns(bool withUid)
{
    return QStringLiteral("id, ") + BlobUpTo(QStringLiteral("deck"), record::Slots) +
           QStringLiteral(", dealt, deal_number, ") + TextUpTo(QStringLiteral("started_at"), TimeCharacters) +
           QStringLiteral(", ended_at, seconds, moves, result, auto_play, position, undo_used, hint_used, offered, "
                          "unplayable, ") +
           BlobUpTo(QStringLiteral("dealt_state"), record::MostStateBytes) +
           QStringLiteral(", player_pid, player_start, player_boot, ") +
           (withUid ? TextUpTo(QStringLiteral("uid"), UidCharacters) : QStringLiteral("NULL"));
}

game_rows::TGameRow game_rows::ReadGame(const QSqlQuery& q, bool withUid)
{
    TColumns c(q);
    TGameRow row;
    TGameRecord& g = row.Game;
    g.Id = c.Int(0, 1, std::numeric_limits<qint64>::max());
    const QByteArray deck = c.Bytes(1);
    if (deck.size() == record::Slots)
        std::copy(deck.begin(), deck.end(), g.Deck.begin());
    else
        c.Whole = false;
    g.Dealt = static_cast<TDealt>(c.Int(2, 0, LastDealt));
    g.DealNumber = c.MaybeInt(3, FirstDealNumber, LastDealNumber);
    g.StartedAt = c.Time(4);
    g.EndedAt = c.Time(5, true);
    g.Seconds = c.Count(6, record::MostCount);
    g.Moves = c.Count(7, record::MostCount);
    g.Result = static_cast<TResult>(c.Int(8, 0, static_cast<int>(TResult::Demonstrated)));
    g.AutoPlay = c.Flag(9);
    g.Position = c.Count(10, record::MostSteps);
    g.UndoUsed = c.Flag(11);
    g.HintUsed = c.Flag(12);
    g.Offered = c.Flag(13);
    g.Unplayable = c.Flag(14);
    g.DealtState = c.Bytes(15, true);
    g.Uid = withUid ? c.Text(19, UidCharacters)
                    : schema::EarlierGameUid(g.Id, q.value(4).toString(), q.value(1).toByteArray());
    // A tag that is not a program's (no number where one belongs) names none:
    // it does not keep the game from being offered, nor spoil it.
    TColumns tag(q);
    if (!q.value(16).isNull()) {
        TPlayer holder{tag.Int(16, 1, std::numeric_limits<qint64>::max()),
                       tag.Int(17, 0, std::numeric_limits<qint64>::max()), q.value(18).toString()};
        if (tag.Whole)
            row.Holder = std::move(holder);
    }
    row.Whole = c.Whole && IsWholeRow(g);
    return row;
}

bool game_rows::ReadSteps(TTransaction& t, qint64 id, TGameRecord& game)
{
    bool whole = true;
    // One step past the most a record keeps is enough to know there are too
    // many: the rest are not read.
    QSqlQuery q = t.Run(QStringLiteral("SELECT n, kind, slot, pile, swept, ") +
                            BlobUpTo(QStringLiteral("state"), record::MostStateBytes) +
                            QStringLiteral(" FROM step WHERE game = ? ORDER BY n LIMIT ?"),
                        {id, record::MostSteps + 1});
    while (t.Ok() && q.next()) {
        TColumns c(q);
        TStepRecord step;
        step.N = static_cast<int>(c.Int(0, 1, record::MostSteps));
        step.Move.Kind = static_cast<TStepMove::TKind>(c.Int(1, 0, 1));
        step.Move.Slot = static_cast<std::uint8_t>(c.Int(2, 0, record::Slots - 1));
        step.Move.Pile = static_cast<std::uint8_t>(c.Int(3, 0, record::Piles));
        step.Move.Swept = c.Flag(4);
        step.State = c.Bytes(5);
        whole = whole && c.Whole;
        game.Steps.push_back(std::move(step));
    }
    t.Check(q);
    return whole && IsWhole(game);
}
