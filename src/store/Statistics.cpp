#include "Statistics.h"

#include <algorithm>
#include <vector>

TOutcome OutcomeOf(const TGameSummary& game)
{
    switch (game.Result) {
    case TResult::Won:
        return TOutcome::Won;
    case TResult::GivenUp:
        return TOutcome::Lost;
    case TResult::NotEnded:
        break;
    }
    return game.Open ? TOutcome::Open : TOutcome::Lost;
}

TFigures FiguresOf(std::span<const TGameSummary> games)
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
    return f;
}
