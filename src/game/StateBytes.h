#pragma once
// The table as the record keeps it, made and read here, beside the table's
// state: the state after a step is bytes (where each card lies, two bytes a
// card, then which card lies over which, from the back), and a move is its
// kind, the slot, the pile and whether auto-play swept after it. The record
// keeps these as they are handed to it and never reads them itself.

#include "Table.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace state_bytes
{
// Where each card lies (pile, position): the bytes before the stacking.
constexpr int RecordBytes = 2 * SlotCount;
constexpr int Size = RecordBytes + SlotCount;
} // namespace state_bytes

// The bytes the record keeps of state.
std::vector<std::uint8_t> BytesOfState(const TState& state);
// Which card lies over which, as kept bytes say, when they are whole and keep
// the very cards of state where they lie; nothing otherwise.
std::optional<std::array<std::uint8_t, SlotCount>> KeptStacking(const TState& state,
                                                                std::span<const std::uint8_t> kept);

// A move as the record keeps it. Kind: 0 a card put on a pile, 1 the sweep of
// the auto button (whose slot and pile are 0, and which always sweeps).
struct TMoveBytes {
    std::uint8_t Kind = 0;
    std::uint8_t Slot = 0;
    std::uint8_t Pile = 0;
    bool Swept = false;
    friend bool operator==(const TMoveBytes&, const TMoveBytes&) = default;
};
constexpr std::uint8_t PutKind = 0;
constexpr std::uint8_t SweepKind = 1;

TMoveBytes MoveBytes(const TTableMove& move);
TTableMove MoveOfBytes(const TMoveBytes& kept);
