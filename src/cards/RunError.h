#pragma once
// The run-time errors of the game. Every index the game keeps (slots, piles,
// positions, ranks, suits) is range-checked; a value out of bounds raises a
// range error, and the window's last-resort handler shows its text in an error
// box. The text ends in a plain full stop, not the Japanese one: that is how
// the error box has always shown the run time's errors.

#include <cstdint>
#include <stdexcept>

class ERunError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// An index outside its declared bounds.
class ERangeError : public ERunError
{
public:
    ERangeError() : ERunError("範囲チェックエラー.") {}
};

// Returns v when lo <= v <= hi, otherwise raises ERangeError.
template <typename T> constexpr T CheckRange(long long v, long long lo, long long hi)
{
    if (v < lo || v > hi)
        throw ERangeError();
    return static_cast<T>(v);
}
