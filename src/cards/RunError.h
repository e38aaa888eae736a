#pragma once
// The run-time errors of the game. Every index the game keeps (slots, piles,
// positions, ranks, suits) is range-checked; a value out of bounds raises one of
// these, and the window's last-resort handler shows its text in an error box.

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
    ERangeError() : ERunError("範囲チェックエラー。") {}
};

// An arithmetic result that does not fit its type.
class EIntOverflow : public ERunError
{
public:
    EIntOverflow() : ERunError("整数のオーバーフロー。") {}
};

// Returns v when lo <= v <= hi, otherwise raises ERangeError.
template <typename T> constexpr T CheckRange(long long v, long long lo, long long hi)
{
    if (v < lo || v > hi)
        throw ERangeError();
    return static_cast<T>(v);
}
