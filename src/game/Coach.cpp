// The coach: a binary search over a game's positions for the step that lost
// it, the solver's line from a position, and a review of every position; and
// the words for them.
#include "Coach.h"

#include "DealtTable.h"
#include "GameHistory.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>

using namespace rules;

namespace
{

using TClock = std::chrono::steady_clock;

// What the search knows along one history: every position up to Lo can be
// won, every position from Hi on cannot (Lo = -1, Hi = Steps + 1: nothing is
// known yet), and which positions were asked already. The true first lost
// position N (Steps + 1: none) lies in (Lo, Hi]; the answer is known once
// Hi = Lo + 1.
class TBisection
{
public:
    // Asked gets one entry per position, 0 to steps, so steps must not be negative; Bisect checks
    // that before it builds one. Even a history of no steps starts undecided: Lo = -1 and Hi = 1
    // leave position 0 open.
    explicit TBisection(int steps) : Steps(steps), Lo(-1), Hi(steps + 1), Asked(static_cast<std::size_t>(steps) + 1) {}

    bool Decided() const { return Hi - Lo == 1; }

    // The next position to ask: the last one first (is the game still
    // winnable?), then the position not yet asked nearest the middle of what
    // is open; none when every open position was asked and left open.
    std::optional<int> Next() const
    {
        if (Decided())
            return std::nullopt;
        // Holds on the first call only: the position handed out then is Steps itself, and Record
        // marks it as asked.
        if (!Asked[Steps] && Lo < Steps && Steps < Hi)
            return Steps;
        // With Steps = 10 and position 10 lost, Lo = -1 and Hi = 10 give mid 4. If 4 is won, Lo =
        // 4 gives mid 7; if 7 comes back Unknown the bounds stay, and the walk below offers 6,
        // then 8.
        const int mid = Lo + (Hi - Lo) / 2;
        // Walks outwards from mid, the lower side first at equal distance, until both sides have
        // left the open range.
        for (int d = 0; mid - d > Lo || mid + d < Hi; ++d) {
            if (mid - d > Lo && mid - d <= Steps && !Asked[mid - d])
                return mid - d;
            if (d > 0 && mid + d < Hi && mid + d <= Steps && !Asked[mid + d])
                return mid + d;
        }
        return std::nullopt;
    }

    // Records position i's verdict; settled hears of the positions it decides
    // (first, last, verdict), those asked before and left open among them.
    template <typename Settled> void Record(int i, TVerdict verdict, Settled&& settled)
    {
        // Marked for an Unknown verdict too. The bounds do not move then, so without the mark Next
        // would give the same position for ever.
        Asked[i] = true;
        if (verdict == TVerdict::Won) {
            // Told before Lo moves, because the range starts from the old bound: with Lo = 4, a
            // win at 7 settles 5 to 7. Since the bounds then close over what was settled, no
            // position is settled twice.
            settled(Lo + 1, i, TVerdict::Won);
            Lo = i;
        } else if (verdict == TVerdict::Lost) {
            // The mirror case: with Hi = 10, a loss at 7 settles 7 to 9, position 10 having been
            // settled when Hi came to it.
            settled(i, Hi - 1, TVerdict::Lost);
            Hi = i;
        }
    }

    bool WasAsked(int i) const { return Asked[i]; }

    // The bounds are filled in whatever the verdict, so an undecided answer still tells how far
    // the search got.
    TLostStep Answer(int searches) const
    {
        TLostStep answer;
        answer.LastWon = Lo;
        answer.FirstLost = Hi;
        answer.Searches = searches;
        // Once decided, Hi alone tells the cases apart: 0 means no position is won, Steps + 1
        // means none is lost, and a value between is the step whose position is the first lost
        // one.
        if (!Decided())
            answer.Verdict = TGameVerdict::Undecided;
        else if (Hi == 0)
            answer.Verdict = TGameVerdict::LostFromDeal;
        else if (Hi == Steps + 1)
            answer.Verdict = TGameVerdict::StillWinnable;
        else {
            answer.Verdict = TGameVerdict::LostAtStep;
            answer.Step = Hi;
        }
        return answer;
    }

    const int Steps;
    int Lo;
    int Hi;

private:
    std::vector<bool> Asked;
};

// Asks verdictOf along the bisection until the answer is known, every open
// position was asked, or verdictOf says stop. settled as for Record.
template <typename Settled>
std::pair<TBisection, bool> Bisect(int steps, const TVerdictOf& verdictOf, int& searches, Settled&& settled)
{
    // Checked before the bisection is built, since its table of asked positions is sized from
    // steps.
    if (steps < 0)
        throw std::invalid_argument("a history has no fewer than no steps");
    TBisection bisection(steps);
    // The condition tests whether a position was given, not its number, so position 0 is asked
    // like the others.
    while (const std::optional<int> i = bisection.Next()) {
        const std::optional<TVerdict> verdict = verdictOf(*i);
        // A stop is neither counted nor recorded; the bounds found so far go back with the flag
        // set.
        if (!verdict)
            return {std::move(bisection), true};
        // Unknown verdicts count as well.
        ++searches;
        bisection.Record(*i, *verdict, settled);
    }
    return {std::move(bisection), false};
}

// Only LostAtStep has a step to name, and its Step lies in 1..Steps, the range MoveOf accepts.
void Name(TLostStep& answer, const THistory& history)
{
    if (answer.Verdict == TGameVerdict::LostAtStep && history.MoveOf)
        answer.Move = history.MoveOf(answer.Step);
}

// Fails here, before a search begins, rather than at the first call of an empty PositionAt. MoveOf
// may be empty.
void CheckHistory(const THistory& history)
{
    if (history.Steps < 0 || !history.PositionAt)
        throw std::invalid_argument("the coach was given a history without its positions");
}

// Indexed by a card's Suit, so the order must follow the suits' numbering: clubs, diamonds,
// hearts, spades.
const char* const SuitWords[SuitCount] = {"クラブ", "ダイヤ", "ハート", "スペード"};

} // namespace

TCoachStep StepMoveOf(const TTableMove& move, const TDeck& deck)
{
    TCoachStep step;
    // The auto button puts down no single card, so Card, To and Sweep keep their defaults and two
    // such steps compare equal.
    if (move.Kind == TTableMove::TKind::AutoButton) {
        step.Kind = TCoachStep::TKind::AutoButton;
        return step;
    }
    if (move.Slot < 0 || move.Slot >= SlotCount)
        throw std::invalid_argument("a step names a card that is no slot of the deck");
    // The slot is turned into a card through the deck given, so that deck must hold the order the
    // move was made in.
    step.Card = deck.Identity(move.Slot);
    step.To = move.To;
    step.Sweep = move.Sweep;
    return step;
}

THistory HistoryOf(std::vector<TPosition> positions, std::vector<TCoachStep> moves)
{
    if (positions.empty())
        throw std::invalid_argument("a history holds its dealt position at least");
    // Three steps need four positions, the dealt one included.
    if (!moves.empty() && moves.size() + 1 != positions.size())
        throw std::invalid_argument("a history names every step or none");
    // The vectors are shared and const: copies of the history's functions all read the same data,
    // which lives as long as the last of them.
    const auto kept = std::make_shared<const std::vector<TPosition>>(std::move(positions));
    THistory history;
    history.Steps = static_cast<int>(kept->size()) - 1;
    history.PositionAt = [kept](int i) { return kept->at(static_cast<std::size_t>(i)); };
    if (!moves.empty()) {
        const auto named = std::make_shared<const std::vector<TCoachStep>>(std::move(moves));
        // Steps count from 1 and the vector from 0, so step 1 reads entry 0. Here and in
        // PositionAt, at() throws for a number out of range.
        history.MoveOf = [named](int step) { return named->at(static_cast<std::size_t>(step) - 1); };
    }
    return history;
}

THistory ReplayedHistory(const std::array<TIdentity, SlotCount>& order, const std::vector<TTableMove>& moves)
{
    TDealtTable dealt(order);
    std::vector<TPosition> positions;
    std::vector<TCoachStep> named;
    positions.reserve(moves.size() + 1);
    named.reserve(moves.size());
    positions.push_back(PositionOf(dealt.Table, dealt.Deck));
    for (const TTableMove& move : moves) {
        // ReplayStep plays the move as it checks it, so the position pushed next is the one after
        // this step. The first refusal abandons the whole history.
        if (!dealt.Table.ReplayStep(move))
            throw std::invalid_argument("a step of the game does not replay on its deal");
        positions.push_back(PositionOf(dealt.Table, dealt.Deck));
        named.push_back(StepMoveOf(move, dealt.Deck));
    }
    return HistoryOf(std::move(positions), std::move(named));
}

THistory HistoryOfTable(const TTable& table, const TDeck& deck)
{
    // One position and no moves: Steps is 0 and MoveOf stays empty.
    if (!table.Playing())
        return HistoryOf({PositionOf(table, deck)});
    std::array<TIdentity, SlotCount> order{};
    for (int s = 0; s < SlotCount; ++s)
        order[static_cast<std::size_t>(s)] = deck.Identity(s);
    std::vector<TTableMove> moves;
    for (int i = 1; i <= table.History().Position(); ++i)
        moves.push_back(table.History().Move(i));
    THistory history = ReplayedHistory(order, moves);
    // A card in the hand is off its pile in the table's records, and in no
    // step yet: the history ends with the table before it was taken up.
    const bool handEmpty = !table.Dragging() && !table.KeyHolding();
    // The last replayed position must equal the live table. This is what catches an order or a
    // list of moves that does not reproduce the game; with a card in the hand the two differ
    // rightly, so the check is passed over.
    if (handEmpty && history.PositionAt(history.Steps) != PositionOf(table, deck))
        throw std::logic_error("the table's history does not replay to the table as it stands");
    return history;
}

TLostStep FindLostStep(int steps, const TVerdictOf& verdictOf)
{
    int searches = 0;
    // A stop needs no flag of its own here: Next gives no position once the answer is known, so a
    // search that was stopped reads Undecided.
    const auto found = Bisect(steps, verdictOf, searches, [](int, int, TVerdict) {});
    return found.first.Answer(searches);
}

TLostStep FindLostStep(const THistory& history, TCoachBudget budget, TGameHistory* said)
{
    CheckHistory(history);
    const TClock::time_point start = TClock::now();
    long nodes = 0;
    // Looks for a kept verdict first, then at the time left, and only then searches. A kept
    // verdict is thus still used when the time is spent, and adds no nodes.
    const TVerdictOf solve = [&](int i) -> std::optional<TVerdict> {
        if (said != nullptr && i <= said->Length())
            if (const std::optional<TVerdict> kept = said->Verdict(i))
                return kept;
        const auto left = budget.Total - std::chrono::duration_cast<std::chrono::microseconds>(TClock::now() - start);
        if (left <= std::chrono::microseconds::zero())
            return std::nullopt;
        TBudget search = budget.Search;
        // With 250 ms in all and 200 ms gone, this search gets 50 ms at most, even if its own
        // budget allows more.
        search.Time = std::min(search.Time, left);
        const TSolution solution = Solve(history.PositionAt(i), search);
        nodes += solution.Nodes;
        // Unknown is not kept: it says only that the budget ran out, and a later call may still
        // decide the position.
        if (said != nullptr && i <= said->Length() && solution.Verdict != TVerdict::Unknown)
            said->SetVerdict(i, solution.Verdict);
        return solution.Verdict;
    };
    TLostStep answer = FindLostStep(history.Steps, solve);
    answer.Nodes = nodes;
    Name(answer, history);
    return answer;
}

TDemonstration Demonstration(const TPosition& position, TBudget budget)
{
    TSolution solution = Solve(position, budget);
    TDemonstration shown;
    shown.Verdict = solution.Verdict;
    // The line is handed on for a win alone, so a caller may take an empty Line with any other
    // verdict as nothing to play.
    if (solution.Verdict == TVerdict::Won)
        shown.Line = std::move(solution.Line);
    return shown;
}

TTableMove TableMoveOf(const TTable& table, TMove move)
{
    // The tableau test comes first, so PileCount is asked about a tableau pile only. Whether the
    // move is legal is not checked here.
    if (!IsTableau(move.From) || table.PileCount(move.From) == 0 || move.To < 1 || move.To > PileTotal)
        throw std::invalid_argument("a move of a line takes the top card of a tableau pile");
    // Cards in a pile count from 1, so the count itself is the place of the top card.
    return {TTableMove::TKind::Card, table.PileCards(move.From, table.PileCount(move.From)), move.To, false};
}

std::string MoveWords(const TPosition& position, TMove move)
{
    if (!IsTableau(move.From) || position.Piles[static_cast<std::size_t>(move.From)].empty() || move.To < 1 ||
        move.To > PileTotal)
        throw std::invalid_argument("a move of a line takes the top card of a tableau pile");
    // The card is read from the top of the pile, so position must be the one before the move;
    // afterwards another card, or none, lies there.
    return StepWords({TCoachStep::TKind::Card, position.Piles[static_cast<std::size_t>(move.From)].back(), move.To});
}

TReview Review(int steps, const TVerdictOf& verdictOf, const std::function<void(const TReviewEntry&)>& onEach)
{
    TReview review;
    // A negative steps is held to 0 only to keep this size sound; Bisect then raises for it.
    review.Verdicts.assign(static_cast<std::size_t>(std::max(steps, 0)) + 1, TVerdict::Unknown);
    int searches = 0;
    int asking = -1; // the position whose verdict is being recorded
    const auto settled = [&](int first, int last, TVerdict verdict) {
        for (int i = first; i <= last; ++i) {
            // One verdict may settle many positions: with 10 steps, a win at position 10 reports 0
            // to 10 as won, and only 10 as searched.
            review.Verdicts[static_cast<std::size_t>(i)] = verdict;
            if (onEach)
                onEach({i, verdict, i == asking});
        }
    };
    // Notes the position before its verdict is known, because settled runs after verdictOf returns
    // and compares against it.
    const TVerdictOf ask = [&](int i) {
        asking = i;
        return verdictOf(i);
    };
    auto [bisection, stopped] = Bisect(steps, ask, searches, settled);
    review.Lost = bisection.Answer(searches);
    review.Cancelled = stopped;
    // When the answer was found, Lo and Hi are neighbours and the loop below does nothing.
    // Positions first answered Unknown but settled later were reported by settled, so they are not
    // told twice.
    if (!stopped)
        // Every position still open was asked, and left open by the solver.
        for (int i = bisection.Lo + 1; i < bisection.Hi && i <= steps; ++i)
            if (onEach)
                onEach({i, TVerdict::Unknown, bisection.WasAsked(i)});
    return review;
}

TReview Review(const THistory& history, TBudget budget, const std::atomic<bool>* stop,
               const std::function<void(const TReviewEntry&)>& onEach)
{
    CheckHistory(history);
    long nodes = 0;
    const TVerdictOf solve = [&](int i) -> std::optional<TVerdict> {
        // Relaxed order is enough, as the flag carries no other data with it. The empty answer
        // ends the bisection and becomes Cancelled.
        if (stop != nullptr && stop->load(std::memory_order_relaxed))
            return std::nullopt;
        const TSolution solution = Solve(history.PositionAt(i), budget);
        nodes += solution.Nodes;
        return solution.Verdict;
    };
    TReview review = Review(history.Steps, solve, onEach);
    review.Lost.Nodes = nodes;
    Name(review.Lost, history);
    return review;
}

std::string CardWords(TIdentity card)
{
    // Checked first, because Suit indexes SuitWords just below.
    if (card.Suit >= SuitCount || card.Rank < Ace || card.Rank > King)
        throw std::invalid_argument("a card that is no card has no name");
    std::string name = std::string(SuitWords[card.Suit]) + "の";
    switch (card.Rank) {
    case Ace:
        return name + "エース";
    case Jack:
        return name + "ジャック";
    case Queen:
        return name + "クイーン";
    case King:
        return name + "キング";
    default:
        return name + std::to_string(card.Rank);
    }
}

std::string PileWords(int pile)
{
    if (IsTableau(pile))
        return std::to_string(pile) + "番目の山";
    // A dial pile is spoken by its hour, not by its pile number.
    if (IsDial(pile))
        return "文字盤の" + std::to_string(HourOf(pile)) + "時";
    throw std::invalid_argument("a pile that is no pile has no name");
}

std::string StepWords(const TCoachStep& move)
{
    // Must come before the card is named, since an auto-button step carries no card or pile of its
    // own.
    if (move.Kind == TCoachStep::TKind::AutoButton)
        return "自動で文字盤へ送った手";
    return CardWords(move.Card) + "を" + PileWords(move.To) + "へ";
}

std::string LostStepSentence(const TLostStep& answer)
{
    switch (answer.Verdict) {
    case TGameVerdict::StillWinnable:
        return "まだ揃えられます。";
    case TGameVerdict::LostFromDeal:
        return "この配り方は、配ったときから揃えられません。";
    case TGameVerdict::LostAtStep:
        // The move is named only when the history could name its steps; otherwise the number
        // stands alone.
        if (answer.Move)
            return std::to_string(answer.Step) + "手目（" + StepWords(*answer.Move) + "）で揃わなくなりました。";
        return std::to_string(answer.Step) + "手目で揃わなくなりました。";
    case TGameVerdict::Undecided:
        break;
    }
    // Undecided leaves the switch and ends here, and so would a value outside the enumeration.
    return "わかりませんでした。";
}

std::string VerdictWords(TVerdict verdict)
{
    switch (verdict) {
    case TVerdict::Won:
        return "揃えられる";
    case TVerdict::Lost:
        return "揃わない";
    case TVerdict::Unknown:
        break;
    }
    return "わからない";
}
