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
    Last += Tick;
    return true;
}

TTickSource::TClock::time_point NextWholeSecond(TTickSource::TClock::time_point start,
                                                TTickSource::TClock::time_point now)
{
    using std::chrono::seconds;
    if (now < start)
        return start + seconds(1);
    return start + std::chrono::floor<seconds>(now - start) + seconds(1);
}

int MillisecondsUntil(TTickSource::TClock::time_point then, TTickSource::TClock::time_point now)
{
    if (then <= now)
        return 0;
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(then - now).count();
    return static_cast<int>(std::min<std::int64_t>(wait, INT32_MAX));
}

namespace
{
// One step of the generator is s -> Times * s + Plus (mod 2^32); n steps are
// again such a map.
struct TStep {
    std::uint32_t Times = 1;
    std::uint32_t Plus = 0;

    // This step after first.
    TStep After(const TStep& first) const { return {Times * first.Times, Times * first.Plus + Plus}; }
};

// The generator's own step, read from the generator rather than written out
// again: from 0 it goes to Plus, from 1 to Times + Plus.
TStep OneDraw()
{
    TRandom random;
    random.Seed = 0;
    random.RandomBelow(0);
    const std::uint32_t plus = random.Seed;
    random.Seed = 1;
    random.RandomBelow(0);
    return {random.Seed - plus, plus};
}

TStep Power(TStep step, std::uint64_t count)
{
    TStep result;
    for (; count != 0; count >>= 1) {
        if (count & 1)
            result = step.After(result);
        step = step.After(step);
    }
    return result;
}

// The step undone: the multiplier is odd, so it has an inverse mod 2^32
// (Newton's iteration doubles the correct bits each round: 3, 6, 12, 24, 48).
TStep Inverse(const TStep& step)
{
    std::uint32_t inverse = step.Times;
    for (int round = 0; round < 5; ++round)
        inverse *= 2u - step.Times * inverse;
    return {inverse, 0u - inverse * step.Plus};
}
} // namespace

void SkipDraws(TRandom& random, std::uint64_t count)
{
    const TStep jump = Power(OneDraw(), count);
    random.Seed = jump.Times * random.Seed + jump.Plus;
}

void UndoDraws(TRandom& random, std::uint64_t count)
{
    const TStep jump = Power(Inverse(OneDraw()), count);
    random.Seed = jump.Times * random.Seed + jump.Plus;
}
