#include "RandomBelow.h"

std::uint32_t TRandom::RandomBelow(std::uint32_t n)
{
    Seed = Seed * 134775813u + 1u; // wraps mod 2^32 by unsigned arithmetic
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(Seed) * n) >> 32);
}
