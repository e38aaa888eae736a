#include "Store.h"

#include "StoreTexts.h"
#include "Transaction.h"

#include <QFile>
#include <limits>

using namespace store_texts;

namespace
{

// Result codes of values refused by the file's rules (a game that is not
// there, a value of the wrong kind) or of our own statements: nothing is
// wrong with the file, so recording goes on.
bool IsRefusal(const QSqlError& error)
{
    enum : int { SqlError = 1, TooBig = 18, Constraint = 19, Mismatch = 20, Misuse = 21, Range = 25 };
    switch (error.nativeErrorCode().toInt() & 0xff) {
    case SqlError:
    case TooBig:
    case Constraint:
    case Mismatch:
    case Misuse:
    case Range:
        return true;
    default:
        return false;
    }
}

QString TimeText(const QDateTime& t)
{
    return t.toUTC().toString(Qt::ISODateWithMs);
}

QDateTime TimeOf(const QVariant& v)
{
    return v.isNull() ? QDateTime() : QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
}

QByteArray DeckBytes(const TDeckOrder& deck)
{
    return QByteArray(reinterpret_cast<const char*>(deck.data()), static_cast<qsizetype>(deck.size()));
}

// Reads one column as an integer in lo .. hi; anything else spoils the record.
class TColumns
{
public:
    explicit TColumns(const QSqlQuery& query) : Query(query) {}
    qint64 Int(int column, qint64 lo, qint64 hi)
    {
        // Only a whole number stored as one: text, a fraction or nothing
        // where a number belongs is no number.
        const QVariant v = Query.value(column);
        const bool integer = v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int;
        const qint64 x = integer ? v.toLongLong() : lo;
        if (!integer || x < lo || x > hi) {
            Whole = false;
            return lo;
        }
        return x;
    }
    bool Flag(int column) { return Int(column, 0, 1) != 0; }
    bool Whole = true;

private:
    const QSqlQuery& Query;
};

constexpr qint64 Most = std::numeric_limits<int>::max();

// The player named by the columns player_pid, player_start and player_boot
// from first on; nothing where no program is named.
std::optional<TPlayer> HolderOf(const QSqlQuery& q, int first)
{
    if (q.value(first).isNull())
        return std::nullopt;
    return TPlayer{q.value(first).toLongLong(), q.value(first + 1).toLongLong(), q.value(first + 2).toString()};
}

} // namespace

TStore::TStore(QString path, TStoreOptions options)
    : Player(std::move(options.Player)), File(std::move(path), options.BusyTimeoutMs, options.Migrations)
{
}

TStore::~TStore() = default;

std::optional<qint64> TStore::BeginGame(const TDeckOrder& deck, TDealt dealt, std::optional<qint64> number,
                                        const QDateTime& startedAt)
{
    if (!IsDeal(deck, dealt, number) || !startedAt.isValid() || !Ready(true))
        return std::nullopt;
    TTransaction t(File.Database(), TTransaction::TMode::Write);
    t.Run(QStringLiteral("UPDATE game SET offered = 0, player_pid = NULL, player_start = NULL, player_boot = NULL "
                         "WHERE result = 0 AND player_pid = ? AND player_start = ? AND player_boot = ?"),
          PlayerValues());
    const QVariant id = t.Run(QStringLiteral("INSERT INTO game (deck, dealt, deal_number, started_at, player_pid, "
                                             "player_start, player_boot) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                              QVariantList{DeckBytes(deck), static_cast<int>(dealt),
                                           number ? QVariant(*number) : QVariant(), TimeText(startedAt)} +
                                  PlayerValues())
                            .lastInsertId();
    if (!Finish(t))
        return std::nullopt;
    return id.toLongLong();
}

bool TStore::AddStep(qint64 id, int n, const TStepMove& move, const QByteArray& state, int seconds)
{
    if (n < 1 || !IsMove(move) || state.isEmpty() || seconds < 0 || !Ready(false))
        return false;
    TTransaction t(File.Database(), TTransaction::TMode::Write);
    const QVariant position =
        t.Value(QStringLiteral("SELECT position FROM game WHERE id = ? AND result = 0 AND unplayable = 0"), {id});
    if (t.Ok() && (!position.isValid() || position.toLongLong() != n - 1))
        t.Refuse();
    // A move after undos drops the moves that were taken back.
    t.Run(QStringLiteral("DELETE FROM step WHERE game = ? AND n >= ?"), {id, n});
    t.Run(QStringLiteral("INSERT INTO step (game, n, kind, slot, pile, swept, state) VALUES (?, ?, ?, ?, ?, ?, ?)"),
          {id, n, static_cast<int>(move.Kind), static_cast<int>(move.Slot), static_cast<int>(move.Pile),
           static_cast<int>(move.Swept), state});
    t.Run(QStringLiteral("UPDATE game SET position = ?, moves = moves + 1, seconds = ? WHERE id = ?"),
          {n, seconds, id});
    return Finish(t);
}

bool TStore::SetState(qint64 id, int n, const QByteArray& state)
{
    if (n < 0 || state.isEmpty() || !Ready(false))
        return false;
    TTransaction t(File.Database(), TTransaction::TMode::Write);
    const QVariant position =
        t.Value(QStringLiteral("SELECT position FROM game WHERE id = ? AND result = 0 AND unplayable = 0"), {id});
    if (t.Ok() && (!position.isValid() || position.toLongLong() != n))
        t.Refuse();
    if (n == 0)
        t.Run(QStringLiteral("UPDATE game SET dealt_state = ? WHERE id = ?"), {state, id});
    else
        t.Run(QStringLiteral("UPDATE step SET state = ? WHERE game = ? AND n = ?"), {state, id, n});
    return Finish(t);
}

bool TStore::SetPosition(qint64 id, int n, int seconds)
{
    if (n < 0 || seconds < 0 || !Ready(false))
        return false;
    TTransaction t(File.Database(), TTransaction::TMode::Write);
    qint64 position = 0;
    qint64 steps = -1;
    {
        QSqlQuery q = t.Run(QStringLiteral("SELECT position, (SELECT count(*) FROM step WHERE game = ?) FROM game "
                                           "WHERE id = ? AND result = 0 AND unplayable = 0"),
                            {id, id});
        if (t.Ok() && q.next()) {
            position = q.value(0).toLongLong();
            steps = q.value(1).toLongLong();
        }
        t.Check(q);
    }
    if (t.Ok() && n > steps)
        t.Refuse();
    t.Run(QStringLiteral("UPDATE game SET position = ?, seconds = ?, undo_used = max(undo_used, ?) WHERE id = ?"),
          {n, seconds, static_cast<int>(n < position), id});
    return Finish(t);
}

bool TStore::SetAuto(qint64 id, bool on)
{
    return Update(QStringLiteral("UPDATE game SET auto_play = ? WHERE id = ? AND result = 0"),
                  {static_cast<int>(on), id});
}

bool TStore::SetSeconds(qint64 id, int seconds)
{
    return seconds >= 0 &&
           Update(QStringLiteral("UPDATE game SET seconds = ? WHERE id = ? AND result = 0"), {seconds, id});
}

bool TStore::MarkHintUsed(qint64 id)
{
    return Update(QStringLiteral("UPDATE game SET hint_used = 1 WHERE id = ? AND result = 0"), {id});
}

bool TStore::EndGame(qint64 id, bool won, int seconds, const QDateTime& endedAt)
{
    const TResult result = won ? TResult::Won : TResult::GivenUp;
    return seconds >= 0 && endedAt.isValid() &&
           Update(QStringLiteral("UPDATE game SET result = ?, seconds = ?, ended_at = ?, offered = 0, "
                                 "player_pid = NULL, player_start = NULL, player_boot = NULL "
                                 "WHERE id = ? AND result = 0"),
                  {static_cast<int>(result), seconds, TimeText(endedAt), id});
}

bool TStore::Release(qint64 id)
{
    return Update(QStringLiteral("UPDATE game SET player_pid = NULL, player_start = NULL, player_boot = NULL "
                                 "WHERE id = ? AND player_pid = ? AND player_start = ? AND player_boot = ?"),
                  QVariantList{id} + PlayerValues());
}

bool TStore::Decline()
{
    // Nothing to decline in a record that is not there yet.
    if (!File.Exists() && !File.IsOpen())
        return true;
    if (!Ready(false))
        return false;
    TTransaction t(File.Database(), TTransaction::TMode::Write);
    for (const qint64 id : FreeGames(t))
        t.Run(QStringLiteral("UPDATE game SET offered = 0 WHERE id = ?"), {id});
    return Finish(t);
}

bool TStore::Leave(qint64 id)
{
    return Update(QStringLiteral("UPDATE game SET offered = 0, player_pid = NULL, player_start = NULL, "
                                 "player_boot = NULL WHERE id = ? AND result = 0"),
                  {id});
}

bool TStore::Claim(qint64 id)
{
    if (!Ready(false))
        return false;
    TTransaction t(File.Database(), TTransaction::TMode::Write);
    {
        QSqlQuery q = t.Run(QStringLiteral("SELECT player_pid, player_start, player_boot FROM game "
                                           "WHERE id = ? AND result = 0 AND offered = 1 AND unplayable = 0"),
                            {id});
        if (t.Ok() && !q.next())
            t.Refuse();
        else if (const std::optional<TPlayer> holder = HolderOf(q, 0);
                 t.Ok() && holder && *holder != Player && holder->IsRunning())
            t.Refuse();
        t.Check(q);
    }
    t.Run(QStringLiteral("UPDATE game SET player_pid = ?, player_start = ?, player_boot = ? WHERE id = ?"),
          PlayerValues() + QVariantList{id});
    return Finish(t);
}

std::optional<TGameRecord> TStore::ClaimResumable()
{
    if (!Ready(false))
        return std::nullopt;
    TTransaction t(File.Database(), TTransaction::TMode::Write);
    const std::vector<qint64> free = FreeGames(t);
    std::optional<TGameRecord> found;
    bool skipped = false;
    for (const qint64 id : free) {
        TRead read = Read(t, id);
        if (!t.Ok())
            break;
        if (read.Found == TFound::Whole) {
            t.Run(QStringLiteral("UPDATE game SET player_pid = ?, player_start = ?, player_boot = ? WHERE id = ?"),
                  PlayerValues() + QVariantList{id});
            found = std::move(read.Game);
            break;
        }
        t.Run(QStringLiteral("UPDATE game SET unplayable = 1 WHERE id = ?"), {id});
        skipped = true;
    }
    if (!Finish(t))
        return std::nullopt;
    if (skipped)
        Report(Unplayable());
    return found;
}

bool TStore::HasResumable()
{
    if (!Ready(false))
        return false;
    bool found = false;
    TTransaction t(File.Database(), TTransaction::TMode::Read);
    for (const qint64 id : FreeGames(t))
        if (Read(t, id).Found == TFound::Whole && t.Ok()) {
            found = true;
            break;
        }
    return Finish(t) && found;
}

std::optional<TGameRecord> TStore::Load(qint64 id)
{
    if (!Ready(false))
        return std::nullopt;
    TRead read;
    {
        TTransaction t(File.Database(), TTransaction::TMode::Read);
        read = Read(t, id);
        if (!Finish(t))
            return std::nullopt;
    }
    // A game already found unplayable is not reported again.
    if (read.Game.Unplayable)
        return std::nullopt;
    if (read.Found == TFound::Broken)
        MarkUnplayable(id);
    if (read.Found != TFound::Whole)
        return std::nullopt;
    return std::move(read.Game);
}

bool TStore::MarkUnplayable(qint64 id)
{
    Report(Unplayable());
    return Update(QStringLiteral("UPDATE game SET unplayable = 1 WHERE id = ?"), {id});
}

std::optional<std::vector<TGameSummary>> TStore::Games()
{
    std::vector<TGameSummary> games;
    // A record that is not there yet holds no game, and is not made for this.
    if (!File.Exists() && !File.IsOpen())
        return games;
    if (!Ready(false))
        return std::nullopt;
    TTransaction t(File.Database(), TTransaction::TMode::Read);
    {
        QSqlQuery q = t.Run(QStringLiteral(
            "SELECT id, deck, dealt, deal_number, started_at, ended_at, seconds, moves, result, undo_used, hint_used, "
            "offered, unplayable, player_pid, player_start, player_boot FROM game WHERE moves > 0 "
            "ORDER BY started_at DESC, id DESC"));
        while (t.Ok() && q.next()) {
            TColumns c(q);
            TGameSummary g;
            g.Id = q.value(0).toLongLong();
            const QByteArray deck = q.value(1).toByteArray();
            if (deck.size() == record::Slots)
                std::copy(deck.begin(), deck.end(), g.Deck.begin());
            else
                c.Whole = false;
            g.Dealt = static_cast<TDealt>(c.Int(2, 0, 2));
            if (!q.value(3).isNull())
                g.DealNumber = c.Int(3, 0, std::numeric_limits<qint64>::max());
            g.StartedAt = TimeOf(q.value(4));
            g.EndedAt = TimeOf(q.value(5));
            g.Seconds = static_cast<int>(c.Int(6, 0, Most));
            g.Moves = static_cast<int>(c.Int(7, 1, Most));
            g.Result = static_cast<TResult>(c.Int(8, 0, 2));
            g.UndoUsed = c.Flag(9);
            g.HintUsed = c.Flag(10);
            const bool offered = c.Flag(11);
            const bool unplayable = c.Flag(12);
            // Still to be taken up: by a resume, or by the program playing it.
            g.Open = g.Result == TResult::NotEnded && !unplayable && (offered || PlaysNow(HolderOf(q, 13)));
            // A game whose record is damaged cannot be counted as what it was:
            // it is left out of the figures (a resume reports it).
            if (c.Whole && IsDeal(g.Deck, g.Dealt, g.DealNumber) && g.StartedAt.isValid() &&
                (g.Result == TResult::NotEnded) != g.EndedAt.isValid())
                games.push_back(std::move(g));
        }
        t.Check(q);
    }
    if (!Finish(t))
        return std::nullopt;
    return games;
}

std::optional<QString> TStore::Clear(const QDateTime& now)
{
    // Nothing to clear, and nothing to keep a copy of, before the first game.
    if (!File.Exists() && !File.IsOpen())
        return QString();
    if (!now.isValid() || !Ready(false))
        return std::nullopt;
    TTransaction t(File.Database(), TTransaction::TMode::Write);
    if (!t.Ok()) {
        Finish(t);
        return std::nullopt;
    }
    // The copy is taken while this connection holds the write lock, so no
    // other copy of the game can change the record between the copy and the
    // clearing: every game removed is in the copy as it was.
    const TRecordFile::TCopy copy = File.CopyAside(now);
    if (copy.Path.isEmpty()) {
        Report(NotCleared(copy.Why));
        return std::nullopt;
    }
    // The games running programs play go on being recorded, and a game left
    // unfinished that still offers itself is the player's to resume: they
    // stay. The statistics count them as open, neither won nor lost.
    QVariantList playing;
    QStringList marks;
    {
        QSqlQuery q = t.Run(
            QStringLiteral("SELECT id, player_pid, player_start, player_boot FROM game WHERE player_pid IS NOT NULL"));
        while (t.Ok() && q.next())
            if (PlaysNow(HolderOf(q, 1))) {
                playing << q.value(0);
                marks << QStringLiteral("?");
            }
        t.Check(q);
    }
    const QString gone = QStringLiteral("id NOT IN (%1) AND NOT (result = 0 AND offered = 1 AND unplayable = 0)")
                             .arg(marks.join(QStringLiteral(", ")));
    t.Run(QStringLiteral("DELETE FROM step WHERE game IN (SELECT id FROM game WHERE ") + gone + QStringLiteral(")"),
          playing);
    t.Run(QStringLiteral("DELETE FROM game WHERE ") + gone, playing);
    if (!Finish(t)) {
        // The record is as it was: the copy would only be a second one.
        QFile::remove(copy.Path);
        return std::nullopt;
    }
    return copy.Path;
}

std::optional<TWindowPlace> TStore::WindowPlace()
{
    // Asked at every start, before the window shows: a first start has no
    // record, and opens no database to find that out.
    if (!File.Exists() && !File.IsOpen())
        return std::nullopt;
    if (!Ready(false))
        return std::nullopt;
    std::optional<TWindowPlace> place;
    TTransaction t(File.Database(), TTransaction::TMode::Read);
    {
        QSqlQuery q = t.Run(QStringLiteral("SELECT width, height, maximised, full_screen FROM window_place"));
        if (t.Ok() && q.next()) {
            TColumns c(q);
            const TWindowPlace read{static_cast<int>(c.Int(0, TWindowPlace::LeastSize, TWindowPlace::MostSize)),
                                    static_cast<int>(c.Int(1, TWindowPlace::LeastSize, TWindowPlace::MostSize)),
                                    c.Flag(2), c.Flag(3)};
            if (c.Whole)
                place = read;
        }
        t.Check(q);
    }
    if (!Finish(t))
        return std::nullopt;
    return place;
}

bool TStore::KeepWindowPlace(const TWindowPlace& place)
{
    const auto inRange = [](int size) { return size >= TWindowPlace::LeastSize && size <= TWindowPlace::MostSize; };
    if (!inRange(place.Width) || !inRange(place.Height) || !Ready(true))
        return false;
    TTransaction t(File.Database(), TTransaction::TMode::Write);
    t.Run(QStringLiteral("INSERT OR REPLACE INTO window_place (one, width, height, maximised, full_screen) "
                         "VALUES (1, ?, ?, ?, ?)"),
          {place.Width, place.Height, static_cast<int>(place.Maximised), static_cast<int>(place.FullScreen)});
    return Finish(t);
}

QString TStore::TakeMessage()
{
    const QString text = Messages.join(QStringLiteral("\n\n"));
    Messages.clear();
    return text;
}

bool TStore::Ready(bool create)
{
    if (Stopped)
        return false;
    if (File.IsOpen())
        return true;
    if (!create && !File.Exists())
        return false;
    const TRecordFile::TOpening opening = File.Open();
    if (!opening.Message.isEmpty())
        Report(opening.Message);
    Stopped = !opening.Open;
    return opening.Open;
}

bool TStore::Finish(TTransaction& t)
{
    if (t.Commit())
        return true;
    if (t.Failure().isValid() && !IsRefusal(t.Failure())) {
        // Nothing more is written in this run: the file keeps what it had.
        Report(CannotRecord(File.WhyNotWritten(t.Failure())));
        Stopped = true;
        t.Rollback();
        File.Close();
    }
    return false;
}

bool TStore::Update(const QString& sql, const QVariantList& values)
{
    if (!Ready(false))
        return false;
    TTransaction t(File.Database(), TTransaction::TMode::Write);
    {
        const QSqlQuery q = t.Run(sql, values);
        if (t.Ok() && q.numRowsAffected() != 1)
            t.Refuse();
    }
    return Finish(t);
}

QVariantList TStore::PlayerValues() const
{
    return {Player.Pid, Player.StartTicks, Player.BootId};
}

std::vector<qint64> TStore::FreeGames(TTransaction& t)
{
    std::vector<qint64> free;
    QSqlQuery q = t.Run(QStringLiteral("SELECT id, player_pid, player_start, player_boot FROM game "
                                       "WHERE result = 0 AND offered = 1 AND unplayable = 0 "
                                       "ORDER BY started_at DESC, id DESC"));
    while (t.Ok() && q.next())
        if (!PlaysNow(HolderOf(q, 1)))
            free.push_back(q.value(0).toLongLong());
    t.Check(q);
    return free;
}

TStore::TRead TStore::Read(TTransaction& t, qint64 id)
{
    TRead read;
    TGameRecord& g = read.Game;
    g.Id = id;
    {
        QSqlQuery q =
            t.Run(QStringLiteral("SELECT deck, dealt, deal_number, started_at, seconds, auto_play, position, "
                                 "result, ended_at, offered, unplayable, undo_used, hint_used, moves, dealt_state "
                                 "FROM game WHERE id = ?"),
                  {id});
        if (!t.Ok() || !q.next()) {
            t.Check(q);
            return read;
        }
        TColumns c(q);
        const QByteArray deck = q.value(0).toByteArray();
        if (deck.size() == record::Slots)
            std::copy(deck.begin(), deck.end(), g.Deck.begin());
        else
            c.Whole = false;
        g.Dealt = static_cast<TDealt>(c.Int(1, 0, 2));
        if (!q.value(2).isNull())
            g.DealNumber = c.Int(2, 0, std::numeric_limits<qint64>::max());
        g.StartedAt = TimeOf(q.value(3));
        g.Seconds = static_cast<int>(c.Int(4, 0, Most));
        g.AutoPlay = c.Flag(5);
        g.Position = static_cast<int>(c.Int(6, 0, Most));
        g.Result = static_cast<TResult>(c.Int(7, 0, 2));
        g.EndedAt = TimeOf(q.value(8));
        g.Offered = c.Flag(9);
        g.Unplayable = c.Flag(10);
        g.UndoUsed = c.Flag(11);
        g.HintUsed = c.Flag(12);
        g.Moves = static_cast<int>(c.Int(13, 0, Most));
        g.DealtState = q.value(14).toByteArray();
        read.Found = c.Whole ? TFound::Whole : TFound::Broken;
    }
    QSqlQuery q =
        t.Run(QStringLiteral("SELECT n, kind, slot, pile, swept, state FROM step WHERE game = ? ORDER BY n"), {id});
    while (t.Ok() && q.next()) {
        TColumns c(q);
        TStepRecord step;
        step.N = static_cast<int>(c.Int(0, 1, Most));
        step.Move.Kind = static_cast<TStepMove::TKind>(c.Int(1, 0, 1));
        step.Move.Slot = static_cast<std::uint8_t>(c.Int(2, 0, record::Slots - 1));
        step.Move.Pile = static_cast<std::uint8_t>(c.Int(3, 0, record::Piles));
        step.Move.Swept = c.Flag(4);
        step.State = q.value(5).toByteArray();
        if (!c.Whole)
            read.Found = TFound::Broken;
        g.Steps.push_back(std::move(step));
    }
    t.Check(q);
    if (!IsWhole(g))
        read.Found = TFound::Broken;
    return read;
}

bool TStore::PlaysNow(const std::optional<TPlayer>& holder) const
{
    // A tag left by a program that was killed names no running one.
    return holder && (*holder == Player || holder->IsRunning());
}

void TStore::Report(const QString& text)
{
    if (!Messages.contains(text))
        Messages << text;
}
