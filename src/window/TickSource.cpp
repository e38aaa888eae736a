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
// This jump after first.
TDrawJump After(const TDrawJump& jump, const TDrawJump& first)
{
    TDrawJump both;
    both.Times = jump.Times * first.Times;
    both.Plus = jump.Times * first.Plus + jump.Plus;
    return both;
}

// The generator's own step, read from the generator rather than written out
// again: from 0 it goes to Plus, from 1 to Times + Plus.
TDrawJump OneDraw()
{
    TRandom random;
    random.Seed = 0;
    random.RandomBelow(0);
    TDrawJump step;
    step.Plus = random.Seed;
    random.Seed = 1;
    random.RandomBelow(0);
    step.Times = random.Seed - step.Plus;
    return step;
}

TDrawJump Power(TDrawJump step, std::uint64_t count)
{
    TDrawJump result;
    for (; count != 0; count >>= 1) {
        if (count & 1)
            result = After(step, result);
        step = After(step, step);
    }
    return result;
}
} // namespace

TDrawJump TDrawJump::Over(std::uint64_t count)
{
    return Power(OneDraw(), count);
}

TDrawJump TDrawJump::Back(std::uint64_t count)
{
    // The step undone: the multiplier is odd, so it has an inverse mod 2^32
    // (Newton's iteration doubles the correct bits each round: 3, 6, 12, 24, 48).
    const TDrawJump step = OneDraw();
    TDrawJump back;
    back.Times = step.Times;
    for (int round = 0; round < 5; ++round)
        back.Times *= 2u - step.Times * back.Times;
    back.Plus = 0u - back.Times * step.Plus;
    return Power(back, count);
}
