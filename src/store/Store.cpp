#include "Store.h"

#include "GameRows.h"
#include "StoreTexts.h"
#include "Transaction.h"

#include <QFile>
#include <QSet>
#include <QUuid>
#include <limits>

using namespace store_texts;

namespace
{

using namespace game_rows;

// What lets a game go from the program that played it: no program is named.
const QString LetGo = QStringLiteral("player_pid = NULL, player_start = NULL, player_boot = NULL");

// Seconds on the panel, or steps made: what a record holds.
bool IsCount(int n)
{
    return n >= 0 && n <= record::MostCount;
}

} // namespace

// The file is left for Ready to open, at the first call that needs it.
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
    t.Run(QStringLiteral("UPDATE game SET offered = 0, ") + LetGo +
              QStringLiteral(" WHERE result = 0 AND player_pid = ? AND player_start = ? AND player_boot = ?"),
          PlayerValues());
    // A game begun here gets an identity no other game has, on any machine.
    const QVariant id =
        t.Run(QStringLiteral("INSERT INTO game (uid, deck, dealt, deal_number, started_at, player_pid, "
                             "player_start, player_boot) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
              QVariantList{QUuid::createUuid().toString(QUuid::WithoutBraces), DeckBytes(deck), static_cast<int>(dealt),
                           number ? QVariant(*number) : QVariant(), TimeText(startedAt)} +
                  PlayerValues())
            .lastInsertId();
    if (!Finish(t))
        return std::nullopt;
    return id.toLongLong();
}

bool TStore::AddStep(qint64 id, int n, const TStepMove& move, const QByteArray& state, int seconds)
{
    if (n < 1 || n > record::MostSteps || !IsMove(move) || state.isEmpty() || state.size() > record::MostStateBytes ||
        !IsCount(seconds) || !Ready(false))
        return false;
    TTransaction t(File.Database(), TTransaction::TMode::Write);
    {
        // The step follows the steps done, and the count of steps made stays
        // within what a record holds.
        QSqlQuery q = t.Run(QStringLiteral("SELECT position, moves FROM game WHERE id = ? AND result = 0 AND "
                                           "unplayable = 0"),
                            {id});
        if (t.Ok() && (!q.next() || q.value(0).toLongLong() != n - 1 || q.value(1).toLongLong() >= record::MostCount))
            t.Refuse();
        t.Check(q);
    }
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
    if (n < 0 || n > record::MostSteps || state.isEmpty() || state.size() > record::MostStateBytes || !Ready(false))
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
    if (n < 0 || n > record::MostSteps || !IsCount(seconds) || !Ready(false))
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

// Once the game has ended, the condition on result matches no row, and Update then returns false.
// SetSeconds and MarkHintUsed work the same way.
bool TStore::SetAuto(qint64 id, bool on)
{
    return Update(QStringLiteral("UPDATE game SET auto_play = ? WHERE id = ? AND result = 0"),
                  {static_cast<int>(on), id});
}

bool TStore::SetSeconds(qint64 id, int seconds)
{
    return IsCount(seconds) &&
           Update(QStringLiteral("UPDATE game SET seconds = ? WHERE id = ? AND result = 0"), {seconds, id});
}

bool TStore::MarkHintUsed(qint64 id)
{
    return Update(QStringLiteral("UPDATE game SET hint_used = 1 WHERE id = ? AND result = 0"), {id});
}

bool TStore::EndGame(qint64 id, TResult result, int seconds, const QDateTime& endedAt)
{
    return result != TResult::NotEnded && IsCount(seconds) && endedAt.isValid() &&
           Update(QStringLiteral("UPDATE game SET result = ?, seconds = ?, ended_at = ?, offered = 0, ") + LetGo +
                      QStringLiteral(" WHERE id = ? AND result = 0"),
                  {static_cast<int>(result), seconds, TimeText(endedAt), id});
}

bool TStore::Release(qint64 id)
{
    return Update(QStringLiteral("UPDATE game SET ") + LetGo +
                      QStringLiteral(" WHERE id = ? AND player_pid = ? AND player_start = ? AND player_boot = ?"),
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
    // FreeGames has read all its rows before the first update runs. Games that a running program
    // plays, this one included, are not in the list and keep their offer.
    for (const qint64 id : FreeGames(t))
        t.Run(QStringLiteral("UPDATE game SET offered = 0 WHERE id = ?"), {id});
    return Finish(t);
}

bool TStore::Leave(qint64 id)
{
    return Update(
        QStringLiteral("UPDATE game SET offered = 0, ") + LetGo + QStringLiteral(" WHERE id = ? AND result = 0"), {id});
}

bool TStore::Claim(qint64 id)
{
    if (!Ready(false))
        return false;
    TTransaction t(File.Database(), TTransaction::TMode::Write);
    {
        QSqlQuery q = t.Run(QStringLiteral("SELECT ") + GameColumns() +
                                QStringLiteral(" FROM game WHERE id = ? AND result = 0 AND offered = 1 AND "
                                               "unplayable = 0"),
                            {id});
        if (t.Ok() && !q.next())
            t.Refuse();
        else if (const std::optional<TPlayer> holder = ReadGame(q).Holder;
                 t.Ok() && holder && *holder != Player && holder->IsRunning())
            t.Refuse();
        t.Check(q);
    }
    t.Run(QStringLiteral("UPDATE game SET player_pid = ?, player_start = ?, player_boot = ? WHERE id = ?"),
          PlayerValues() + QVariantList{id});
    return Finish(t);
}

// Takes the newest free game that reads back whole. Damaged ones met on the way are marked
// unplayable in the same transaction, so they are not tried again.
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
        // Must come before the look at Found: a read that failed in the database would otherwise
        // get a sound game marked as unplayable.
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
    // When the commit fails, neither the tag nor the marks were kept, so no game is handed out and
    // none is reported.
    if (!Finish(t))
        return std::nullopt;
    if (skipped)
        Report(Unplayable());
    return found;
}

// Searches like ClaimResumable but writes nothing: damaged games are passed over without a mark or
// a message. Another program may claim the game afterwards, so a true answer does not promise that
// a claim will succeed.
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
    // Finish stands first so that the transaction is ended even when nothing was found.
    return Finish(t) && found;
}

// Reads a game whether or not it has ended, and does not claim it.
std::optional<TGameRecord> TStore::Load(qint64 id)
{
    if (!Ready(false))
        return std::nullopt;
    TRead read;
    {
        // The block ends the read transaction before MarkUnplayable starts a write transaction of
        // its own on the same connection.
        TTransaction t(File.Database(), TTransaction::TMode::Read);
        read = Read(t, id);
        if (!Finish(t))
            return std::nullopt;
    }
    // A game already found unplayable is not reported again.
    if (read.Game.Unplayable)
        return std::nullopt;
    // Only a damaged game is marked; an id that is not in the file just gives nothing.
    if (read.Found == TFound::Broken)
        MarkUnplayable(id);
    if (read.Found != TFound::Whole)
        return std::nullopt;
    return std::move(read.Game);
}

// The message is queued first, so the player hears of it even if the mark cannot be written. Ended
// games can be marked too.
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
        QSqlQuery q = t.Run(QStringLiteral("SELECT ") + GameColumns() +
                            QStringLiteral(" FROM game WHERE moves > 0 ORDER BY started_at DESC, id DESC"));
        while (t.Ok() && q.next()) {
            const TGameRow row = ReadGame(q);
            // A game whose record is damaged cannot be counted as what it was:
            // it is left out of the figures (a resume reports it).
            if (!row.Whole)
                continue;
            const TGameRecord& g = row.Game;
            // Still to be taken up: by a resume, or by the program playing it.
            const bool open = g.Result == TResult::NotEnded && !g.Unplayable && (g.Offered || PlaysNow(row.Holder));
            games.push_back({g.Id, g.Deck, g.Dealt, g.DealNumber, g.StartedAt, g.EndedAt, g.Seconds, g.Moves, g.Result,
                             g.UndoUsed, g.HintUsed, open, g.Uid});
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
        QSqlQuery q = t.Run(QStringLiteral("SELECT ") + GameColumns() +
                            QStringLiteral(" FROM game WHERE player_pid IS NOT NULL"));
        while (t.Ok() && q.next())
            if (PlaysNow(ReadGame(q).Holder)) {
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

TImportReport TStore::Import(const QString& file, const TReplayCheck& replays)
{
    TImportReport report;
    // The identities here, looked up once before the first game to add;
    // each is looked up again as its game goes in.
    std::optional<QSet<QString>> here;
    std::vector<TGameRecord> pending;
    std::size_t pendingSteps = 0;
    const auto add = [&] {
        if (!pending.empty() && report.Recorded && !AddGames(pending, report))
            report.Recorded = false;
        pending.clear();
        pendingSteps = 0;
    };
    report.Fault = record_export::ReadGames(file, [&](record_export::TSourceGame&& source) {
        if (!report.Recorded)
            return;
        if (!source.Game) {
            report.Refused.push_back({source.Place, source.StartedAt, false});
            return;
        }
        if (!here) {
            if (!Ready(true)) {
                report.Recorded = false;
                return;
            }
            here.emplace();
            TTransaction t(File.Database(), TTransaction::TMode::Read);
            {
                QSqlQuery q = t.Run(QStringLiteral("SELECT uid FROM game WHERE uid IS NOT NULL"));
                while (t.Ok() && q.next())
                    here->insert(q.value(0).toString());
                t.Check(q);
            }
            if (!Finish(t)) {
                report.Recorded = false;
                return;
            }
        }
        TGameRecord& game = *source.Game;
        if (here->contains(game.Uid)) {
            ++report.Skipped;
            return;
        }
        if (!replays(game)) {
            report.Refused.push_back({source.Place, source.StartedAt, true});
            return;
        }
        here->insert(game.Uid);
        pendingSteps += game.Steps.size();
        pending.push_back(std::move(game));
        // A few hundred games, or some ten thousand steps, to a transaction.
        if (pending.size() >= 200 || pendingSteps >= 10000)
            add();
    });
    add();
    return report;
}

bool TStore::AddGames(const std::vector<TGameRecord>& games, TImportReport& report)
{
    TTransaction t(File.Database(), TTransaction::TMode::Write);
    int added = 0;
    int skipped = 0;
    for (const TGameRecord& g : games) {
        // Another copy of the game may have imported it meanwhile.
        const QVariant there = t.Value(QStringLiteral("SELECT count(*) FROM game WHERE uid = ?"), {g.Uid});
        if (!t.Ok())
            break;
        if (there.toLongLong() > 0) {
            ++skipped;
            continue;
        }
        const QVariant id =
            t.Run(QStringLiteral("INSERT INTO game (uid, deck, dealt, deal_number, started_at, seconds, auto_play, "
                                 "position, result, ended_at, offered, unplayable, undo_used, hint_used, moves, "
                                 "dealt_state) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?)"),
                  {g.Uid, DeckBytes(g.Deck), static_cast<int>(g.Dealt),
                   g.DealNumber ? QVariant(*g.DealNumber) : QVariant(), TimeText(g.StartedAt), g.Seconds,
                   static_cast<int>(g.AutoPlay), g.Position, static_cast<int>(g.Result),
                   g.EndedAt.isValid() ? QVariant(TimeText(g.EndedAt)) : QVariant(),
                   static_cast<int>(g.Offered && g.Result == TResult::NotEnded), static_cast<int>(g.UndoUsed),
                   static_cast<int>(g.HintUsed), g.Moves,
                   g.DealtState.isEmpty() ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(g.DealtState)})
                .lastInsertId();
        for (const TStepRecord& step : g.Steps)
            t.Run(QStringLiteral("INSERT INTO step (game, n, kind, slot, pile, swept, state) VALUES (?, ?, ?, ?, ?, ?, "
                                 "?)"),
                  {id, step.N, static_cast<int>(step.Move.Kind), static_cast<int>(step.Move.Slot),
                   static_cast<int>(step.Move.Pile), static_cast<int>(step.Move.Swept), step.State});
        ++added;
    }
    if (!Finish(t))
        return false;
    report.Added += added;
    report.Skipped += skipped;
    return true;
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

// Hands over the waiting texts with a blank line between them and forgets them.
QString TStore::TakeMessage()
{
    const QString text = Messages.join(QStringLiteral("\n\n"));
    Messages.clear();
    return text;
}

// Stopped is tested first, so a file that failed is not opened again by this object.
bool TStore::Ready(bool create)
{
    if (Stopped)
        return false;
    if (File.IsOpen())
        return true;
    // A missing file is no fault: Stopped stays as it is, and a later BeginGame can still create
    // the record.
    if (!create && !File.Exists())
        return false;
    const TRecordFile::TOpening opening = File.Open();
    // Reported whatever the outcome, since a fresh file may have been opened in place of a bad
    // one.
    if (!opening.Message.isEmpty())
        Report(opening.Message);
    Stopped = !opening.Open;
    return opening.Open;
}

bool TStore::Finish(TTransaction& t)
{
    if (t.Commit())
        return true;
    // A change refused by what the store found (a game not there, a step
    // out of turn) is the caller's to tell. Anything the file refused, be it a
    // constraint, a trigger, an error of the disk or a lock held too long, is
    // said once, and nothing more is written in this run: the file keeps
    // what it had.
    if (t.Failure().isValid()) {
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
        // SQLite counts the rows matched, even if their values stay the same, so marking a hint
        // twice succeeds. A count of 0 means the game is absent or not in the required state.
        if (t.Ok() && q.numRowsAffected() != 1)
            t.Refuse();
    }
    return Finish(t);
}

// The order must match the player_pid, player_start, player_boot placeholders wherever this list
// is joined to other values.
QVariantList TStore::PlayerValues() const
{
    return {Player.Pid, Player.StartTicks, Player.BootId};
}

std::vector<qint64> TStore::FreeGames(TTransaction& t)
{
    std::vector<qint64> free;
    QSqlQuery q = t.Run(QStringLiteral("SELECT ") + GameColumns() +
                        QStringLiteral(" FROM game WHERE result = 0 AND offered = 1 AND unplayable = 0 "
                                       "ORDER BY started_at DESC, id DESC"));
    while (t.Ok() && q.next())
        if (!PlaysNow(ReadGame(q).Holder))
            free.push_back(q.value(0).toLongLong());
    t.Check(q);
    return free;
}

TStore::TRead TStore::Read(TTransaction& t, qint64 id)
{
    TRead read;
    {
        QSqlQuery q =
            t.Run(QStringLiteral("SELECT ") + GameColumns() + QStringLiteral(" FROM game WHERE id = ?"), {id});
        if (!t.Ok() || !q.next()) {
            t.Check(q);
            return read;
        }
        TGameRow row = ReadGame(q);
        read.Game = std::move(row.Game);
        read.Found = row.Whole ? TFound::Whole : TFound::Broken;
    }
    if (!ReadSteps(t, id, read.Game))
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
    // Drops a text that is already waiting; once TakeMessage has emptied the list, the same text
    // can be queued again.
    if (!Messages.contains(text))
        Messages << text;
}
