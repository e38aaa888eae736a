#pragma once
// Deals worth playing: the deal of the day, the same for every player on the
// same date, and new games from deals the solver has shown can be won. Both
// pick numbered deals, so a player can write the number down and share it, and
// both draw from a generator of their own: the game's one generator is never
// touched, and the deals and scattered faces that follow are what they would
// have been. Plain C++, no display.
//
// Only a deal the solver wins within JudgeNodes positions counts: a budget of
// positions, not of time, so that every machine, however fast or busy, gives
// the same answer. A deal shown lost is passed over, and so is one the solver
// cannot decide within the budget (none of the numbered deals tried so far
// comes near it).

#include <chrono>
#include <cstdint>
#include <functional>

namespace deals
{

// Positions the solver may expand to judge a deal. The hardest of deals 1 to
// 2 000 000 and of the last 2 000 001 takes 110 201; a deal takes a few dozen.
constexpr long JudgeNodes = 1000000;

// Whether the solver finds a winning line for numbered deal number within
// JudgeNodes positions (a range error for a number that is no deal's).
bool ShownWinnable(std::int64_t number);

// The number after number: one more, and the first after the last.
std::int64_t NextDealNumber(std::int64_t number);

// One draw of the deals' generator: the state steps by a fixed odd constant
// (mod 2^64), and the answer is the state mixed (the README writes it out).
std::uint64_t Draw(std::uint64_t& state);

// An answer of Draw as a deal's number: answer mod 2147483647, plus 1.
std::int64_t DealNumberOf(std::uint64_t answer);

// The days from 1 January 2000 (day 0) to a date of the Gregorian calendar,
// negative before it. Years 1 to 9999; a range error for a date that does not
// exist (30 February, month 13) or lies outside them.
std::int64_t DayNumber(int year, int month, int day);

struct TTodaysDeal {
    std::int64_t Number = 0; // the deal to play
    int Skipped = 0;         // numbers passed over before it
    friend bool operator==(const TTodaysDeal&, const TTodaysDeal&) = default;
};

// The day's first number: one draw from the state that is the date's
// DayNumber (a negative day as its two's complement), as a deal's number.
std::int64_t FirstNumberOfDay(int year, int month, int day);

// From first on, number after number, the first that winnable accepts, and how
// many it passed over. TodaysDeal asks ShownWinnable; the tests put a judge of
// their own here.
TTodaysDeal FirstWinnableFrom(std::int64_t first, const std::function<bool(std::int64_t)>& winnable);

// Today's deal for a date on the player's local calendar: the first deal from
// the day's first number on that the solver wins.
TTodaysDeal TodaysDeal(int year, int month, int day);

// A deal the solver wins, chosen by drawing numbers from state until one is
// won; state is left after the last draw, ready for the next deal. The same
// state gives the same deals on every machine.
std::int64_t WinnableDeal(std::uint64_t& state);

// A starting state for WinnableDeal, from the moment a session starts: its
// nanoseconds since 1970, so that two starts do not offer the same deals.
std::uint64_t WinnableDealSeed(std::chrono::system_clock::time_point start);

} // namespace deals
