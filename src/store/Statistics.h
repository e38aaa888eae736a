#pragma once
// The player's statistics, worked out in this one place from the record of
// every game, never kept as running totals: they cannot drift from the games
// they count, and clearing them means clearing the games.
//
// A game counts once a move was made in it. It is won when the dial was
// completed; lost when it was given up, or left unfinished where it can no
// longer be taken up again (another game was started instead, or its record
// does not replay); still open while it can be resumed or a running program
// plays it. Open games are neither won nor lost yet: they do not break a
// streak or lower the share won.

#include "GameRecord.h"

#include <QDateTime>
#include <optional>
#include <span>

// One game as the statistics and the list of games see it.
struct TGameSummary {
    qint64 Id = 0;
    TDeckOrder Deck{};
    TDealt Dealt = TDealt::Start;
    // The deal's number, where it has one: chosen by number, or a deal with a
    // number dealt again.
    std::optional<qint64> DealNumber{};
    QDateTime StartedAt{}; // UTC
    QDateTime EndedAt{};   // invalid while not ended
    int Seconds = 0;       // the time on the panel
    int Moves = 0;         // steps made, those taken back included
    TResult Result = TResult::NotEnded;
    bool UndoUsed = false;
    bool HintUsed = false;
    // Not ended, and it can still be taken up again: it offers itself for
    // resume, or a running program plays it.
    bool Open = false;
    QString Uid{}; // the game's identity wherever its record travels
    friend bool operator==(const TGameSummary&, const TGameSummary&) = default;
};

enum class TOutcome { Won, Lost, Open };
TOutcome OutcomeOf(const TGameSummary& game);

struct TFigures {
    int Played = 0; // games with a move: won, lost and open
    int Won = 0;
    int Lost = 0;
    int Open = 0;
    // Won among the games won or lost; none before the first of them.
    std::optional<double> Share{};
    // Wins in a row, in the order the games started, open games passed over:
    // the run up to the latest game won or lost, and the longest run.
    int CurrentStreak = 0;
    int LongestStreak = 0;
    std::optional<int> ShortestWinSeconds{};
    std::optional<int> FewestWinMoves{};
    int WinsWithoutHelp = 0; // won with no undo and no hint
    friend bool operator==(const TFigures&, const TFigures&) = default;
};

// The figures of these games, in any order; games without a move do not count.
TFigures FiguresOf(std::span<const TGameSummary> games);
