/*
 * Measures how many whole ticks are due since the last one taken, and how long a timer may wait.
 */
#include "TickSource.h"

#include <algorithm>

std::int64_t TTickSource::Due(TClock::time_point now) const
{
    return now <= Last ? 0 : (now - Last) / Tick;
}

bool TTickSource::TakeDue(TClock::time_point now)
{
    if (Due(now) == 0)
        return false;
    // Moves on by one tick, not to now, so the rest of a backlog stays due.
    Last += Tick;
    return true;
}

TTickSource::TClock::time_point NextWholeSecond(TTickSource::TClock::time_point start,
                                                TTickSource::TClock::time_point now)
{
    using std::chrono::seconds;
    if (now < start)
        return start + seconds(1);
    // Exactly 3 s after start this gives 4 s, so the result is later than now.
    return start + std::chrono::floor<seconds>(now - start) + seconds(1);
}

int MillisecondsUntil(TTickSource::TClock::time_point then, TTickSource::TClock::time_point now)
{
    if (then <= now)
        return 0;
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(then - now).count();
    // Capped so that a very long wait still fits an int.
    return static_cast<int>(std::min<std::int64_t>(wait, INT32_MAX));
}
