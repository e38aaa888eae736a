/*
 * Turns what happens at the table into writes to the store, and rebuilds a kept game by replaying
 * it. Current ties the writes together: GameDealt or Resumed sets it, the writes made during play
 * go to that game, and a failed write or the game's end clears it, after which they do nothing
 * until another game is dealt or resumed. Stored games are replayed on a separate table, so a bad
 * one leaves the game in play untouched. Store messages wait until Flush hands them to Tell,
 * except in Quit, which discards them.
 */
#include "GameRecorder.h"

#include "DealtTable.h"
#include "Deck.h"
#include "GameHistory.h"
#include "StateBytes.h"
#include "StoreTexts.h"

#include <QDateTime>
#include <QDir>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <algorithm>

// What the record writes, told to those who check it (the crash test): off
// unless asked for.
Q_LOGGING_CATEGORY(RecordLog, "tovrel.record", QtWarningMsg)

QString RecordPath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // The empty folder is passed on as an empty path: joined to the file name it would give a path
    // relative to the working directory.
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("record.sqlite"));
}

TDeckOrder DeckOrderOf(const TDeck& deck)
{
    TDeckOrder order{};
    for (int s = 0; s < SlotCount; ++s)
        order[s] = static_cast<std::uint8_t>(IdentityCode(deck.Identity(s)));
    return order;
}

std::array<TIdentity, SlotCount> IdentitiesOf(const TDeckOrder& order)
{
    std::array<TIdentity, SlotCount> ids{};
    for (int s = 0; s < SlotCount; ++s)
        ids[s] = IdentityOfCode(order[s]);
    return ids;
}

QByteArray StateBytes(const TState& state)
{
    const std::vector<std::uint8_t> bytes = BytesOfState(state);
    // This QByteArray constructor copies the bytes, so the result outlives the local vector.
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

TTableMove TableMove(const TStepMove& move)
{
    return MoveOfBytes({static_cast<std::uint8_t>(move.Kind), move.Slot, move.Pile, move.Swept});
}

TStepMove StoredMove(const TTableMove& move)
{
    const TMoveBytes kept = MoveBytes(move);
    return {static_cast<TStepMove::TKind>(kept.Kind), kept.Slot, kept.Pile, kept.Swept};
}

bool PlayBack(TTable& table, const TGameRecord& game)
{
    // Applied after the deal and after each step: the kept bytes are matched against the table as
    // it stands now, and either a mismatch or a refused order fails the playback.
    const auto adopt = [&table](const QByteArray& kept) {
        const std::optional<std::array<std::uint8_t, SlotCount>> order =
            KeptStacking(table.State(), {reinterpret_cast<const std::uint8_t*>(kept.constData()),
                                         static_cast<std::size_t>(kept.size())});
        return order && table.AdoptStacking(*order);
    };
    // A record without a dealt state keeps the stacking the deal itself gave.
    if (!game.DealtState.isEmpty() && !adopt(game.DealtState))
        return false;
    // The step is replayed before its state is adopted, because the kept state describes the table
    // after that step.
    for (const TStepRecord& step : game.Steps)
        if (!table.ReplayStep(TableMove(step.Move)) || !adopt(step.State))
            return false;
    // Both ends count: with three steps, 0 (just dealt) to 3 (after the last) are accepted, while
    // -1 and 4 are refused.
    if (game.Position < 0 || game.Position > table.History().Length())
        return false;
    table.GoToStep(game.Position);
    return true;
}

TGameRecorder::TGameRecorder(const TGameHistory& history, QString path, TSeconds seconds, TTell tell)
    : History(history), Store(std::move(path)), Seconds(std::move(seconds)), Tell(std::move(tell))
{
}

void TGameRecorder::GameDealt(const TDeckOrder& deck, TDealt dealt, std::optional<qint64> number)
{
    Log("committing", QStringLiteral("new"));
    // A new game is the player's no to the game a resume would have offered.
    Store.Decline();
    // A refused start leaves Current empty, so the previous game's id can't receive the new game's
    // steps.
    Current = Store.BeginGame(deck, dealt, number, QDateTime::currentDateTimeUtc());
    if (Current)
        Log("committed", QString::number(*Current));
    else
        Lost();
    Flush();
}

void TGameRecorder::StepMade(const TStepEntry& step)
{
    // Commit calls the lambda before it returns, so capturing step by reference is sound.
    Commit(step, [&](qint64 id) {
        return Store.AddStep(id, step.N, StoredMove(step.Move), StateBytes(step.State), Seconds());
    });
}

void TGameRecorder::HistoryMoved(int position)
{
    Commit([&](qint64 id) { return Store.SetPosition(id, position, Seconds()); });
}

void TGameRecorder::StackingChanged(const TStepEntry& entry)
{
    Commit(entry, [&](qint64 id) { return Store.SetState(id, entry.N, StateBytes(entry.State)); });
}

void TGameRecorder::Commit(const TStepEntry& entry, const std::function<bool(qint64 game)>& write)
{
    if (!Current)
        return;
    const QString game = QString::number(*Current);
    Log("committing", game, entry);
    if (write(*Current))
        Log("committed", game, entry);
    else
        Lost();
    // Comes after Lost, so that a message the store left about the failed write reaches the player
    // within the same command.
    Flush();
}

void TGameRecorder::Commit(const std::function<bool(qint64 game)>& write)
{
    if (!Current)
        return;
    const QString game = QString::number(*Current);
    Log("committing", game);
    if (write(*Current))
        Log("committed", game);
    else
        Lost();
    Flush();
}

void TGameRecorder::Lost()
{
    // Where the store stopped recording, it has said why (or said so
    // before); otherwise the record refused what the table did.
    if (Store.Recording() && Tell)
        Tell(store_texts::GameNotRecorded());
    Current.reset();
}

void TGameRecorder::AutoPlaySet(bool on)
{
    if (Current && !Store.SetAuto(*Current, on))
        Lost();
    Flush();
}

void TGameRecorder::HintAsked()
{
    if (Current && !Store.MarkHintUsed(*Current))
        Lost();
    Flush();
}

void TGameRecorder::GameEnded(bool won)
{
    // The demonstration outranks the table's result: GameEnded(true) after Demonstrated() is
    // stored as Demonstrated, not Won.
    const TResult result = ByDemonstration ? TResult::Demonstrated : won ? TResult::Won : TResult::GivenUp;
    // Cleared even when no game is being recorded, or the mark would carry over to the next game's
    // end.
    ByDemonstration = false;
    if (Current && !Store.EndGame(*Current, result, Seconds(), QDateTime::currentDateTimeUtc()))
        Lost();
    Current.reset();
    Flush();
}

void TGameRecorder::Quit()
{
    if (Current) {
        // The time is written while this program still holds the game, before Release gives it up.
        Store.SetSeconds(*Current, Seconds());
        Store.Release(*Current);
    }
    Current.reset();
    // No box is shown any more: what could not be written stays untold.
    Store.TakeMessage();
}

bool TGameRecorder::CanResume()
{
    const bool can = Store.HasResumable();
    Flush();
    return can;
}

std::optional<TResumable> TGameRecorder::TakeResumable()
{
    std::optional<TResumable> taken;
    while (const std::optional<TGameRecord> game = Store.ClaimResumable()) {
        if (std::optional<TGameHistory> history = Replayed(*game)) {
            // The game returned is not released: the claim stays with this program while it is
            // played.
            taken = TResumable{*game, std::move(*history)};
            break;
        }
        // Marked before it is released, so that it is not free to be claimed again while still
        // looking playable.
        Store.MarkUnplayable(game->Id);
        Store.Release(game->Id);
    }
    Flush();
    return taken;
}

void TGameRecorder::Resumed(const TGameRecord& game)
{
    // This program's game now: the one it was playing before, if any, is over
    // for the record as for the table (left unfinished, no longer offered).
    if (Current && *Current != game.Id)
        Store.Leave(*Current);
    // Later steps now go to the resumed game's existing id; no new game is begun.
    Current = game.Id;
    Log("resumed", QString::number(game.Id));
    Flush();
}

std::optional<std::vector<TGameSummary>> TGameRecorder::Games()
{
    std::optional<std::vector<TGameSummary>> games = Store.Games();
    Flush();
    return games;
}

std::optional<QString> TGameRecorder::Clear()
{
    std::optional<QString> copy = Store.Clear(QDateTime::currentDateTime());
    Flush();
    return copy;
}

TImportReport TGameRecorder::Import(const QString& path)
{
    // Replays builds its own table for each game, so an import can run without disturbing the one
    // in play.
    TImportReport report = Store.Import(path, &Replays);
    Flush();
    return report;
}

std::optional<TGameRecord> TGameRecorder::Load(qint64 id)
{
    std::optional<TGameRecord> game = Store.Load(id);
    Flush();
    return game;
}

std::optional<TWindowPlace> TGameRecorder::WindowPlace()
{
    std::optional<TWindowPlace> place = Store.WindowPlace();
    Flush();
    return place;
}

void TGameRecorder::KeepWindowPlace(const TWindowPlace& place)
{
    Store.KeepWindowPlace(place);
    Flush();
}

bool TGameRecorder::Replays(const TGameRecord& game)
{
    return Replayed(game).has_value();
}

std::optional<TGameHistory> TGameRecorder::Replayed(const TGameRecord& game)
{
    TDealtTable dealt(IdentitiesOf(game.Deck));
    if (!PlayBack(dealt.Table, game))
        return std::nullopt;
    // Returned by value, since the table it comes from ends with this function.
    return dealt.Table.History();
}

void TGameRecorder::Flush()
{
    // The message is taken even when Tell is empty, and is then dropped; calling an empty
    // std::function would throw.
    if (const QString text = Store.TakeMessage(); !text.isEmpty() && Tell)
        Tell(text);
}

void TGameRecorder::Log(const char* what, const QString& game) const
{
    // The table as it stands, the entry at the game's position, which is
    // what the record now keeps.
    if (!History.Empty())
        Log(what, game, History.Entry(History.Position()));
}

void TGameRecorder::Log(const char* what, const QString& game, const TStepEntry& entry) const
{
    // With the category off, qCInfo skips the whole stream expression, so the state is not turned
    // into hex for nothing.
    qCInfo(RecordLog).noquote() << what << game << entry.N << entry.Kept << StateBytes(entry.State).toHex();
}
