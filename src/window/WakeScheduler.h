#pragma once
// When the window wakes, and what each wake works. The window's time runs in
// ticks of one millisecond: while a game runs, a tick shows the time spent on
// it; while none runs, every tick scatters a face over the table. The window
// does not wake for every tick, only when something visible changes (the
// displayed second of a game, a display frame of the scatter), and then works
// every tick due since the last wake, in order (TTickSource). While it cannot
// be seen it works none; they are worked when it shows again.
//
// The window owns the scheduler, gives it the timer to set and the clock to
// read, and calls it at each wake of that timer. The scheduler calls back
// only for the work: the window's tick during a game, the table's scatter
// while none runs.

#include "PaceReport.h"
#include "TickSource.h"

#include <chrono>
#include <cstdint>
#include <functional>

class QTimer;

// While faces are scattered the window wakes once a display frame, and at most
// this often. Each repaint costs a round trip to the X server and a few
// switches between the program's threads, more than the faces themselves, so
// the scatter repaints no more often than the eye needs: the faces land at
// random places, with nothing moving for the eye to follow, and this many
// repaints a second still look like a stream of faces.
constexpr double MostFramesASecond = 12;
// A window that cannot be seen works no ticks and is woken again when it shows;
// the timer still looks in this rarely, in case it was shown without a word.
constexpr std::chrono::seconds UnseenWake{60};
// Idle time longer than this, found at one wake (the window was minimised, say),
// is worked from its last tick backwards: only the faces that still show are
// stamped, the draws of all of them are made.
constexpr std::int64_t LongBacklog = 10000;

class TWakeScheduler
{
public:
    using TTime = std::chrono::steady_clock::time_point;
    // Where the time comes from: a clock that never jumps (the game's time must
    // not follow changes of the wall clock).
    using TClock = std::function<TTime()>;

    // What the wakes ask of the window, and its tick during a game.
    class TWindow
    {
    public:
        virtual ~TWindow() = default;
        // The window can be seen: shown, not minimised, exposed.
        virtual bool OnScreen() const = 0;
        // How many pictures a second the window's screen shows; 0 when it does not say.
        virtual double RefreshRate() const = 0;
        // A game runs: from its deal until its end message is closed.
        virtual bool Playing() const = 0;
        // A wake during a game: shows the time spent on it.
        virtual void PlayingTick() = 0;
    };

    // The idle ticks' work on the table.
    class TScatter
    {
    public:
        virtual ~TScatter() = default;
        // Before a wake's idle ticks: the deck made, the cards hidden, the table
        // no larger than the window.
        virtual void ReadyScatter() = 0;
        // One idle tick: its draws, and the face they choose stamped.
        virtual void ScatterFace() = 0;
        // count idle ticks in a row at once: the draws of every one of them
        // made, and stamped, from the last backwards, only the faces that no
        // later one covers. Returns how many were stamped.
        virtual std::int64_t ScatterBehind(std::int64_t count) = 0;
        // The stamps made between these two are repainted together at the
        // second (held and released in pairs, which may nest).
        virtual void HoldRepaints() = 0;
        virtual void ReleaseRepaints() = 0;
    };

    // What a wake worked: its ticks, and the faces it stamped.
    struct TWork {
        std::int64_t Ticks = 0;
        std::int64_t Faces = 0;
    };

    // Sets the timer to the designed tick; it runs once Start() is called.
    TWakeScheduler(QTimer& timer, TClock clock, TWindow& window, TScatter& scatter, TPaceReport& pace);

    // Idle time counts from now, and the timer runs: its first wake comes a
    // tick later.
    void Start();

    // A wake of the timer: works every tick due by now in order, each with its
    // draws and its stamp (a long backlog of idle time cut as LongBacklog says;
    // none while the window cannot be seen), and sets the timer for the next
    // wake. Returns what it worked.
    TWork CatchUp();
    // The idle ticks due by now, while the timer runs and no game does: a press
    // that deals comes after them, as it would with a wake every tick (a
    // shuffle draws after their draws).
    void CatchUpIdle();

    // A game starts now: its time counts from here, or goes on from spent (a
    // game taken up again).
    void GameStarts(std::chrono::seconds spent = {});
    // The time spent on the game so far.
    std::chrono::steady_clock::duration GameTime() const;
    // A message closed (a game's end message, say): idle time counts from now,
    // and the next wake comes at once.
    void IdleStarts();

    // Sets a running timer to wake as soon as the event loop comes round.
    void WakeSoon();

private:
    // Works the idle ticks due by now.
    TWork WorkIdleTicks(TTime now);
    // Works count idle ticks at once, from the last backwards; returns the
    // faces stamped.
    std::int64_t ScatterBacklog(std::int64_t count);
    std::chrono::steady_clock::duration FramePeriod() const;
    // Sets a running timer to wake at then.
    void WakeAt(TTime then, TTime now);

    QTimer& Timer;
    TClock Now;
    TWindow& Window;
    TScatter& Scatter;
    TPaceReport& Pace;
    // The ticks of idle time: counted from the window's start or from the end
    // of the last game.
    TTickSource Ticks;
    TTime GameStart{};
};
