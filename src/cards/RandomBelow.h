#pragma once
// The game's one source of chance: a 32-bit linear congruential generator that
// starts from seed 0 and is never reseeded. Every shuffle and every stamp of the
// idle scatter draws from the same instance, in a fixed order, so the sequence of
// deals depends only on what came before it.

#include <cstdint>

class TRandom
{
public:
    // An integer 0 .. n-1 (0 when n is 0): the upper half of seed * n after one
    // step of the generator.
    std::uint32_t RandomBelow(std::uint32_t n);

    std::uint32_t Seed = 0;
};
