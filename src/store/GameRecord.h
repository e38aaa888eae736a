#pragma once
// What the record keeps of one game, as plain values. The store knows nothing
// of the table: a deck order is 52 identity codes, a move names a slot and a
// pile, and the table's state after a step is bytes the window wrote and reads
// back. Everything read from the file is checked with IsWhole before it is
// used, so a damaged record is skipped instead of being dealt into a table.

#include "Deck.h"

#include <QByteArray>
#include <QDateTime>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace record
{
constexpr int Slots = SlotCount; // the deck's slots, and the identity codes 0 .. 51
constexpr int Piles = 20;        // 1 .. 8 the tableau, 9 .. 20 the dial
// The most a record holds of one game, far beyond any game played and far
// below where counting on with an int could overflow: the seconds on the
// panel (some thirty years) and the steps made, those taken back included;
// the steps kept; and the bytes of a table's state (a few hundred are used).
constexpr int MostCount = 1'000'000'000;
constexpr int MostSteps = 100'000;
constexpr int MostStateBytes = 1024;
} // namespace record

// The identity code (suit * 13 + rank - 1) of each slot, before the deal.
using TDeckOrder = std::array<std::uint8_t, record::Slots>;

// How a game's deal came: 「ゲーム開始」 deals the deck again as it lies, 「新しいゲーム」
// shuffles it, a deal chosen by its number, and today's deal (the numbered deal
// the local date picks, which carries its number too).
enum class TDealt : int { Start = 0, New = 1, Number = 2, Today = 3 };
constexpr int LastDealt = static_cast<int>(TDealt::Today);

// Demonstrated: the dial was completed by the solver's demonstration 「お手本」,
// which counts as the game not won.
enum class TResult : int { NotEnded = 0, Won = 1, GivenUp = 2, Demonstrated = 3 };

// One step of a game's history, the same step that undo takes back: a card put
// on a pile, or the sweep of the auto button (whose slot and pile are 0).
// Swept says that auto-play moved more cards after it.
struct TStepMove {
    enum class TKind : std::uint8_t { Put = 0, Sweep = 1 };
    TKind Kind = TKind::Put;
    std::uint8_t Slot = 0;
    std::uint8_t Pile = 0;
    bool Swept = false;
    friend bool operator==(const TStepMove&, const TStepMove&) = default;
};

struct TStepRecord {
    int N = 0; // 1 for the game's first step
    TStepMove Move;
    QByteArray State; // the table after the step, as the window wrote it
    friend bool operator==(const TStepRecord&, const TStepRecord&) = default;
};

struct TGameRecord {
    qint64 Id = 0; // this record's own number for the game
    // The game's identity wherever its record travels: a UUID, the same on
    // every machine the game is imported into (see IsUid).
    QString Uid;
    TDeckOrder Deck{};
    TDealt Dealt = TDealt::Start;
    // The deal's number: always there for a deal chosen by its number and
    // for today's deal, kept when a numbered deal is dealt again with
    // 「ゲーム開始」, never there for a shuffle.
    std::optional<qint64> DealNumber;
    QDateTime StartedAt; // UTC
    int Seconds = 0;     // the time on the panel
    bool AutoPlay = false;
    // Steps 1 .. Position are done; the steps after it were taken back and
    // wait for redo.
    int Position = 0;
    TResult Result = TResult::NotEnded;
    QDateTime EndedAt; // invalid while the game is not ended
    bool Offered = true;
    bool UndoUsed = false;
    bool HintUsed = false;
    int Moves = 0; // every step made, those taken back included
    bool Unplayable = false;
    // The table as dealt, once a card put back before the first step changed
    // it; empty until then.
    QByteArray DealtState;
    std::vector<TStepRecord> Steps;
    friend bool operator==(const TGameRecord&, const TGameRecord&) = default;
};

// A game's identity as the record writes it: a UUID in its 36-character
// form, lower case, without braces.
bool IsUid(const QString& uid);
// 52 distinct identity codes.
bool IsDeckOrder(const TDeckOrder& deck);
// A deck order dealt as the record says it was: a deal's number (in
// FirstDealNumber .. LastDealNumber) that is there for a deal chosen by
// number, may be there for a deal dealt again (a numbered deal keeps its
// number), and is never there for a shuffle; today's deal has one, as a deal
// chosen by number has.
bool IsDeal(const TDeckOrder& deck, TDealt dealt, const std::optional<qint64>& number);
// A card from a slot onto a pile, or a sweep with slot and pile 0.
bool IsMove(const TStepMove& move);
// Every value of the game's own row in range: its identity, the deal as
// IsDeal says, a start, an end just when it ended, the counts within the most a record
// holds. Its steps are not looked at.
bool IsWholeRow(const TGameRecord& game);
// The row whole, and the steps numbered 1, 2, 3 ... without a gap, each a
// move IsMove takes with a state, no more of them than were made, and the
// position among them.
bool IsWhole(const TGameRecord& game);
