/*
 * Checks a game record from the deck outward: IsWhole calls IsDeal, which calls IsDeckOrder, then
 * tests the remaining fields and steps, and the first failure refuses the whole record.
 */
#include "GameRecord.h"

#include <bitset>

bool IsDeckOrder(const TDeckOrder& deck)
{
    std::bitset<record::Slots> seen;
    for (const std::uint8_t code : deck) {
        // The range test must come first: test() throws for a position outside the set.
        if (code >= record::Slots || seen.test(code))
            return false;
        seen.set(code);
    }
    return true;
}

bool IsDeal(const TDeckOrder& deck, TDealt dealt, const std::optional<qint64>& number)
{
    // A missing number passes here as 0; the switch decides whether it may be missing.
    if (!IsDeckOrder(deck) || number.value_or(0) < 0)
        return false;
    switch (dealt) {
    case TDealt::Start:
        return true;
    case TDealt::New:
        return !number.has_value();
    case TDealt::Number:
        return number.has_value();
    }
    return false;
}

bool IsMove(const TStepMove& move)
{
    switch (move.Kind) {
    case TStepMove::TKind::Put:
        return move.Slot < record::Slots && move.Pile >= 1 && move.Pile <= record::Piles;
    case TStepMove::TKind::Sweep:
        return move.Slot == 0 && move.Pile == 0;
    }
    return false;
}

bool IsWhole(const TGameRecord& game)
{
    if (!IsDeal(game.Deck, game.Dealt, game.DealNumber))
        return false;
    if (!game.StartedAt.isValid() || game.Seconds < 0 || game.Moves < 0)
        return false;
    // The two sides are equal just when they disagree: not ended yet with an end time, or ended
    // without one.
    if ((game.Result == TResult::NotEnded) == game.EndedAt.isValid())
        return false;
    if (game.Position < 0 || game.Position > static_cast<int>(game.Steps.size()))
        return false;
    for (std::size_t i = 0; i < game.Steps.size(); ++i) {
        const TStepRecord& step = game.Steps[i];
        // Index 0 must hold step 1, so a gap or repeat fails.
        if (step.N != static_cast<int>(i) + 1 || !IsMove(step.Move) || step.State.isEmpty())
            return false;
    }
    return true;
}
