#include "RandomBelow.h"

std::uint32_t TRandom::RandomBelow(std::uint32_t n)
{
    Seed = Seed * Multiplier + Increment; // wraps mod 2^32 by unsigned arithmetic
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(Seed) * n) >> 32);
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

constexpr TDrawJump OneDraw()
{
    TDrawJump step;
    step.Times = TRandom::Multiplier;
    step.Plus = TRandom::Increment;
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
