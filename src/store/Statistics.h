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

#include <QDate>
#include <QDateTime>
#include <QString>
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
    // Today's deals, by the local day a game of today's deal was started on:
    // a day counts once however many times its deal was played (dealt again
    // with 「ゲーム開始」 the same day included), and is won if any game of it
    // was won. The run is the days won one after another up to today, or up
    // to yesterday while today's deal is not won yet.
    int TodayDaysPlayed = 0;
    int TodayDaysWon = 0;
    int TodayRun = 0;
    friend bool operator==(const TFigures&, const TFigures&) = default;
};

// The figures of these games, in any order; games without a move do not count.
// today: the local date the run of today's deals counts up to.
TFigures FiguresOf(std::span<const TGameSummary> games, const QDate& today = QDate::currentDate());

// How the list of games names the way a game was dealt: 「番号 N」, 「新しいゲーム」,
// 「ゲーム開始」, 「ゲーム開始（番号 N）」 for a numbered deal dealt again, and
// 「今日の配り方（2027/01/03）」 for today's deal, with the local date the game
// was started on (TodaysDealLabel).
QString DealtLabel(const TGameSummary& game);
QString TodaysDealLabel(const QDateTime& startedAt);
