/*
 * Flattens a table state or a move into bytes and turns a kept move back, while kept state bytes
 * give back only their stacking, and only for a table whose places match.
 */
#include "StateBytes.h"

#include <algorithm>

std::vector<std::uint8_t> BytesOfState(const TState& state)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(state_bytes::Size);
    // Slot order fixes the offsets: slot 3 has its pile at byte 6 and its position at byte 7.
    for (const TPlace& place : state.Places) {
        bytes.push_back(place.Pile);
        bytes.push_back(place.Pos);
    }
    bytes.insert(bytes.end(), state.Stacking.begin(), state.Stacking.end());
    return bytes;
}

std::optional<std::array<std::uint8_t, SlotCount>> KeptStacking(const TState& state, std::span<const std::uint8_t> kept)
{
    // Checked first, because the comparison and the copy below read kept unbounded.
    if (kept.size() != static_cast<std::size_t>(state_bytes::Size))
        return std::nullopt;
    const std::vector<std::uint8_t> now = BytesOfState(state);
    // Only places are compared; the stacking may differ.
    if (!std::equal(now.begin(), now.begin() + state_bytes::RecordBytes, kept.begin()))
        return std::nullopt;
    std::array<std::uint8_t, SlotCount> order{};
    std::copy(kept.begin() + state_bytes::RecordBytes, kept.end(), order.begin());
    return order;
}

TMoveBytes MoveBytes(const TTableMove& move)
{
    if (move.Kind == TTableMove::TKind::AutoButton)
        return {SweepKind, 0, 0, true};
    // Slots 0..51 and piles 1..20 fit a byte.
    return {PutKind, static_cast<std::uint8_t>(move.Slot), static_cast<std::uint8_t>(move.To), move.Sweep};
}

TTableMove MoveOfBytes(const TMoveBytes& kept)
{
    if (kept.Kind == SweepKind)
        return {TTableMove::TKind::AutoButton, 0, 0, true};
    return {TTableMove::TKind::Card, kept.Slot, kept.Pile, kept.Swept};
}
