// Deals worth playing: today's deal and the winnable deals, against answers
// worked out apart from the game's code. The first number of each date and the
// candidates drawn from each seed come from scripts/todays-deal.py, which
// follows the README's rules with Python's own calendar (date.toordinal); its
// generator gives the published first answers of SplitMix64 from state 0. Which
// of those numbers are passed over is the solver's word (tested on its own in
// game_solver_test), asked here again for every number a row passes over.
#include "Deals.h"
#include "Deck.h"
#include "RunError.h"
#include "Solver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <set>
#include <vector>

using namespace deals;

namespace
{

TVerdict VerdictOf(std::int64_t number)
{
    return Solve(DealtPosition(NumberedOrder(number)), {.Time = std::chrono::hours(1), .Nodes = JudgeNodes}).Verdict;
}

struct TDateCase {
    int Year, Month, Day;
    std::int64_t DayNumber; // from the script
    std::int64_t First;     // from the script
    TTodaysDeal Deal;       // the first number on that the solver wins
};

const TDateCase DateCases[] = {
    {2000, 1, 1, 0, 1063198246, {1063198246, 0}},
    {1999, 12, 31, -1, 1696075538, {1696075538, 0}},
    {2000, 2, 28, 58, 728192900, {728192900, 0}},
    {2000, 2, 29, 59, 1576419157, {1576419157, 0}}, // 2000 divides by 400: a leap year
    {2000, 3, 1, 60, 128932178, {128932178, 0}},
    {2024, 2, 29, 8825, 906844777, {906844777, 0}},
    {2024, 12, 31, 9131, 302351988, {302351988, 0}},
    {2025, 1, 1, 9132, 1328618976, {1328618976, 0}},
    {2026, 12, 15, 9845, 189334331, {189334331, 0}},
    {2027, 12, 24, 10219, 1595698844, {1595698845, 1}}, // its first number is lost
    {2028, 1, 21, 10247, 1309432692, {1309432694, 2}},  // and here the next one too
    {2100, 2, 28, 36583, 2020475757, {2020475757, 0}},  // 2100 is no leap year:
    {2100, 3, 1, 36584, 1619546308, {1619546308, 0}},   // March follows the 28th
    {1, 1, 1, -730119, 728047502, {728047502, 0}},
    {9999, 12, 31, 2921939, 1180879374, {1180879374, 0}},
};

TEST(TodaysDeal, EachDateGivesTheFirstNumberOfItsDayThatTheSolverWins)
{
    for (const TDateCase& c : DateCases) {
        SCOPED_TRACE(testing::Message() << c.Year << '-' << c.Month << '-' << c.Day);
        EXPECT_EQ(DayNumber(c.Year, c.Month, c.Day), c.DayNumber);
        EXPECT_EQ(FirstNumberOfDay(c.Year, c.Month, c.Day), c.First);
        EXPECT_EQ(TodaysDeal(c.Year, c.Month, c.Day), c.Deal);
        // The pinned answer is the solver's: what it passes over is not won,
        // what it lands on is.
        for (std::int64_t n = c.First; n != c.Deal.Number; n = NextDealNumber(n))
            EXPECT_NE(VerdictOf(n), TVerdict::Won) << "deal " << n;
        EXPECT_EQ(VerdictOf(c.Deal.Number), TVerdict::Won);
    }
}

TEST(TodaysDeal, DatesThatDoNotExistAreRangeErrors)
{
    struct TDate {
        int Year, Month, Day;
    };
    const TDate bad[] = {{2023, 2, 29}, {2100, 2, 29}, {2024, 2, 30}, {2024, 4, 31}, {2024, 1, 32}, {2024, 1, 0},
                         {2024, 0, 1},  {2024, 13, 1}, {2024, -1, 1}, {0, 1, 1},     {10000, 1, 1}, {-2024, 1, 1}};
    for (const TDate& d : bad) {
        SCOPED_TRACE(testing::Message() << d.Year << '-' << d.Month << '-' << d.Day);
        EXPECT_THROW(DayNumber(d.Year, d.Month, d.Day), ERangeError);
        EXPECT_THROW(TodaysDeal(d.Year, d.Month, d.Day), ERangeError);
    }
}

TEST(TodaysDeal, PastTheLastNumberTheSearchGoesOnFromTheFirst)
{
    EXPECT_EQ(NextDealNumber(FirstDealNumber), 2);
    EXPECT_EQ(NextDealNumber(LastDealNumber - 1), LastDealNumber);
    EXPECT_EQ(NextDealNumber(LastDealNumber), FirstDealNumber);

    // No real deal near the end lies in a lost run that reaches past it, so a
    // judge of the test's own stands in for the solver here.
    const std::set<std::int64_t> lost = {LastDealNumber - 1, LastDealNumber, 1};
    std::vector<std::int64_t> asked;
    const TTodaysDeal deal = FirstWinnableFrom(LastDealNumber - 1, [&](std::int64_t n) {
        asked.push_back(n);
        return !lost.contains(n);
    });
    EXPECT_EQ(deal, (TTodaysDeal{2, 3}));
    EXPECT_EQ(asked, (std::vector<std::int64_t>{LastDealNumber - 1, LastDealNumber, 1, 2}));

    for (const std::int64_t outside : {std::int64_t{0}, std::int64_t{-1}, LastDealNumber + 1}) {
        EXPECT_THROW(NextDealNumber(outside), ERangeError);
        EXPECT_THROW(FirstWinnableFrom(outside, [](std::int64_t) { return true; }), ERangeError);
    }
}

TEST(WinnableDeal, TheGeneratorGivesThePublishedAnswersFromStateZero)
{
    std::uint64_t state = 0;
    EXPECT_EQ(Draw(state), 0xE220A8397B1DCDAFu);
    EXPECT_EQ(state, 0x9E3779B97F4A7C15u);
    EXPECT_EQ(Draw(state), 0x6E789E6AA1B965F4u);
    EXPECT_EQ(Draw(state), 0x06C45D188009454Fu);
    EXPECT_EQ(DealNumberOf(0), FirstDealNumber);
    EXPECT_EQ(DealNumberOf(LastDealNumber - 1), LastDealNumber);
    EXPECT_EQ(DealNumberOf(LastDealNumber), FirstDealNumber);
    EXPECT_EQ(DealNumberOf(UINT64_MAX), 4); // 2^64 - 1 leaves 3 over a multiple of 2147483647
}

struct TSeedCase {
    std::uint64_t Seed;
    std::vector<std::int64_t> Deals;      // the deals chosen, one call each
    std::vector<std::int64_t> PassedOver; // candidates drawn among them that the solver did not win
    std::uint64_t StateAfter;             // after as many draws as candidates
};

const TSeedCase SeedCases[] = {
    {17, {804020038, 2102586520, 720303100, 2129677608, 243160367}, {27096474}, 0xB54CDA58FBBEE88Fu},
    {UINT64_MAX, {1696075538, 792097693, 584217220}, {}, 0xDAA66D2C7DDF743Eu}, // the state wraps at once
};

TEST(WinnableDeal, ASeedGivesTheKnownDealsAndSkipsWhatTheSolverDoesNotWin)
{
    for (const TSeedCase& c : SeedCases) {
        SCOPED_TRACE(testing::Message() << "seed " << c.Seed);
        std::uint64_t state = c.Seed;
        std::vector<std::int64_t> chosen;
        for (std::size_t i = 0; i < c.Deals.size(); ++i)
            chosen.push_back(WinnableDeal(state));
        EXPECT_EQ(chosen, c.Deals);
        for (const std::int64_t n : chosen)
            EXPECT_EQ(VerdictOf(n), TVerdict::Won) << "deal " << n;
        EXPECT_EQ(state, c.StateAfter);
        for (const std::int64_t n : c.PassedOver)
            EXPECT_NE(VerdictOf(n), TVerdict::Won) << "deal " << n;
    }
}

TEST(WinnableDeal, EveryChosenDealIsWonByTheSolver)
{
    // A session's worth of deals from a seed the clock could give: each one a
    // deal the solver wins, and not the same deal over again.
    std::uint64_t state = WinnableDealSeed(std::chrono::system_clock::time_point(std::chrono::seconds(1798000000)));
    std::set<std::int64_t> seen;
    for (int i = 0; i < 300; ++i) {
        const std::int64_t number = WinnableDeal(state);
        ASSERT_GE(number, FirstDealNumber);
        ASSERT_LE(number, LastDealNumber);
        EXPECT_EQ(VerdictOf(number), TVerdict::Won) << "deal " << number;
        seen.insert(number);
    }
    EXPECT_EQ(seen.size(), 300u);
}

} // namespace
