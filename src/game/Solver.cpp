// The solver: a depth-first search over positions, with a table of the
// positions already seen and a few cuts, each shown below to lose no win.
//
// What the search relies on, from the rules:
// - A card goes onto a dial card only onto its predecessor (its own suit, one
//   rank lower), and every card is in the deck once, so the card on top of an
//   hour can be followed by one card only: its successor.
// - An empty hour takes any card, as an empty pile does. No hour is empty in a
//   dealt game (each starts with its card, which never moves); only a position
//   laid out by hand has one.
// - Dial cards never move, and the game is won when every hour shows its own
//   rank on top. So only the dial's top cards matter. While no hour is empty,
//   every card on the dial lies on its predecessor's hour, and a position is
//   decided by the tableau piles alone, which pile is which aside. Once a card
//   may have gone to an empty hour instead, which hour it went to is known
//   only from the dial: then the position is the tableau piles and the top of
//   every hour.
// - A tableau pile holds PileCapacity cards at most, as on the table (no dealt
//   game comes near it; only a pile built by hand could).
//
// The cuts:
// 1. Never onto an hour that shows its rank already. To show its rank again,
//    the hour would need the card of its suit and rank on top once more: the
//    one that is there now, which the new card would cover for good, since
//    dial cards never move.
//    (In a dealt game the card that would follow is always one of the twelve
//    fixed starting cards, so this only cuts in positions built by hand.)
// 2. A safe move to the dial is played at once, and nothing else is tried
//    there. Card c may go to hour D, D does not show its rank, and no card that
//    could ever be put on c (one rank lower) is left on the tableau. Take any
//    winning line from the position and play it without c: a move onto c is
//    never made in it, since nothing is left that fits on c; c sits on top of
//    its pile until it moves, so it covers nothing another move needs; its
//    absence leaves every other pile's top, every empty pile and every other
//    hour as they were, and a pile no higher; and only c can go onto D, which
//    must change for the hour to show its rank, so the line moves c to the
//    dial at some point.
//    Skipping c's own moves, the line plays from the position with c already
//    on the dial and ends in the same won position, one move shorter at least.
//    (An empty hour changes none of this: D holds a card, so c is the one card
//    that can go there, and a card that went to an empty hour in the line
//    still can.)
// 3. A card alone on its pile does not go to an empty pile: the piles would be
//    the same. And of several empty piles only the first is tried: they are
//    alike.
// 4. The card just moved from one tableau pile to another does not move again
//    at once. Wherever it goes next, to a pile or to the dial, it could have
//    gone there straight from where it lay before (nothing else has changed),
//    or it goes back there and the position is the one before; and that
//    straight move is tried there, since a move between tableau piles is only
//    tried where no safe move is played (cut 2) and its card did not just move.
//
// With cuts 2 and 4 what is tried in a position depends on the way the search
// came to it, and yet a position once seen is never searched again. This stays
// sound. Say the search ended without a win, though some positions it saw can
// be won; take one of them, P, that is the fewest moves from a win. P was
// searched: either its safe move was played, which reaches a position that
// wins in fewer moves (cut 2); or the first move of P's shortest win was tried,
// or one reaching the same piles (cut 3); or that move is one of the card just
// moved, and the position it reaches is the one before P or one reached
// straight from there (cut 4). Each of these positions was seen and is fewer
// moves from a win than P, which contradicts the choice of P. So a search that
// ends without a win has seen no position that can be won, the first included.
#include "Solver.h"

#include "DealtTable.h"
#include "Table.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <stdexcept>
#include <string>

using namespace rules;

namespace
{

constexpr int CardCount = SlotCount;
constexpr std::uint8_t NoCard = 0xFF;
constexpr int NoHour = -1;
// How many positions are expanded between two looks at the clock.
constexpr long ClockInterval = 128;

// Cards are numbered 0..51 by suit and rank, for the search's tables.
int CardOf(TIdentity id)
{
    return IdentityCode(id);
}

// The rules' predicates, asked once for every pair of cards: which card goes
// onto c when c tops an hour, and which when c tops a tableau pile.
struct TRuleTables {
    std::array<TIdentity, CardCount> Ids{};
    std::array<std::uint8_t, CardCount> Successor{}; // the card that goes onto c on the dial
    std::array<std::uint64_t, CardCount> FitOn{};    // the cards that go onto c on the tableau

    TRuleTables()
    {
        for (int c = 0; c < CardCount; ++c)
            Ids[c] = IdentityOfCode(c);
        constexpr int AnHour = DialPile(1);
        constexpr int ATableauPile = 1;
        for (int c = 0; c < CardCount; ++c)
            for (int x = 0; x < CardCount; ++x) {
                if (FitsOn(AnHour, Ids[x], Ids[c]))
                    Successor[c] = static_cast<std::uint8_t>(x);
                if (FitsOn(ATableauPile, Ids[x], Ids[c]))
                    FitOn[c] |= std::uint64_t{1} << x;
            }
    }
};

const TRuleTables& Rules()
{
    static const TRuleTables tables;
    return tables;
}

// A move inside the search: tableau piles 0..7, then hours 0..11 as 8..19.
struct TStep {
    std::uint8_t From = 0;
    std::uint8_t To = 0;
    std::int16_t Score = 0;
    std::uint8_t Under = NoCard; // to an hour: the card it covers there, if any
};

TMove MoveOf(TStep step)
{
    return {step.From + 1, step.To + 1};
}

// Positions seen, by their exact key (a few 64-bit words), in an open-addressed
// table of indices into one array of keys.
class TSeen
{
public:
    explicit TSeen(int words) : Words(words) { Slots.assign(1 << 12, 0); }

    // Adds the key; false when it was there already.
    bool Insert(const std::uint64_t* key)
    {
        if ((Count + 1) * 2 > Slots.size())
            Grow();
        const std::uint64_t h = HashOf(key);
        for (std::size_t i = h & (Slots.size() - 1);; i = (i + 1) & (Slots.size() - 1)) {
            const std::uint32_t at = Slots[i];
            if (at == 0) {
                Slots[i] = static_cast<std::uint32_t>(++Count);
                Keys.insert(Keys.end(), key, key + Words);
                return true;
            }
            if (std::equal(key, key + Words, Keys.begin() + static_cast<std::ptrdiff_t>((at - 1) * Words)))
                return false;
        }
    }

private:
    std::uint64_t HashOf(const std::uint64_t* key) const
    {
        std::uint64_t h = 0;
        for (int w = 0; w < Words; ++w) {
            h = (h ^ key[w]) * 0x9E3779B97F4A7C15u;
            h ^= h >> 29;
        }
        return h ^ (h >> 32);
    }
    void Grow()
    {
        std::vector<std::uint32_t> old(Slots.size() * 2, 0);
        old.swap(Slots);
        for (std::size_t n = 1; n <= Count; ++n) {
            std::size_t i = HashOf(&Keys[(n - 1) * Words]) & (Slots.size() - 1);
            while (Slots[i] != 0)
                i = (i + 1) & (Slots.size() - 1);
            Slots[i] = static_cast<std::uint32_t>(n);
        }
    }

    int Words;
    std::size_t Count = 0;
    std::vector<std::uint32_t> Slots;
    std::vector<std::uint64_t> Keys;
};

enum class TEnd { Won, Exhausted, OutOfBudget };

class TSearch
{
public:
    TSearch(const TPosition& position, TBudget budget);

    TEnd Run();
    long Nodes() const { return Expanded; }
    std::vector<TMove> Line() const;
    // The move at the root the search stands on, or the root's first choice.
    std::optional<TMove> BestFirstMove();

private:
    struct TFrame {
        int Begin = 0;
        int End = 0;
        int Next = 0;
    };

    int Top(int p) const { return Pile[p][Height[p] - 1]; }
    // The card the rules let leave tableau pile p, or NoCard.
    int Movable(int p) const
    {
        const std::optional<int> k = MovablePosition(p + 1, Height[p]);
        return k ? Pile[p][*k - 1] : NoCard;
    }
    std::optional<TIdentity> TopCard(int p) const
    {
        return Height[p] == 0 ? std::nullopt : std::optional<TIdentity>(R.Ids[Top(p)]);
    }
    TStep ToHour(int p, int hour, int score) const
    {
        return {static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(TableauPiles + hour),
                static_cast<std::int16_t>(score), DialTop[hour]};
    }
    bool Shows(int hour) const { return DialTop[hour] != NoCard && ShowsItsHour(hour + 1, R.Ids[DialTop[hour]]); }
    // The hour card c may go to now, or NoHour.
    int HourFor(int c) const { return WaitsAt[c] != NoHour && !Shows(WaitsAt[c]) ? WaitsAt[c] : NoHour; }

    void Generate(std::uint8_t justMoved);
    void Apply(TStep step);
    void Undo(TStep step);
    void SetField(int f, int value);
    void SetBeneath(int c, int value) { SetField(Field[c], value); }
    void SetHourTop(int hour);
    bool OutOfBudget();

    const TRuleTables& R = Rules();
    TBudget Budget;
    std::chrono::steady_clock::time_point Deadline;
    long Expanded = 0;

    // The position.
    std::array<std::array<std::uint8_t, PileCapacity>, TableauPiles> Pile{};
    std::array<int, TableauPiles> Height{};
    std::array<std::uint8_t, Hours> DialTop{};
    // For a card on the tableau: the hour whose top card it follows, or
    // NoHour. A card on the dial keeps what it had when it went there, which
    // holds again when it comes back: everything else is then as it was.
    std::array<std::int8_t, CardCount> WaitsAt{};
    std::uint32_t EmptyHours = 0; // bit h: hour h holds no card
    std::uint64_t OnTableau = 0;
    int HoursShown = 0;

    // The key: for each card that starts on the tableau, six bits telling what
    // lies under it (0 it is on the dial, 1 the table, 2 + the card below).
    // Which pile is which does not show in it. When an hour starts empty, six
    // bits more for the top of each hour (0 none, 1 + the card).
    std::array<int, CardCount> Field{};
    int HourField = -1; // the field of hour 0, when the key holds the dial
    std::array<std::uint64_t, (CardCount + Hours + 9) / 10> Key{};
    int KeyWords = 1;
    TSeen Seen{1};

    std::vector<TStep> Steps;
    std::vector<TFrame> Frames;
};

TSearch::TSearch(const TPosition& position, TBudget budget)
    : Budget(budget), Deadline(std::chrono::steady_clock::now() + budget.Time)
{
    std::array<bool, CardCount> present{};
    auto take = [&](TIdentity id) {
        if (id.Suit >= SuitCount || id.Rank < Ace || id.Rank > King)
            throw std::invalid_argument("the solver was given a card that is no card");
        const int c = CardOf(id);
        if (present[c])
            throw std::invalid_argument("the solver was given a card twice");
        present[c] = true;
        return c;
    };

    WaitsAt.fill(NoHour);
    Field.fill(-1);
    int fields = 0;
    for (int p = 0; p < TableauPiles; ++p) {
        const auto& cards = position.Piles[p + 1];
        if (cards.size() > static_cast<std::size_t>(PileCapacity))
            throw std::invalid_argument("the solver was given a tableau pile higher than the table holds");
        for (TIdentity id : cards) {
            const int c = take(id);
            Pile[p][Height[p]++] = static_cast<std::uint8_t>(c);
            OnTableau |= std::uint64_t{1} << c;
            Field[c] = fields++;
        }
    }
    for (int hour = 0; hour < Hours; ++hour) {
        DialTop[hour] = NoCard;
        for (TIdentity id : position.Piles[DialPile(hour + 1)])
            DialTop[hour] = static_cast<std::uint8_t>(take(id));
        if (DialTop[hour] != NoCard) {
            WaitsAt[R.Successor[DialTop[hour]]] = static_cast<std::int8_t>(hour);
            HoursShown += Shows(hour);
        } else {
            EmptyHours |= 1u << hour;
        }
    }
    if (EmptyHours != 0) {
        HourField = fields;
        fields += Hours;
    }

    // Ten six-bit fields to a word.
    KeyWords = std::max(1, (fields + 9) / 10);
    Seen = TSeen(KeyWords);
    for (int p = 0; p < TableauPiles; ++p)
        for (int k = 0; k < Height[p]; ++k)
            SetBeneath(Pile[p][k], k == 0 ? 1 : 2 + Pile[p][k - 1]);
    for (int hour = 0; hour < Hours; ++hour)
        SetHourTop(hour);
}

void TSearch::SetHourTop(int hour)
{
    if (HourField >= 0)
        SetField(HourField + hour, DialTop[hour] == NoCard ? 0 : 1 + DialTop[hour]);
}

void TSearch::SetField(int f, int value)
{
    std::uint64_t& word = Key[f / 10];
    const int shift = 6 * (f % 10);
    word = (word & ~(std::uint64_t{63} << shift)) | (static_cast<std::uint64_t>(value) << shift);
}

// Fills the next frame with the moves worth trying here, best first.
void TSearch::Generate(std::uint8_t justMoved)
{
    TFrame frame;
    frame.Begin = frame.Next = static_cast<int>(Steps.size());

    // A safe move to the dial, alone (cut 2). It is never one of the card just
    // moved (cut 4): that card was as safe before its move, and would have gone
    // to the dial from there instead.
    for (int p = 0; p < TableauPiles; ++p) {
        const int c = Movable(p);
        if (c == NoCard)
            continue;
        const int hour = HourFor(c);
        if (hour != NoHour && (OnTableau & R.FitOn[c]) == 0) {
            Steps.push_back(ToHour(p, hour, 0));
            frame.End = static_cast<int>(Steps.size());
            Frames.push_back(frame);
            return;
        }
    }

    int firstEmpty = -1;
    for (int q = 0; q < TableauPiles && firstEmpty < 0; ++q)
        if (Height[q] == 0)
            firstEmpty = q;

    for (int p = 0; p < TableauPiles; ++p) {
        const int c = Movable(p);
        if (c == NoCard || c == justMoved) // cut 4
            continue;
        const int hour = HourFor(c);
        if (hour != NoHour)
            Steps.push_back(ToHour(p, hour, 1000));
        // What the move uncovers: an empty pile, a card that can go to the
        // dial, or just another card.
        std::int16_t score = 100;
        if (Height[p] == 1)
            score = 300;
        else if (HourFor(Pile[p][Height[p] - 2]) != NoHour)
            score = 500;
        // An empty hour takes any card; best the one that shows its rank there.
        for (std::uint32_t hours = EmptyHours; hours != 0; hours &= hours - 1) {
            const int h = std::countr_zero(hours);
            if (FitsOn(DialPile(h + 1), R.Ids[c], std::nullopt))
                Steps.push_back(ToHour(p, h, ShowsItsHour(h + 1, R.Ids[c]) ? 900 : score - 90));
        }
        for (int q = 0; q < TableauPiles; ++q) {
            if (q == p || Height[q] == PileCapacity || !FitsOn(q + 1, R.Ids[c], TopCard(q)))
                continue;
            if (Height[q] > 0)
                Steps.push_back({static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(q), score});
            else if (q == firstEmpty && Height[p] > 1) // cut 3
                Steps.push_back({static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(q),
                                 static_cast<std::int16_t>(score - 50)});
        }
    }
    frame.End = static_cast<int>(Steps.size());
    // Best first; a handful of moves, so sorted by insertion, in place.
    for (int i = frame.Begin + 1; i < frame.End; ++i) {
        const TStep step = Steps[i];
        int j = i;
        for (; j > frame.Begin && Steps[j - 1].Score < step.Score; --j)
            Steps[j] = Steps[j - 1];
        Steps[j] = step;
    }
    Frames.push_back(frame);
}

void TSearch::Apply(TStep step)
{
    const int c = Pile[step.From][--Height[step.From]];
    if (step.To < TableauPiles) {
        const int q = step.To;
        SetBeneath(c, Height[q] == 0 ? 1 : 2 + Top(q));
        Pile[q][Height[q]++] = static_cast<std::uint8_t>(c);
    } else {
        const int hour = step.To - TableauPiles;
        HoursShown -= Shows(hour);
        DialTop[hour] = static_cast<std::uint8_t>(c);
        HoursShown += Shows(hour);
        EmptyHours &= ~(1u << hour);
        WaitsAt[R.Successor[c]] = static_cast<std::int8_t>(hour);
        OnTableau &= ~(std::uint64_t{1} << c);
        SetBeneath(c, 0);
        SetHourTop(hour);
    }
}

void TSearch::Undo(TStep step)
{
    const int p = step.From;
    int c;
    if (step.To < TableauPiles) {
        c = Pile[step.To][--Height[step.To]];
    } else {
        const int hour = step.To - TableauPiles;
        c = DialTop[hour];
        HoursShown -= Shows(hour);
        DialTop[hour] = step.Under;
        HoursShown += Shows(hour);
        if (step.Under == NoCard)
            EmptyHours |= 1u << hour;
        WaitsAt[R.Successor[c]] = NoHour;
        OnTableau |= std::uint64_t{1} << c;
        SetHourTop(hour);
    }
    SetBeneath(c, Height[p] == 0 ? 1 : 2 + Top(p));
    Pile[p][Height[p]++] = static_cast<std::uint8_t>(c);
}

bool TSearch::OutOfBudget()
{
    if (Expanded >= Budget.Nodes)
        return true;
    return Expanded % ClockInterval == 0 && std::chrono::steady_clock::now() >= Deadline;
}

TEnd TSearch::Run()
{
    if (HoursShown == Hours)
        return TEnd::Won;
    if (OutOfBudget())
        return TEnd::OutOfBudget;
    Seen.Insert(Key.data());
    ++Expanded;
    Generate(NoCard);

    while (!Frames.empty()) {
        TFrame& frame = Frames.back();
        if (frame.Next == frame.End) {
            Steps.resize(frame.Begin);
            Frames.pop_back();
            if (!Frames.empty())
                Undo(Steps[Frames.back().Next - 1]);
            continue;
        }
        const TStep step = Steps[frame.Next++];
        Apply(step);
        if (HoursShown == Hours)
            return TEnd::Won;
        if (!Seen.Insert(Key.data())) {
            Undo(step);
            continue;
        }
        if (OutOfBudget())
            return TEnd::OutOfBudget;
        ++Expanded;
        Generate(step.To < TableauPiles ? Pile[step.To][Height[step.To] - 1] : NoCard);
    }
    return TEnd::Exhausted;
}

std::vector<TMove> TSearch::Line() const
{
    std::vector<TMove> line;
    for (const TFrame& frame : Frames)
        line.push_back(MoveOf(Steps[frame.Next - 1]));
    return line;
}

std::optional<TMove> TSearch::BestFirstMove()
{
    if (Frames.empty()) {
        // The search stopped before it looked at the root's moves.
        Generate(NoCard);
        const TFrame root = Frames.back();
        Frames.pop_back();
        if (root.Begin == root.End)
            return std::nullopt;
        return MoveOf(Steps[root.Begin]);
    }
    const TFrame& root = Frames.front();
    if (root.Next > root.Begin)
        return MoveOf(Steps[root.Next - 1]);
    if (root.Begin < root.End)
        return MoveOf(Steps[root.Begin]);
    return std::nullopt;
}

} // namespace

TPosition PositionOf(const TTable& table, const TDeck& deck)
{
    TPosition position;
    for (int p = 1; p <= PileTotal; ++p) {
        int count = table.PileCount(p);
        // Taking a card into the hand only lowers its pile's count; the card
        // is still recorded just above the top.
        if (table.Dragging() && table.CardPlace(table.DraggedCard()).Pile == p)
            ++count;
        for (int k = 1; k <= count; ++k)
            position.Piles[p].push_back(deck.Identity(table.PileCards(p, k)));
    }
    return position;
}

TPosition DealtPosition(const std::array<TIdentity, SlotCount>& order)
{
    const TDealtTable dealt(order);
    return PositionOf(dealt.Table, dealt.Deck);
}

TSolution Solve(const TPosition& position, TBudget budget)
{
    TSearch search(position, budget);
    TSolution solution;
    switch (search.Run()) {
    case TEnd::Won:
        solution.Verdict = TVerdict::Won;
        solution.Line = search.Line();
        break;
    case TEnd::Exhausted:
        solution.Verdict = TVerdict::Lost;
        break;
    case TEnd::OutOfBudget:
        solution.Verdict = TVerdict::Unknown;
        break;
    }
    solution.Nodes = search.Nodes();
    return solution;
}

THint Hint(const TPosition& position, TBudget budget)
{
    TSearch search(position, budget);
    switch (search.Run()) {
    case TEnd::Won: {
        const std::vector<TMove> line = search.Line();
        if (line.empty())
            return {TVerdict::Won, std::nullopt};
        return {TVerdict::Won, line.front()};
    }
    case TEnd::Exhausted:
        return {TVerdict::Lost, std::nullopt};
    case TEnd::OutOfBudget:
        break;
    }
    return {TVerdict::Unknown, search.BestFirstMove()};
}
