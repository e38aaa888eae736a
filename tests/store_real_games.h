#pragma once
// Records as the game leaves them, for the tests of hostile files: real games
// played through the rules on tables of their own and recorded by the
// window's recorder, and a record's files taken and laid down as bytes.

#include "GameRecord.h"
#include "Store.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

// A record's files as bytes: the file, and its log and the log's index where
// they lie beside it.
struct TRecordFiles {
    std::optional<QByteArray> File;
    std::optional<QByteArray> Log;
    std::optional<QByteArray> Index;
};
TRecordFiles TakeFiles(const QString& path);
void LayFiles(const TRecordFiles& files, const QString& path);
// Every file in a folder (not in its subfolders), by name.
QMap<QString, QByteArray> FilesIn(const QString& folder);

enum class TEnding { Won, GivenUp, LeftUnfinished };

// Plays a game of up to steps steps from TestDeck(seed), moves picked in a
// seeded order among those the rules take, an undo now and then, and records
// it through the window's recorder into the record at path as the window
// would; the program then ends the game or quits. The game's id; fails the
// test if anything is told.
// Dealt as the deal says (the deck stays TestDeck(seed): the record does
// not know which deck a number deals).
qint64 PlayRealGame(const QString& path, int seed, int steps, TEnding ending, TDealt dealt = TDealt::New,
                    std::optional<qint64> number = std::nullopt);

// A record made by the game: real games, won, given up and left unfinished
// (to be resumed), and the window's place. withLog: the program that wrote
// the newest game is still running, so that the newest steps lie in the log
// beside the file, as they do when it is killed.
const TRecordFiles& MadeRecord(bool withLog);

// One start of the game on the record at path, display-free, as the window
// starts: the window's place is read, a resume is offered and taken (every
// step played again through the rules), the statistics are read, and a move
// is made, in the game resumed or in a new one; then the program quits.
struct TStartSeen {
    QStringList Told; // every text the recorder passed on
    std::optional<TWindowPlace> Place;
    std::optional<qint64> Resumed;
    std::optional<int> Games; // listed in the statistics
};
TStartSeen StartOn(const QString& path);
