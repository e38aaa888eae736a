/*
 * Builds the games oldest first, since each start time adds to the one before, then reverses them
 * to newest first.
 */
#include "MadeUpRecord.h"

#include <algorithm>
#include <random>

std::vector<TGameSummary> MadeUpRecord(int count)
{
    // One fixed seed feeds every draw, so adding or reordering a draw changes the games that
    // follow.
    std::minstd_rand chance(20260101);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const QDateTime first(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);
    std::vector<TGameSummary> games;
    QDateTime at = first;
    for (int i = 0; i < count; ++i) {
        // 0 for the oldest game, 1 for the newest; a lone game gets 1 instead of 0 / 0.
        const double skill = count > 1 ? static_cast<double>(i) / (count - 1) : 1.0;
        // Between games, a few minutes to most of a day.
        at = at.addSecs(static_cast<qint64>(600 + unit(chance) * unit(chance) * 20 * 3600));
        TGameSummary game{.Id = i + 1, .Dealt = TDealt::New, .StartedAt = at};
        const double luck = unit(chance);
        if (i == count - 1) {
            game.Result = TResult::NotEnded;
            game.Open = true;
            game.Seconds = 95;
        } else if (luck < 0.35 + 0.35 * skill) {
            game.Result = TResult::Won;
            // About 336 to 624 s at skill 0, down to 161 to 299 s at skill 1.
            game.Seconds = static_cast<int>((480 - 250 * skill) * (0.7 + 0.6 * unit(chance)));
        } else {
            game.Result = unit(chance) < 0.6 ? TResult::GivenUp : TResult::NotEnded;
            game.Seconds = static_cast<int>(60 + 300 * unit(chance));
        }
        game.Moves = game.Result == TResult::Won ? 52 + static_cast<int>(30 * unit(chance)) : 5 + i % 40;
        game.UndoUsed = unit(chance) < 0.3;
        // A game not ended is given no end time, though its Seconds are set.
        if (game.Result != TResult::NotEnded)
            game.EndedAt = game.StartedAt.addSecs(game.Seconds);
        games.push_back(game);
    }
    std::reverse(games.begin(), games.end());
    return games;
}
