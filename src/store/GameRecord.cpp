/*
 * Judges whether a game's plain values can be used, without changing them or telling which one
 * failed. The checks build on each other: IsWhole begins with IsWholeRow, which asks IsUid and
 * IsDeal, and then passes the steps to IsMove. A row can thus be judged before its steps are read.
 */
#include "GameRecord.h"

#include <QUuid>
#include <bitset>

bool IsUid(const QString& uid)
{
    const QUuid read = QUuid::fromString(uid);
    return uid.size() == 36 && !read.isNull() && read.toString(QUuid::WithoutBraces) == uid;
}

bool IsDeckOrder(const TDeckOrder& deck)
{
    std::bitset<record::Slots> seen;
    for (const std::uint8_t code : deck) {
        // The range comes first because bitset::test throws on a position past its end. As many
        // codes as slots, all in range and none twice, must name every card once.
        if (code >= record::Slots || seen.test(code))
            return false;
        seen.set(code);
    }
    return true;
}

bool IsDeal(const TDeckOrder& deck, TDealt dealt, const std::optional<qint64>& number)
{
    if (!IsDeckOrder(deck) || (number && (*number < FirstDealNumber || *number > LastDealNumber)))
        return false;
    switch (dealt) {
    case TDealt::Start:
        return true;
    case TDealt::New:
        return !number.has_value();
    case TDealt::Number:
    case TDealt::Today:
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

bool IsWholeRow(const TGameRecord& game)
{
    const auto count = [](int n) { return n >= 0 && n <= record::MostCount; };
    // For the end time the two sides must differ: not ended without an end gives true != false and
    // passes, won without an end gives false != false and fails.
    return IsUid(game.Uid) && IsDeal(game.Deck, game.Dealt, game.DealNumber) && game.StartedAt.isValid() &&
           count(game.Seconds) && count(game.Moves) && game.Position >= 0 && game.Position <= record::MostSteps &&
           (game.Result == TResult::NotEnded) != game.EndedAt.isValid() &&
           game.DealtState.size() <= record::MostStateBytes;
}

bool IsWhole(const TGameRecord& game)
{
    if (!IsWholeRow(game) || game.Steps.size() > static_cast<std::size_t>(record::MostSteps))
        return false;
    if (game.Position > static_cast<int>(game.Steps.size()) || game.Moves < static_cast<int>(game.Steps.size()))
        return false;
    for (std::size_t i = 0; i < game.Steps.size(); ++i) {
        const TStepRecord& step = game.Steps[i];
        if (step.N != static_cast<int>(i) + 1 || !IsMove(step.Move) || step.State.isEmpty() ||
            step.State.size() > record::MostStateBytes)
            return false;
    }
    return true;
}
