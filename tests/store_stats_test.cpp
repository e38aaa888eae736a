// The player's statistics: the figures worked out from a list of games, and
// the list the record gives of a history of games played through the store's
// own calls (won, given up, left to be resumed, left for another game, played
// by another running program); and the clearing of the record, which keeps a
// copy of it aside first and keeps every game a running program plays.
#include "Statistics.h"
#include "Store.h"
#include "StoreTexts.h"
#include "store_support.h"

#include <QFile>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>

using namespace store_texts;

// Failures print outcomes and figures by name (found by argument lookup, so
// in the namespace of the types).
static void PrintTo(TOutcome outcome, std::ostream* out)
{
    constexpr const char* Names[] = {"Won", "Lost", "Open"};
    *out << Names[static_cast<int>(outcome)];
}

static void PrintTo(const TFigures& f, std::ostream* out)
{
    *out << "{Played " << f.Played << ", Won " << f.Won << ", Lost " << f.Lost << ", Open " << f.Open << ", Share ";
    if (f.Share)
        *out << *f.Share;
    else
        *out << "none";
    *out << ", CurrentStreak " << f.CurrentStreak << ", LongestStreak " << f.LongestStreak << ", ShortestWinSeconds "
         << f.ShortestWinSeconds.value_or(-1) << ", FewestWinMoves " << f.FewestWinMoves.value_or(-1)
         << ", WinsWithoutHelp " << f.WinsWithoutHelp << ", TodayDaysPlayed " << f.TodayDaysPlayed << ", TodayDaysWon "
         << f.TodayDaysWon << ", TodayRun " << f.TodayRun << "}";
}

namespace
{

const QDateTime Noon = QDateTime(QDate(2026, 12, 15), QTime(12, 0, 0, 345), QTimeZone::utc());

QDateTime Minutes(int m)
{
    return Noon.addSecs(60 * m);
}

// ---- The figures of a list of games, without a record ----

// A game as the figures see it, started at minute at.
TGameSummary Game(qint64 id, int at, TOutcome outcome, int moves = 3, int seconds = 100)
{
    TGameSummary g;
    g.Id = id;
    g.Deck = TestDeck();
    g.Dealt = TDealt::New;
    g.StartedAt = Minutes(at);
    g.Moves = moves;
    g.Seconds = seconds;
    g.Result = outcome == TOutcome::Won ? TResult::Won : TResult::NotEnded;
    g.Open = outcome == TOutcome::Open;
    if (outcome == TOutcome::Won)
        g.EndedAt = Minutes(at + 1);
    return g;
}

TGameSummary GivenUp(qint64 id, int at, int moves = 3, int seconds = 100)
{
    TGameSummary g = Game(id, at, TOutcome::Lost, moves, seconds);
    g.Result = TResult::GivenUp;
    g.EndedAt = Minutes(at + 1);
    return g;
}

TGameSummary Helped(TGameSummary g, bool undo, bool hint)
{
    g.UndoUsed = undo;
    g.HintUsed = hint;
    return g;
}

TEST(StoreStats, TheFiguresOfAListOfGames)
{
    using enum TOutcome;
    struct TRow {
        const char* Name;
        std::vector<TGameSummary> Games;
        TFigures Figures;
    };
    const TRow rows[] = {
        {"no game at all: no share", {}, {}},
        {"games without a move count for nothing, won or not",
         {Game(1, 1, Won, 0), GivenUp(2, 2, 0), Game(3, 3, Open, 0), Game(4, 4, Lost, 0)},
         {}},
        {"open games only: played, but no share yet", {Game(1, 1, Open), Game(2, 2, Open)}, {.Played = 2, .Open = 2}},
        {"lost games only: a share of nothing won",
         {GivenUp(1, 1), Game(2, 2, Lost)},
         {.Played = 2, .Lost = 2, .Share = 0.0}},
        // Newest first, as the record lists them; in that order the run at the
        // end would be two.
        {"streaks go in the order the games started, not the list's",
         {Game(4, 4, Won), GivenUp(3, 3), Game(2, 2, Won), Game(1, 1, Won)},
         {.Played = 4,
          .Won = 3,
          .Lost = 1,
          .Share = 0.75,
          .CurrentStreak = 1,
          .LongestStreak = 2,
          .ShortestWinSeconds = 100,
          .FewestWinMoves = 3,
          .WinsWithoutHelp = 3}},
        {"games started at the same moment go by their number",
         {Game(2, 1, Won), GivenUp(1, 1)},
         {.Played = 2,
          .Won = 1,
          .Lost = 1,
          .Share = 0.5,
          .CurrentStreak = 1,
          .LongestStreak = 1,
          .ShortestWinSeconds = 100,
          .FewestWinMoves = 3,
          .WinsWithoutHelp = 1}},
        {"an open game between wins neither breaks the run nor adds to it",
         {Game(1, 1, Won), Game(2, 2, Open), Game(3, 3, Won), Game(4, 4, Open)},
         {.Played = 4,
          .Won = 2,
          .Open = 2,
          .Share = 1.0,
          .CurrentStreak = 2,
          .LongestStreak = 2,
          .ShortestWinSeconds = 100,
          .FewestWinMoves = 3,
          .WinsWithoutHelp = 2}},
        {"an unfinished game that can no longer be resumed breaks the run",
         {Game(1, 1, Won), Game(2, 2, Won), Game(3, 3, Lost), Game(4, 4, Won)},
         {.Played = 4,
          .Won = 3,
          .Lost = 1,
          .Share = 0.75,
          .CurrentStreak = 1,
          .LongestStreak = 2,
          .ShortestWinSeconds = 100,
          .FewestWinMoves = 3,
          .WinsWithoutHelp = 3}},
        // The fastest and the shortest games here are lost: they do not count.
        {"the best wins come from the games won, each figure from its own game",
         {Helped(Game(1, 1, Won, 9, 50), true, false), Game(2, 2, Won, 12, 300),
          Helped(Game(3, 3, Won, 7, 400), false, true), Helped(Game(4, 4, Won, 20, 200), true, true),
          GivenUp(5, 5, 1, 10), Game(6, 6, Lost, 2, 5), Game(7, 7, Open, 1, 1)},
         {.Played = 7,
          .Won = 4,
          .Lost = 2,
          .Open = 1,
          .Share = 4.0 / 6,
          .CurrentStreak = 0,
          .LongestStreak = 4,
          .ShortestWinSeconds = 50,
          .FewestWinMoves = 7,
          .WinsWithoutHelp = 1}},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(FiguresOf(row.Games), row.Figures);
    }
}

// ---- Today's deals: days played, days won, the run of days won ----

// A game of a day's deal, started at ten in the morning local time on day d
// of January 2027.
TGameSummary OnDay(qint64 id, int d, TOutcome outcome, TDealt dealt = TDealt::Today, qint64 number = 5000,
                   int moves = 3)
{
    TGameSummary g = Game(id, 0, outcome, moves);
    g.Dealt = dealt;
    g.DealNumber = dealt == TDealt::New ? std::nullopt : std::optional<qint64>(number);
    g.StartedAt = QDateTime(QDate(2027, 1, d), QTime(10, 0));
    if (outcome == TOutcome::Won)
        g.EndedAt = g.StartedAt.addSecs(300);
    return g;
}

TEST(StoreStats, TodaysDealsCountEachDayOnceAndTheRunOfDaysWonUpToTodayOrYesterday)
{
    using enum TOutcome;
    const QDate today(2027, 1, 5);
    struct TRow {
        const char* Name;
        std::vector<TGameSummary> Games;
        int Played;
        int Won;
        int Run;
    };
    const TRow rows[] = {
        {"no day played", {Game(1, 1, Won)}, 0, 0, 0},
        {"a day played three times counts once, won by its one win",
         {OnDay(1, 4, Lost), OnDay(2, 4, Won), OnDay(3, 4, Lost)},
         1,
         1,
         1},
        {"today not won yet: the run goes up to yesterday",
         {OnDay(1, 3, Won), OnDay(2, 4, Won), OnDay(3, 5, Lost)},
         3,
         2,
         2},
        {"today won adds to the run", {OnDay(1, 3, Won), OnDay(2, 4, Won), OnDay(3, 5, Won)}, 3, 3, 3},
        {"a day not played breaks the run", {OnDay(1, 2, Won), OnDay(2, 3, Won), OnDay(3, 5, Won)}, 3, 3, 1},
        {"a day played and not won breaks it",
         {OnDay(1, 3, Won), OnDay(2, 4, Lost), OnDay(3, 4, Open), OnDay(4, 5, Won)},
         3,
         2,
         1},
        {"the last day won before yesterday is no run", {OnDay(1, 2, Won), OnDay(2, 3, Won)}, 2, 2, 0},
        {"today's deal dealt again with 「ゲーム開始」 the same day, and won there",
         {OnDay(1, 4, Lost, TDealt::Today, 7001), OnDay(2, 4, Won, TDealt::Start, 7001)},
         1,
         1,
         1},
        {"another deal dealt again that day, or today's deal on another day, is not that day's",
         {OnDay(1, 4, Lost, TDealt::Today, 7001), OnDay(2, 4, Won, TDealt::Start, 7002),
          OnDay(3, 5, Won, TDealt::Start, 7001)},
         1,
         0,
         0},
        {"numbered deals, shuffles and deals without a move are not today's deals",
         {OnDay(1, 4, Won, TDealt::Number, 7001), OnDay(2, 4, Won, TDealt::New), OnDay(3, 5, Won, TDealt::Today, 1, 0)},
         0,
         0,
         0},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        const TFigures f = FiguresOf(row.Games, today);
        EXPECT_EQ(f.TodayDaysPlayed, row.Played);
        EXPECT_EQ(f.TodayDaysWon, row.Won);
        EXPECT_EQ(f.TodayRun, row.Run);
    }
}

TEST(StoreStats, TodaysDealIsNamedWithTheLocalDateItWasStartedOn)
{
    // Fifteen hours past midnight UTC is after midnight in Tokyo.
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Asia/Tokyo");
    tzset();
    TGameSummary today = OnDay(1, 1, TOutcome::Won);
    today.StartedAt = QDateTime(QDate(2027, 1, 2), QTime(15, 30), QTimeZone::utc());
    TGameSummary again = today;
    again.Dealt = TDealt::Start;
    TGameSummary shuffled = today;
    shuffled.Dealt = TDealt::New;
    shuffled.DealNumber.reset();
    EXPECT_EQ(TodaysDealLabel(today.StartedAt), QStringLiteral("今日の配り方（2027/01/03）"));
    EXPECT_EQ(DealtLabel(today), QStringLiteral("今日の配り方（2027/01/03）"));
    EXPECT_EQ(DealtLabel(again), QStringLiteral("ゲーム開始（番号 5000）"));
    EXPECT_EQ(DealtLabel(shuffled), QStringLiteral("新しいゲーム"));
    // And the day it counts for is that date too.
    EXPECT_EQ(FiguresOf(std::vector{today}, QDate(2027, 1, 3)).TodayRun, 1);
    EXPECT_EQ(FiguresOf(std::vector{today}, QDate(2027, 1, 5)).TodayRun, 0);
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    tzset();
}

TEST(StoreStats, AGameIsWonLostOrOpenByHowItEndedAndWhetherItCanBeTakenUp)
{
    struct TRow {
        TResult Result;
        bool Open;
        TOutcome Outcome;
    };
    const TRow rows[] = {
        {TResult::Won, false, TOutcome::Won},
        {TResult::GivenUp, false, TOutcome::Lost},
        {TResult::NotEnded, true, TOutcome::Open},
        {TResult::NotEnded, false, TOutcome::Lost},
        // An ended game is what its end says, whatever else the list holds.
        {TResult::Won, true, TOutcome::Won},
        {TResult::GivenUp, true, TOutcome::Lost},
    };
    for (const TRow& row : rows) {
        TGameSummary game;
        game.Result = row.Result;
        game.Open = row.Open;
        EXPECT_EQ(OutcomeOf(game), row.Outcome) << static_cast<int>(row.Result) << " open " << row.Open;
    }
}

// ---- A history of games in the record ----

// Begins a game in store, started at minute at, and makes its first moves.
qint64 Begin(TStore& store, int at, int moves, TDealt dealt = TDealt::New, std::optional<qint64> number = std::nullopt)
{
    const std::optional<qint64> id = store.BeginGame(TestDeck(at), dealt, number, Minutes(at));
    EXPECT_TRUE(id.has_value());
    for (int n = 1; id && n <= moves; ++n)
        EXPECT_TRUE(store.AddStep(*id, n, MoveOf(n), StateOf(n), 10 * n));
    return id.value_or(0);
}

enum class TEnd { Won, GivenUp, Quit };

// A game played to its end, or until its program quit, by a program that is
// no longer running.
qint64 Play(const QString& path, int at, TEnd end, int moves = 3)
{
    TStore store(path, {.Player = NoProgram(at)});
    const qint64 id = Begin(store, at, moves);
    switch (end) {
    case TEnd::Won:
    case TEnd::GivenUp:
        EXPECT_TRUE(store.EndGame(id, end == TEnd::Won, 30 + at, Minutes(at).addSecs(30 + at)));
        break;
    case TEnd::Quit:
        EXPECT_TRUE(store.Release(id));
        break;
    }
    EXPECT_EQ(store.TakeMessage(), QString());
    return id;
}

// The games listed, each with an identity of its own, which the lists
// compared with hand-made ones then leave out.
std::vector<TGameSummary> GamesOf(TStore& store)
{
    const std::optional<std::vector<TGameSummary>> games = store.Games();
    EXPECT_TRUE(games.has_value());
    EXPECT_EQ(store.TakeMessage(), QString());
    std::vector<TGameSummary> listed = games.value_or(std::vector<TGameSummary>{});
    QSet<QString> uids;
    for (TGameSummary& game : listed) {
        EXPECT_TRUE(IsUid(game.Uid)) << game.Uid.toStdString();
        uids.insert(std::exchange(game.Uid, QString()));
    }
    EXPECT_EQ(uids.size(), static_cast<qsizetype>(listed.size()));
    return listed;
}

std::vector<qint64> IdsOf(const std::vector<TGameSummary>& games)
{
    std::vector<qint64> ids;
    for (const TGameSummary& g : games)
        ids.push_back(g.Id);
    return ids;
}

std::vector<TOutcome> OutcomesOf(const std::vector<TGameSummary>& games)
{
    std::vector<TOutcome> outcomes;
    for (const TGameSummary& g : games)
        outcomes.push_back(OutcomeOf(g));
    return outcomes;
}

TEST(StoreStats, EachGamePlayedIsListedAsRecordedNewestFirst)
{
    TRecordFolder folder;
    TStore store(folder.Path(), {.Player = NoProgram(1)});
    // Deal 1234 chosen by its number and won after an undo and a hint.
    const qint64 numbered = Begin(store, 1, 3, TDealt::Number, 1234);
    ASSERT_TRUE(store.SetPosition(numbered, 2, 40));
    ASSERT_TRUE(store.AddStep(numbered, 3, MoveOf(7), StateOf(7), 45));
    ASSERT_TRUE(store.MarkHintUsed(numbered));
    ASSERT_TRUE(store.EndGame(numbered, true, 95, Minutes(3)));
    // The same deal dealt again with 「ゲーム開始」: it keeps its number.
    const qint64 again = Begin(store, 5, 2, TDealt::Start, 1234);
    ASSERT_TRUE(store.EndGame(again, false, 33, Minutes(6)));
    // A shuffle and the sorted first deal started at the same moment (the
    // later begun is listed first), both left to be resumed; and a deal with
    // no move yet, which is not listed.
    const qint64 shuffled = Begin(store, 7, 1);
    ASSERT_TRUE(store.Release(shuffled));
    const qint64 first = Begin(store, 7, 4, TDealt::Start);
    ASSERT_TRUE(store.Release(first));
    ASSERT_TRUE(Begin(store, 9, 0) > 0);

    TGameSummary won{.Id = numbered,
                     .Deck = TestDeck(1),
                     .Dealt = TDealt::Number,
                     .DealNumber = 1234,
                     .StartedAt = Minutes(1),
                     .EndedAt = Minutes(3),
                     .Seconds = 95,
                     .Moves = 4,
                     .Result = TResult::Won,
                     .UndoUsed = true,
                     .HintUsed = true};
    TGameSummary givenUp{.Id = again,
                         .Deck = TestDeck(5),
                         .Dealt = TDealt::Start,
                         .DealNumber = 1234,
                         .StartedAt = Minutes(5),
                         .EndedAt = Minutes(6),
                         .Seconds = 33,
                         .Moves = 2,
                         .Result = TResult::GivenUp};
    TGameSummary open{.Id = shuffled,
                      .Deck = TestDeck(7),
                      .Dealt = TDealt::New,
                      .StartedAt = Minutes(7),
                      .Seconds = 10,
                      .Moves = 1,
                      .Open = true};
    TGameSummary openToo{.Id = first,
                         .Deck = TestDeck(7),
                         .Dealt = TDealt::Start,
                         .StartedAt = Minutes(7),
                         .Seconds = 40,
                         .Moves = 4,
                         .Open = true};
    const std::vector<TGameSummary> expected = {openToo, open, givenUp, won};
    EXPECT_EQ(GamesOf(store), expected);
    TStore another(folder.Path(), {.Player = NoProgram(2)});
    EXPECT_EQ(GamesOf(another), expected);
}

TEST(StoreStats, StreaksRunInTheOrderGamesStartedAndOnlyADecidedGameBreaksThem)
{
    using enum TOutcome;
    TRecordFolder folder;
    const QString path = folder.Path();
    const TEnd history[] = {TEnd::Won, TEnd::Won, TEnd::GivenUp, TEnd::Won, TEnd::Won, TEnd::Won};
    std::vector<qint64> ids;
    for (int at = 0; at < 6; ++at)
        ids.push_back(Play(path, at, history[at]));
    TStore store(path);
    TFigures figures = FiguresOf(GamesOf(store));
    EXPECT_EQ(figures.CurrentStreak, 3);
    EXPECT_EQ(figures.LongestStreak, 3);
    EXPECT_EQ(figures.Played, 6);
    EXPECT_EQ(figures.Share, 5.0 / 6);

    // A game left to be resumed, at the end: open, and the run goes on.
    ids.push_back(Play(path, 6, TEnd::Quit));
    std::vector<TGameSummary> games = GamesOf(store);
    EXPECT_EQ(IdsOf(games), std::vector<qint64>(ids.rbegin(), ids.rend()));
    EXPECT_EQ(OutcomesOf(games), (std::vector{Open, Won, Won, Won, Lost, Won, Won}));
    figures = FiguresOf(games);
    EXPECT_EQ(figures.CurrentStreak, 3);
    EXPECT_EQ(figures.LongestStreak, 3);
    EXPECT_EQ(figures.Open, 1);
    EXPECT_EQ(figures.Share, 5.0 / 6);

    // The next start begins another game instead of resuming it: the game
    // left behind is lost and ends the run; the new one is open.
    ASSERT_TRUE(store.Decline());
    const qint64 next = Begin(store, 7, 1);
    games = GamesOf(store);
    EXPECT_EQ(IdsOf(games).front(), next);
    EXPECT_EQ(OutcomesOf(games), (std::vector{Open, Lost, Won, Won, Won, Lost, Won, Won}));
    figures = FiguresOf(games);
    EXPECT_EQ(figures.CurrentStreak, 0);
    EXPECT_EQ(figures.LongestStreak, 3);
    EXPECT_EQ(figures.Lost, 2);
    EXPECT_EQ(figures.Share, 5.0 / 7);

    // A program that starts a new game while it plays one leaves that one
    // lost too; a win then starts a new run.
    const qint64 last = Begin(store, 8, 2);
    ASSERT_TRUE(store.EndGame(last, true, 20, Minutes(9)));
    games = GamesOf(store);
    EXPECT_EQ(OutcomesOf(games), (std::vector{Won, Lost, Lost, Won, Won, Won, Lost, Won, Won}));
    figures = FiguresOf(games);
    EXPECT_EQ(figures.CurrentStreak, 1);
    EXPECT_EQ(figures.LongestStreak, 3);
    EXPECT_EQ(figures.Open, 0);
    EXPECT_EQ(figures.Lost, 3);
}

TEST(StoreStats, WinsCountEveryStepMadeAndOnlyWinsWithoutUndoOrHintAreWithoutHelp)
{
    TRecordFolder folder;
    TStore store(folder.Path(), {.Player = NoProgram(1)});
    // Two steps taken back and made again: six steps made, four on the table.
    const qint64 retaken = Begin(store, 1, 4);
    ASSERT_TRUE(store.SetPosition(retaken, 2, 50));
    ASSERT_TRUE(store.AddStep(retaken, 3, MoveOf(3), StateOf(3), 60));
    ASSERT_TRUE(store.AddStep(retaken, 4, MoveOf(4), StateOf(4), 70));
    ASSERT_TRUE(store.EndGame(retaken, true, 90, Minutes(2)));
    // A step taken back and made again by redo: no new step, but undo used.
    const qint64 redone = Begin(store, 3, 8);
    ASSERT_TRUE(store.SetPosition(redone, 7, 100));
    ASSERT_TRUE(store.SetPosition(redone, 8, 110));
    ASSERT_TRUE(store.EndGame(redone, true, 200, Minutes(4)));
    const qint64 hinted = Begin(store, 5, 7);
    ASSERT_TRUE(store.MarkHintUsed(hinted));
    ASSERT_TRUE(store.EndGame(hinted, true, 60, Minutes(6)));
    const qint64 plain = Begin(store, 7, 5);
    ASSERT_TRUE(store.EndGame(plain, true, 120, Minutes(8)));
    // Quicker and shorter than any win, but given up.
    const qint64 givenUp = Begin(store, 9, 1);
    ASSERT_TRUE(store.EndGame(givenUp, false, 10, Minutes(10)));

    const std::vector<TGameSummary> games = GamesOf(store);
    ASSERT_EQ(IdsOf(games), (std::vector{givenUp, plain, hinted, redone, retaken}));
    struct TSeen {
        int Moves;
        bool Undo;
        bool Hint;
    };
    const TSeen seen[] = {{1, false, false}, {5, false, false}, {7, false, true}, {8, true, false}, {6, true, false}};
    for (std::size_t i = 0; i < games.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(games[i].Moves, seen[i].Moves);
        EXPECT_EQ(games[i].UndoUsed, seen[i].Undo);
        EXPECT_EQ(games[i].HintUsed, seen[i].Hint);
    }
    const TFigures figures = FiguresOf(games);
    EXPECT_EQ(figures.Won, 4);
    EXPECT_EQ(figures.ShortestWinSeconds, 60);
    // The game with four steps on the table made six.
    EXPECT_EQ(figures.FewestWinMoves, 5);
    EXPECT_EQ(figures.WinsWithoutHelp, 1);
}

TEST(StoreStats, AGameWithoutAMoveIsNotPlayedAndOneThatCanNoLongerBeResumedIsLost)
{
    TRecordFolder folder;
    const QString path = folder.Path();
    TStore store(path, {.Player = NoProgram(1)});
    const qint64 dealtOnly = Begin(store, 1, 0);
    ASSERT_TRUE(store.Release(dealtOnly));
    const qint64 givenUpAtOnce = Begin(store, 2, 0);
    ASSERT_TRUE(store.EndGame(givenUpAtOnce, false, 3, Minutes(2)));
    // Its steps did not replay: it is never offered again.
    const qint64 unplayable = Begin(store, 3, 2);
    ASSERT_TRUE(store.MarkUnplayable(unplayable));
    EXPECT_EQ(store.TakeMessage(), Unplayable());
    ASSERT_TRUE(store.Release(unplayable));
    const qint64 left = Begin(store, 4, 2);
    ASSERT_TRUE(store.Leave(left));
    const qint64 resumable = Begin(store, 5, 2);
    ASSERT_TRUE(store.Release(resumable));
    // A record spoiled in the file cannot say what the game was: left out.
    const qint64 spoiled = Begin(store, 6, 2);
    ASSERT_TRUE(store.Release(spoiled));
    TRawDb(path).Exec(QStringLiteral("UPDATE game SET result = 7 WHERE id = ?"), {spoiled});

    const std::vector<TGameSummary> games = GamesOf(store);
    EXPECT_EQ(IdsOf(games), (std::vector{resumable, left, unplayable}));
    EXPECT_EQ(OutcomesOf(games), (std::vector{TOutcome::Open, TOutcome::Lost, TOutcome::Lost}));
    const TFigures figures = FiguresOf(games);
    EXPECT_EQ(figures.Played, 3);
    EXPECT_EQ(figures.Share, 0.0);
}

TEST(StoreStats, AGameAnotherRunningProgramPlaysStaysOpenWhenANewGameIsStartedInstead)
{
    TRecordFolder folder;
    const QString path = folder.Path();
    TGate hold;
    TChild running([&] {
        hold.Wait();
        return QJsonObject();
    });
    qint64 elsewhere = 0;
    {
        TStore other(path, {.Player = running.Player()});
        elsewhere = Begin(other, 2, 3);
    }
    qint64 killed = 0;
    {
        TStore gone(path, {.Player = KilledProgram()});
        killed = Begin(gone, 1, 2);
    }

    TStore store(path);
    EXPECT_EQ(OutcomesOf(GamesOf(store)), (std::vector{TOutcome::Open, TOutcome::Open}));
    // This program starts a game of its own instead of resuming: the game
    // the killed program left is lost; the other program's is not this one's
    // to touch, and stays open, as does this program's own.
    ASSERT_TRUE(store.Decline());
    const qint64 mine = Begin(store, 3, 1);
    std::vector<TGameSummary> games = GamesOf(store);
    EXPECT_EQ(IdsOf(games), (std::vector{mine, elsewhere, killed}));
    EXPECT_EQ(OutcomesOf(games), (std::vector{TOutcome::Open, TOutcome::Open, TOutcome::Lost}));
    // Another program sees both running games the same way.
    TStore another(path, {.Player = NoProgram(5)});
    games = GamesOf(another);
    EXPECT_EQ(OutcomesOf(games), (std::vector{TOutcome::Open, TOutcome::Open, TOutcome::Lost}));
    hold.Open();
    running.Result();
}

TEST(StoreStats, BeforeTheFirstGameThereIsNothingToListOrClearAndNoFileIsMade)
{
    TRecordFolder folder;
    const QString path = folder.Folder() + QStringLiteral("/data/Tovrel/record.sqlite");
    TStore store(path);
    const std::optional<std::vector<TGameSummary>> games = store.Games();
    ASSERT_TRUE(games.has_value());
    EXPECT_TRUE(games->empty());
    EXPECT_EQ(store.Clear(Noon), QString());
    EXPECT_FALSE(QFileInfo::exists(folder.Folder() + QStringLiteral("/data")));
    EXPECT_EQ(store.TakeMessage(), QString());
    EXPECT_TRUE(store.Recording());
}

TEST(StoreStats, ARecordThatCannotBeReadGivesNoListAndSaysWhy)
{
    struct TRow {
        const char* Name;
        bool AsNobody;
        // Leaves a record under top; returns its path.
        std::function<QString(const QString& top)> Prepare;
        bool Listed; // a list (of no game) comes back all the same
        std::function<QString(const TRecordFolder& top, const QString& path)> Message;
    };
    const TRow rows[] = {
        {"a file that is no record: moved aside, and a fresh record starts", false,
         [](const QString& top) {
             const QString path = top + QStringLiteral("/record.sqlite");
             WriteFile(path, QByteArray(4096, 'x'));
             return path;
         },
         true,
         [](const TRecordFolder& top, const QString&) {
             const QStringList aside = top.Aside();
             EXPECT_EQ(aside.size(), 1);
             return MovedAside(TUnreadable::Damaged, aside.value(0));
         }},
        {"a record in a folder that takes no writes", true,
         [](const QString& top) {
             const QString folder = top + QStringLiteral("/ro");
             const QString path = folder + QStringLiteral("/record.sqlite");
             Play(path, 1, TEnd::Won);
             chmod(QFile::encodeName(folder).constData(), 0555);
             return path;
         },
         false,
         [](const TRecordFolder&, const QString& path) {
             return CannotRecord(FolderNotWritable(QFileInfo(path).absolutePath()));
         }},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TRecordFolder top;
        const QString path = row.Prepare(top.Folder());
        const QJsonObject seen = InChild(
            [&] {
                TStore store(path);
                const std::optional<std::vector<TGameSummary>> games = store.Games();
                return QJsonObject{{"listed", games.has_value()},
                                   {"games", games ? static_cast<int>(games->size()) : -1},
                                   {"message", store.TakeMessage()}};
            },
            {.AsNobodyIfRoot = row.AsNobody});
        chmod(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), 0755);
        EXPECT_EQ(seen[QStringLiteral("listed")].toBool(), row.Listed);
        EXPECT_EQ(seen[QStringLiteral("games")].toInt(), row.Listed ? 0 : -1);
        EXPECT_EQ(seen[QStringLiteral("message")].toString(), row.Message(top, path));
    }
}

// ---- Clearing ----

const QRegularExpression CopyName(QStringLiteral("/record\\.sqlite\\.cleared-\\d{8}-\\d{6}(-\\d+)?$"));

// The name of the k-th copy kept at a moment: the local time of the moment.
QString CopyPath(const TRecordFolder& folder, const QDateTime& at, int k = 1)
{
    return folder.Path() + QStringLiteral(".cleared-") + at.toLocalTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) +
           (k > 1 ? QStringLiteral("-%1").arg(k) : QString());
}

qint64 Count(const QString& path, const QString& table)
{
    return TRawDb(path).Value(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toLongLong();
}

TEST(StoreStats, ClearingKeepsACopyOfEveryGameAsideAndOnlyTheGamesStillOpen)
{
    TRecordFolder folder;
    const QString path = folder.Path();
    std::vector<qint64> ids = {Play(path, 1, TEnd::Won, 5), Play(path, 2, TEnd::GivenUp, 2),
                               Play(path, 3, TEnd::Quit, 4), Play(path, 4, TEnd::Quit, 0)};
    TGate hold;
    TChild running([&] {
        hold.Wait();
        return QJsonObject();
    });
    TStore elsewhere(path, {.Player = running.Player()});
    const qint64 theirs = Begin(elsewhere, 5, 3);
    ids.push_back(theirs);
    TStore store(path);
    ASSERT_TRUE(store.Decline());
    const qint64 mine = Begin(store, 6, 2);
    ids.push_back(mine);
    // Left by a program that quit since, to be resumed.
    const qint64 waiting = Play(path, 7, TEnd::Quit, 3);
    ids.push_back(waiting);
    std::vector<TGameRecord> before;
    for (const qint64 id : ids) {
        const std::optional<TGameRecord> game = store.Load(id);
        ASSERT_TRUE(game);
        before.push_back(*game);
    }
    const qint64 steps = Count(path, QStringLiteral("step"));

    const std::optional<QString> copy = store.Clear(Noon);
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(*copy, CopyPath(folder, Noon));
    EXPECT_TRUE(CopyName.match(*copy).hasMatch()) << copy->toStdString();
    EXPECT_EQ(store.TakeMessage(), QString());
    EXPECT_EQ(folder.Aside(QStringLiteral("cleared")), QStringList{*copy});

    // The copy holds the whole record as it was, every game and step.
    EXPECT_EQ(Count(*copy, QStringLiteral("game")), static_cast<qint64>(ids.size()));
    EXPECT_EQ(Count(*copy, QStringLiteral("step")), steps);
    {
        TStore kept(*copy, {.Player = NoProgram(50)});
        for (const TGameRecord& game : before)
            EXPECT_EQ(kept.Load(game.Id), game);
        EXPECT_EQ(kept.TakeMessage(), QString());
    }

    // The record keeps the games being played, with their steps, and both
    // programs go on recording them; and the game waiting to be resumed,
    // which still can be.
    EXPECT_EQ(IdsOf(GamesOf(store)), (std::vector{waiting, mine, theirs}));
    EXPECT_EQ(Count(path, QStringLiteral("game")), 3);
    EXPECT_EQ(Count(path, QStringLiteral("step")), 8);
    EXPECT_EQ(store.Load(mine), before[before.size() - 2]);
    EXPECT_EQ(store.Load(waiting), before.back());
    EXPECT_TRUE(store.AddStep(mine, 3, MoveOf(3), StateOf(3), 30));
    EXPECT_TRUE(elsewhere.AddStep(theirs, 4, MoveOf(4), StateOf(4), 40));
    EXPECT_EQ(FiguresOf(GamesOf(store)), (TFigures{.Played = 3, .Open = 3}));
    TStore later(path, {.Player = NoProgram(60)});
    const std::optional<TGameRecord> resumed = later.ClaimResumable();
    ASSERT_TRUE(resumed.has_value());
    EXPECT_EQ(resumed->Id, waiting);
    hold.Open();
    running.Result();
}

TEST(StoreStats, TheCopyNeverTakesTheNameOfAnotherFile)
{
    TRecordFolder folder;
    Play(folder.Path(), 1, TEnd::Won);
    // The first name is a file of the player's, the second a log left beside
    // a file of that name.
    WriteFile(CopyPath(folder, Noon), "the player's own");
    WriteFile(CopyPath(folder, Noon, 2) + QStringLiteral("-wal"), "a log");

    TStore store(folder.Path());
    EXPECT_EQ(store.Clear(Noon), CopyPath(folder, Noon, 3));
    EXPECT_EQ(FileBytes(CopyPath(folder, Noon)), QByteArray("the player's own"));
    EXPECT_FALSE(QFileInfo::exists(CopyPath(folder, Noon, 2)));
    EXPECT_EQ(FileBytes(CopyPath(folder, Noon, 2) + QStringLiteral("-wal")), QByteArray("a log"));
    EXPECT_EQ(Count(CopyPath(folder, Noon, 3), QStringLiteral("game")), 1);
    // Cleared again in the same second: the next name.
    EXPECT_EQ(store.Clear(Noon), CopyPath(folder, Noon, 4));
    EXPECT_EQ(Count(CopyPath(folder, Noon, 4), QStringLiteral("game")), 0);
    EXPECT_EQ(store.TakeMessage(), QString());
}

// The copy cannot be written: nothing is removed, no part of a copy is left,
// the player is told, and the recording goes on.
TEST(StoreStats, ACopyThatCannotBeWrittenLeavesEveryGameInPlace)
{
    struct TRow {
        const char* Name;
        TChildSetup Setup;
        bool FolderReadOnly; // made so once the program has opened the record
        std::function<QStringList(const TRecordFolder&)> Why;
    };
    // A record larger than the file size limit below (and the copy with it),
    // which leaves room for the record's shared memory file (32 KiB).
    constexpr int Games = 10;
    constexpr rlim_t Limit = 48 * 1024;
    TRecordFolder made;
    for (int at = 0; at < Games; ++at)
        Play(made.Path(), at, at % 3 == 0 ? TEnd::Won : TEnd::Quit, 30);
    ASSERT_GT(QFileInfo(made.Path()).size(), static_cast<qint64>(Limit));
    ASSERT_FALSE(QFileInfo::exists(made.Path() + QStringLiteral("-wal")));
    const TRow rows[] = {
        // A full disk says so; a file that may grow no more fails as a write.
        {"a disk that fills up",
         {.FileSizeLimit = Limit},
         false,
         [](const TRecordFolder& folder) {
             return QStringList{NotCleared(DiskFull()), NotCleared(FileNotWritable(CopyPath(folder, Noon)))};
         }},
        {"a folder that takes no more files",
         {.AsNobodyIfRoot = true},
         true,
         [](const TRecordFolder& folder) { return QStringList{NotCleared(FolderNotWritable(folder.Folder()))}; }},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TRecordFolder folder;
        const QString path = folder.Path();
        ASSERT_TRUE(QFile::copy(made.Path(), path));
        std::vector<TGameSummary> before;
        {
            TStore look(path, {.Player = NoProgram(90)});
            before = GamesOf(look);
        }
        ASSERT_EQ(before.size(), static_cast<std::size_t>(Games));
        // Another user may write the record.
        chmod(QFile::encodeName(folder.Folder()).constData(), 0777);
        chmod(QFile::encodeName(path).constData(), 0666);

        TGate opened;
        TGate readOnly;
        TChild child(
            [&] {
                TStore store(path);
                const std::optional<std::vector<TGameSummary>> games = store.Games();
                opened.Open();
                readOnly.Wait();
                const std::optional<QString> copy = store.Clear(Noon);
                return QJsonObject{{"games", games ? static_cast<int>(games->size()) : -1},
                                   {"cleared", copy.has_value()},
                                   {"message", store.TakeMessage()},
                                   {"recording", store.Recording()}};
            },
            row.Setup);
        opened.Wait();
        if (row.FolderReadOnly)
            chmod(QFile::encodeName(folder.Folder()).constData(), 0555);
        readOnly.Open();
        const QJsonObject seen = child.Result();
        chmod(QFile::encodeName(folder.Folder()).constData(), 0755);

        EXPECT_EQ(seen[QStringLiteral("games")].toInt(), Games);
        EXPECT_FALSE(seen[QStringLiteral("cleared")].toBool());
        const QString message = seen[QStringLiteral("message")].toString();
        EXPECT_TRUE(row.Why(folder).contains(message)) << message.toStdString();
        EXPECT_TRUE(seen[QStringLiteral("recording")].toBool());
        EXPECT_EQ(folder.Aside(QStringLiteral("cleared")), QStringList());
        TStore look(path, {.Player = NoProgram(90)});
        EXPECT_EQ(GamesOf(look), before);
    }
}

} // namespace
