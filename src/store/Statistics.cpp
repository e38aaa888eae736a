#include "Statistics.h"

#include <algorithm>
#include <map>
#include <vector>

TOutcome OutcomeOf(const TGameSummary& game)
{
    switch (game.Result) {
    case TResult::Won:
        return TOutcome::Won;
    case TResult::GivenUp:
    case TResult::Demonstrated: // the solver's win is not the player's: as a give-up
        return TOutcome::Lost;
    case TResult::NotEnded:
        break;
    }
    return game.Open ? TOutcome::Open : TOutcome::Lost;
}

namespace
{

// The days today's deal was played, by local date: won when any game of the
// day's deal was won.
std::map<QDate, bool> TodaysDays(const std::vector<const TGameSummary*>& played)
{
    std::map<QDate, bool> days;
    // The deal each day's deal was: a game dealt again with 「ゲーム開始」 on
    // that day with that number is a game of it too.
    std::map<QDate, std::vector<qint64>> numbers;
    for (const TGameSummary* game : played)
        if (game->Dealt == TDealt::Today) {
            const QDate day = game->StartedAt.toLocalTime().date();
            days[day] = days[day] || OutcomeOf(*game) == TOutcome::Won;
            if (game->DealNumber)
                numbers[day].push_back(*game->DealNumber);
        }
    for (const TGameSummary* game : played) {
        if (game->Dealt != TDealt::Start || !game->DealNumber || OutcomeOf(*game) != TOutcome::Won)
            continue;
        const auto deals = numbers.find(game->StartedAt.toLocalTime().date());
        if (deals != numbers.end() && std::ranges::count(deals->second, *game->DealNumber) > 0)
            days[deals->first] = true;
    }
    return days;
}

} // namespace

TFigures FiguresOf(std::span<const TGameSummary> games, const QDate& today)
{
    std::vector<const TGameSummary*> played;
    for (const TGameSummary& game : games)
        if (game.Moves > 0)
            played.push_back(&game);
    // A streak runs in the order the games were started, whatever order the
    // list came in; two games started at the same moment go by their number.
    std::sort(played.begin(), played.end(), [](const TGameSummary* a, const TGameSummary* b) {
        return a->StartedAt != b->StartedAt ? a->StartedAt < b->StartedAt : a->Id < b->Id;
    });

    TFigures f;
    f.Played = static_cast<int>(played.size());
    for (const TGameSummary* game : played) {
        switch (OutcomeOf(*game)) {
        case TOutcome::Won:
            ++f.Won;
            ++f.CurrentStreak;
            f.LongestStreak = std::max(f.LongestStreak, f.CurrentStreak);
            f.ShortestWinSeconds = std::min(f.ShortestWinSeconds.value_or(game->Seconds), game->Seconds);
            f.FewestWinMoves = std::min(f.FewestWinMoves.value_or(game->Moves), game->Moves);
            if (!game->UndoUsed && !game->HintUsed)
                ++f.WinsWithoutHelp;
            break;
        case TOutcome::Lost:
            ++f.Lost;
            f.CurrentStreak = 0;
            break;
        case TOutcome::Open:
            // Not decided yet: it neither adds to a streak nor breaks one.
            ++f.Open;
            break;
        }
    }
    if (f.Won + f.Lost > 0)
        f.Share = static_cast<double>(f.Won) / (f.Won + f.Lost);

    const std::map<QDate, bool> days = TodaysDays(played);
    f.TodayDaysPlayed = static_cast<int>(days.size());
    f.TodayDaysWon = static_cast<int>(std::ranges::count_if(days, [](const auto& day) { return day.second; }));
    // Today not won yet breaks nothing: the player may still win it.
    const auto won = [&days](const QDate& day) {
        const auto found = days.find(day);
        return found != days.end() && found->second;
    };
    for (QDate day = won(today) ? today : today.addDays(-1); won(day); day = day.addDays(-1))
        ++f.TodayRun;
    return f;
}

QString TodaysDealLabel(const QDateTime& startedAt)
{
    return QStringLiteral("今日の配り方（%1）")
        .arg(startedAt.toLocalTime().date().toString(QStringLiteral("yyyy/MM/dd")));
}

QString DealtLabel(const TGameSummary& game)
{
    switch (game.Dealt) {
    case TDealt::Number:
        return QStringLiteral("番号 %1").arg(game.DealNumber.value_or(0));
    case TDealt::New:
        return QStringLiteral("新しいゲーム");
    case TDealt::Today:
        return TodaysDealLabel(game.StartedAt);
    case TDealt::Start:
        break;
    }
    // 「ゲーム開始」 deals the deck as it lies: a numbered deal, if the deck
    // lay as one.
    if (game.DealNumber)
        return QStringLiteral("ゲーム開始（番号 %1）").arg(*game.DealNumber);
    return QStringLiteral("ゲーム開始");
}
