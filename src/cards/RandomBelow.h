#pragma once
// The game's one source of chance: a 32-bit linear congruential generator that
// starts from seed 0 and is never reseeded. Every shuffle and every stamp of the
// idle scatter draws from the same instance, in a fixed order, so the sequence of
// deals depends only on what came before it.

#include <cstdint>

class TRandom
{
public:
    // One step of the generator: seed -> Multiplier * seed + Increment, mod 2^32.
    static constexpr std::uint32_t Multiplier = 134775813u;
    static constexpr std::uint32_t Increment = 1u;

    // An integer 0 .. n-1 (0 when n is 0): the upper half of seed * n after one
    // step of the generator.
    std::uint32_t RandomBelow(std::uint32_t n);

    std::uint32_t Seed = 0;
};

// Many draws of the generator as one step, forwards or back: what count calls
// of RandomBelow do to it (the draws themselves do not depend on the bound
// asked for), or undo. Made in a few dozen multiplications however many.
class TDrawJump
{
public:
    static TDrawJump Over(std::uint64_t count);
    static TDrawJump Back(std::uint64_t count);
    void Apply(TRandom& random) const { random.Seed = Times * random.Seed + Plus; }

    // A step of the generator is seed -> Times * seed + Plus (mod 2^32), and
    // so are many steps.
    std::uint32_t Times = 1;
    std::uint32_t Plus = 0;
};

// The generator moved over count draws at once.
inline void SkipDraws(TRandom& random, std::uint64_t count)
{
    TDrawJump::Over(count).Apply(random);
}
// The generator moved back by count draws: the state it had count draws ago.
inline void UndoDraws(TRandom& random, std::uint64_t count)
{
    TDrawJump::Back(count).Apply(random);
}
