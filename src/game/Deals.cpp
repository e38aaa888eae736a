#include "Deals.h"

#include "Deck.h"
#include "RunError.h"
#include "Solver.h"

namespace deals
{

bool ShownWinnable(std::int64_t number)
{
    // The time allowed is far beyond what JudgeNodes positions take on any
    // machine (a fraction of a second), so the positions always end the search
    // first and the verdict is the same everywhere.
    const TBudget budget{.Time = std::chrono::hours(1), .Nodes = JudgeNodes};
    return Solve(DealtPosition(NumberedOrder(number)), budget).Verdict == TVerdict::Won;
}

std::int64_t NextDealNumber(std::int64_t number)
{
    return CheckRange<std::int64_t>(number, FirstDealNumber, LastDealNumber) == LastDealNumber ? FirstDealNumber
                                                                                               : number + 1;
}

std::uint64_t Draw(std::uint64_t& state)
{
    // A step of an odd constant visits every state once in 2^64 draws; the mix
    // spreads neighbouring states (neighbouring days) all over the answers.
    state += 0x9E3779B97F4A7C15u;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

std::int64_t DealNumberOf(std::uint64_t answer)
{
    return static_cast<std::int64_t>(answer % static_cast<std::uint64_t>(LastDealNumber)) + FirstDealNumber;
}

std::int64_t DayNumber(int year, int month, int day)
{
    using namespace std::chrono;
    const year_month_day date{std::chrono::year(CheckRange<int>(year, 1, 9999)),
                              std::chrono::month(CheckRange<unsigned>(month, 1, 12)),
                              std::chrono::day(CheckRange<unsigned>(day, 1, 31))};
    if (!date.ok())
        throw ERangeError();
    constexpr sys_days DayZero = 2000y / January / 1;
    return (sys_days(date) - DayZero).count();
}

std::int64_t FirstNumberOfDay(int year, int month, int day)
{
    std::uint64_t state = static_cast<std::uint64_t>(DayNumber(year, month, day));
    return DealNumberOf(Draw(state));
}

TTodaysDeal FirstWinnableFrom(std::int64_t first, const std::function<bool(std::int64_t)>& winnable)
{
    TTodaysDeal deal{CheckRange<std::int64_t>(first, FirstDealNumber, LastDealNumber), 0};
    while (!winnable(deal.Number)) {
        deal.Number = NextDealNumber(deal.Number);
        ++deal.Skipped;
    }
    return deal;
}

TTodaysDeal TodaysDeal(int year, int month, int day)
{
    return FirstWinnableFrom(FirstNumberOfDay(year, month, day), ShownWinnable);
}

std::int64_t WinnableDeal(std::uint64_t& state)
{
    for (;;) {
        const std::int64_t number = DealNumberOf(Draw(state));
        if (ShownWinnable(number))
            return number;
    }
}

std::uint64_t WinnableDealSeed(std::chrono::system_clock::time_point start)
{
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count());
}

} // namespace deals
