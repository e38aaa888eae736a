#pragma once
// The record of the games played, seen from the window: the go-between from the
// form to the store. It hands the store each step the form's commands made, as
// they report it (and each undo and redo), the time on the panel, auto-play, a
// hint asked for and how the game ended; and it takes an unfinished game up
// again: its deck dealt and its steps played through the same rules, each
// checked against the table the record kept, before the real table is
// touched, the history so rebuilt handed on to the form. It also reads the
// games played for the statistics, and clears them. Needs no display.

#include "Deck.h"
#include "GameHistory.h"
#include "GameRecord.h"
#include "Store.h"
#include "Table.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

// The record's file in the player's data folder (record.sqlite), once the
// application's name is set; empty where there is no data folder.
QString RecordPath();

// The identity code of each slot of the deck, as the record keeps it.
TDeckOrder DeckOrderOf(const TDeck& deck);
// The identity each slot of such an order carries: what TDeck::Arrange takes.
std::array<TIdentity, SlotCount> IdentitiesOf(const TDeckOrder& order);
// The table as the record keeps it after each step (where each card lies and
// which card lies over which), and a move as it keeps it: the forms
// StateBytes.h makes and reads, handed to the store in its own types.
QByteArray StateBytes(const TState& state);
TTableMove TableMove(const TStepMove& move);
TStepMove StoredMove(const TTableMove& move);
// Plays a game's record on a table dealt from the game's deck and in play:
// each step through the same rules that made it, each leading to the cards the
// record kept, which card lies over which taken from the record (a card put
// back between two steps comes to the front, and no step says so); then goes
// back to the game's position. Tells the view nothing. False, with the table
// left somewhere along the way, when a step is refused or leads elsewhere.
bool PlayBack(TTable& table, const TGameRecord& game);

// A game taken up again: its record, and its history as the rules rebuilt it
// from the record, checked step by step, for the table to go on from.
struct TResumable {
    TGameRecord Game;
    TGameHistory History;
};

class TGameRecorder
{
public:
    // The seconds the time panel shows now.
    using TSeconds = std::function<int()>;
    // Something the player must be told (the record could not be read or
    // written); the window shows it once the command at hand is over.
    using TTell = std::function<void(const QString& text)>;

    // history: the game's, as its table writes it, which the log reads.
    TGameRecorder(const TGameHistory& history, QString path, TSeconds seconds, TTell tell);

    // A game is dealt from this deck order (the order before the deal).
    void GameDealt(const TDeckOrder& deck, TDealt dealt, std::optional<qint64> number = std::nullopt);
    // A command made a step: the entry the history keeps of it.
    void StepMade(const TStepEntry& step);
    // An undo or a redo: the table stands after position steps.
    void HistoryMoved(int position);
    // No step, but a card put back came to the front: the entry at the
    // position as it is now.
    void StackingChanged(const TStepEntry& entry);
    void AutoPlaySet(bool on);
    void HintAsked();
    // Before the end message shows.
    void GameEnded(bool won);
    // The game about to end was finished by the solver's demonstration: its
    // end is recorded as that, whatever the table says of it.
    void Demonstrated() { ByDemonstration = true; }
    // The program ends: the time shown is kept, and an unfinished game stays
    // there to be resumed.
    void Quit();

    // There is a game to resume (looks without taking it).
    bool CanResume();
    // The most recent unfinished game no running program plays, taken for
    // this program and checked by playing it through: one whose steps the
    // rules refuse, or that leads to another table than the one kept, is
    // reported and never offered again, and the next is looked at.
    // It comes with the history the check rebuilt, so that it is played
    // through once only.
    std::optional<TResumable> TakeResumable();
    // The table now plays game, as it stood.
    void Resumed(const TGameRecord& game);
    // The game on the table, while it is recorded.
    std::optional<qint64> GameOnTable() const { return Current; }

    // The statistics: every game with a move, newest first; nothing when the
    // record cannot be read (the player is told why).
    std::optional<std::vector<TGameSummary>> Games();
    // Clears them, a copy of the record kept aside first: the copy's path, or
    // nothing when it could not be done (the player is told why). The game on
    // the table stays recorded.
    std::optional<QString> Clear();

    // Takes the games of another machine's record file, or of an export,
    // that are not here yet, each replayed through the rules first (see
    // TStore::Import); the player is told what the record itself could not
    // do. Store_texts::Imported and RefusedGame say the report in words.
    TImportReport Import(const QString& path);
    // A game of the record, whole, for its review; nothing when it cannot be
    // read (the player is told why).
    std::optional<TGameRecord> Load(qint64 id);

    // The main window's place as last kept (nothing at a first start, or when
    // the record can't be read), and keeping it when the player changed it.
    std::optional<TWindowPlace> WindowPlace();
    void KeepWindowPlace(const TWindowPlace& place);

    // Plays a game's steps on a table of its own and a deck of its own: true
    // when every step is taken by the rules and leaves the table the record
    // kept, and its position is among them.
    static bool Replays(const TGameRecord& game);
    // The same, giving the history the steps rebuilt; nothing for a game
    // that does not replay.
    static std::optional<TGameHistory> Replayed(const TGameRecord& game);

private:
    // One write that changes the table the record keeps for the game on the
    // table, told before and after it is committed (tovrel.record).
    void Commit(const std::function<bool(qint64 game)>& write);
    // The same, for an entry of the history handed in: what the log tells is
    // that entry.
    void Commit(const TStepEntry& entry, const std::function<bool(qint64 game)>& write);
    // A write for the game on the table did not go in: the player is told
    // once (by the store, when the file failed), and the rest of the game is
    // not recorded. Play goes on.
    void Lost();
    // Passes on what the store has to tell.
    void Flush();
    void Log(const char* what, const QString& game) const;
    void Log(const char* what, const QString& game, const TStepEntry& entry) const;

    const TGameHistory& History;
    TStore Store;
    TSeconds Seconds;
    TTell Tell;
    std::optional<qint64> Current; // the game on the table, while it is recorded
    bool ByDemonstration = false;  // its end comes from the demonstration
};
