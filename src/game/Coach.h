#pragma once
// The coach: where a game was lost, the way on from a position, and a review
// of every position of a game. Display-free and plain C++, built on the solver
// behind the hint; it keeps no state between calls, so any of it may run on a
// thread of its own.
//
// The rule it stands on: along one line of play, a position that cannot be won
// never becomes winnable again. A step (one move with its sweep, or the auto
// button's sweep) is a sequence of legal moves, so a winning line from the
// position after it, played after the step, wins from the position before it:
// winnable after means winnable before. That holds for any moves, reversible
// or not. So the true verdicts of a history run "winnable" up to some position
// and "lost" from the next on, and the step that lost the game is found by a
// binary search. The solver's "won" (it has a line) and "lost" (it searched
// everything) are both proofs; its "unknown" is neither, and is never turned
// into an answer: a position left open is skipped, another one probed, and
// the answer is only given when a winnable position and a lost one stand side
// by side (or the deal itself is lost, or the last position is still won).

#include "Deck.h"
#include "Solver.h"
#include "Table.h"

class TGameHistory;

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// What made a step, as the coach names it: the card the player put down and
// the pile it went to (its sweep, if auto-play was on, following), or the auto
// button's sweep.
struct TCoachStep {
    enum class TKind : std::uint8_t { Card, AutoButton };
    TKind Kind = TKind::Card;
    TIdentity Card{};   // Card: the card put down
    int To = 0;         // Card: the pile it went on, 1..20
    bool Sweep = false; // Card: auto-play's sweep followed it
    friend bool operator==(const TCoachStep&, const TCoachStep&) = default;
};

// The step as the table keeps it, in the cards of the deck the table plays
// (its slots as they lie after the deal: dealing moves the twelve starting
// cards into slots of their own, so the order before the deal will not do).
TCoachStep StepMoveOf(const TTableMove& move, const TDeck& deck);

// A game's history as the coach reads it, lazily: position 0 as dealt,
// position i after step i, up to position Steps. PositionAt is asked for
// positions 0..Steps, each perhaps more than once; MoveOf, when there is one,
// names steps 1..Steps (without it the coach gives the step's number alone).
// Both must be safe to call from the thread the coach runs on; the histories
// made below hold only values that nothing changes.
struct THistory {
    int Steps = 0;
    std::function<TPosition(int position)> PositionAt;
    std::function<TCoachStep(int step)> MoveOf;
};

// A history of positions already made (moves may be empty, or one per step).
THistory HistoryOf(std::vector<TPosition> positions, std::vector<TCoachStep> moves = {});
// A game played again from its deck's order and its steps, through the
// table's own rules (TTable::ReplayStep) on a table of its own: what the
// record keeps of a game. Raises std::invalid_argument for a step the table
// refuses.
THistory ReplayedHistory(const std::array<TIdentity, SlotCount>& order, const std::vector<TTableMove>& moves);
// The running game on a table, its steps done (1..History().Position(); the
// steps undone past it are left out), played again on a table of its own, so
// that the table itself is not touched and the result may go to another
// thread. With a card in the hand the history ends with the table as it was
// before the card was taken up. Outside a game the table keeps no history:
// Steps is 0, and position 0 is the table as it lies. Raises std::logic_error
// if the replay does not come out as the table stands.
THistory HistoryOfTable(const TTable& table, const TDeck& deck);

// --- where the game was lost -------------------------------------------------

enum class TGameVerdict {
    StillWinnable, // the last position can be won: nothing was lost
    LostFromDeal,  // position 0 cannot be won
    LostAtStep,    // position Step - 1 can be won, position Step cannot
    Undecided,     // the budget left the answer open
};

struct TLostStep {
    TGameVerdict Verdict = TGameVerdict::Undecided;
    // LostAtStep: the step N (1..Steps) that lost the game. "Back to before
    // it" is position N - 1, which can be won.
    int Step = 0;
    // LostAtStep, when the history names its steps: what made step N.
    std::optional<TCoachStep> Move;
    // What was shown: the last position known winnable (-1: none) and the
    // first known lost (Steps + 1: none). The answer is decided exactly when
    // they are neighbours; when it is not, the step lies in (LastWon,
    // FirstLost].
    int LastWon = -1;
    int FirstLost = 0;
    int Searches = 0; // solver calls made
    long Nodes = 0;   // positions they expanded, all together
};

// How far one answer may go: each search within Search (the hint's budget by
// default), and all of them together within Total, so that the answer comes
// in time for a window waiting on it; a search begun late gets what is left.
struct TCoachBudget {
    TBudget Search{};
    std::chrono::microseconds Total = std::chrono::milliseconds(250);
};

// The first lost step of the history, with 1 + ceil(log2(Steps + 1))
// searches at most while the solver decides every position it is asked (more
// only round the positions it leaves open).
// With said, the history the positions are the first of (from the deal), the
// verdicts it keeps are taken as they are, and each one the solver decides is
// kept there.
TLostStep FindLostStep(const THistory& history, TCoachBudget budget = {}, TGameHistory* said = nullptr);

// The search itself, over verdicts given by position: verdictOf(i) answers
// position i's verdict, or nullopt to stop (time up, cancelled), and is asked
// each position once at most. For the tests, and for verdicts found elsewhere.
using TVerdictOf = std::function<std::optional<TVerdict>(int position)>;
TLostStep FindLostStep(int steps, const TVerdictOf& verdictOf);

// --- the way on from a position ----------------------------------------------

// The solver's line from the position, to be played a move at a time: the
// moves that complete the dial when the verdict is Won; none when it is Lost
// (the window says 「この局面からはもう揃いません。」) or Unknown (there is no
// line to show, and none is guessed). The line counts on no sweep between its
// moves: a sweep could send a card to the dial that the line still needs on
// the tableau, so it is played with auto-play off, or as steps with no sweep
// (TableMoveOf).
struct TDemonstration {
    TVerdict Verdict = TVerdict::Unknown;
    std::vector<TMove> Line;
};
TDemonstration Demonstration(const TPosition& position, TBudget budget = {});

// A move of a line as the table's step, for TTable::ReplayStep: the top card
// of pile move.From put on move.To, no sweep. Raises std::invalid_argument when
// pile move.From is not a tableau pile with a card.
TTableMove TableMoveOf(const TTable& table, TMove move);
// A move of a line in words, at the position it is played from: 「ハートの7を
// 3番目の山へ」. Raises std::invalid_argument when pile move.From is not a
// tableau pile with a card.
std::string MoveWords(const TPosition& position, TMove move);

// --- a review of a whole game ------------------------------------------------

struct TReviewEntry {
    int Position = 0;
    TVerdict Verdict = TVerdict::Unknown;
    // The solver's own verdict of this position; otherwise it follows from
    // one searched (a position before a winnable one can be won, a position
    // after a lost one cannot).
    bool Searched = false;
};

struct TReview {
    // One per position, 0..Steps: Unknown where it could not be decided, and
    // where a cancelled review did not come.
    std::vector<TVerdict> Verdicts;
    // The step that lost a winnable game, as FindLostStep answers it.
    TLostStep Lost;
    bool Cancelled = false;
};

// The verdict of every position of the history. Each search keeps the budget
// given (the hint's by default); there is no limit on them together, so every
// position the searches leave open is searched itself. onEach hears of every
// position once, with its final verdict, as soon as it is known (in no fixed
// order), on the thread the review runs on. stop, when given, is read before
// each search: once it is set the review ends after the search under way (at
// most one search's budget later), with Cancelled, and tells nothing more.
// No state is shared with anything else, so the review may run on a worker
// thread while the window goes on.
TReview Review(const THistory& history, TBudget budget = {}, const std::atomic<bool>* stop = nullptr,
               const std::function<void(const TReviewEntry&)>& onEach = {});

// The same review over verdicts given by position (see FindLostStep above).
TReview Review(int steps, const TVerdictOf& verdictOf, const std::function<void(const TReviewEntry&)>& onEach = {});

// --- the words -----------------------------------------------------------------
// The Japanese the window says, as UTF-8, in the screen reader's words.

// 「ハートの7」, 「スペードのエース」: the words of the window's CardName.
std::string CardWords(TIdentity card);
// 「3番目の山」 (piles 1..8), 「文字盤の5時」 (piles 9..20).
std::string PileWords(int pile);
// 「ハートの7を3番目の山へ」; the auto button's sweep: 「自動で文字盤へ送った手」.
std::string StepWords(const TCoachStep& move);
// The coach's answer in one sentence:
//   StillWinnable 「まだ揃えられます。」
//   LostFromDeal  「この配り方は、配ったときから揃えられません。」
//   LostAtStep    「N手目（ハートの7を3番目の山へ）で揃わなくなりました。」
//                 (「N手目で揃わなくなりました。」 when the step is not named)
//   Undecided     「わかりませんでした。」
std::string LostStepSentence(const TLostStep& answer);
// A position's verdict in a review: 「揃えられる」, 「揃わない」, 「わからない」.
std::string VerdictWords(TVerdict verdict);
