#pragma once
// The window's time, kept in ticks of one millisecond whatever the system's
// timer manages. The window does not wake for every tick: it wakes when
// something visible is due to change, and then takes every tick that fell due
// since the last one, in order. A tick is due once its moment has come; the
// first one, a tick after the count (re)started.
//
// While the window cannot be seen, the ticks are left due. When it shows again
// a long backlog is taken in one go: the draws of every tick are made (the
// generator jumps over them), and only the faces that still show on the table
// are stamped, found from the last tick backwards.

#include <chrono>
#include <cstdint>

class TTickSource
{
public:
    using TClock = std::chrono::steady_clock;
    // The designed tick.
    static constexpr std::chrono::milliseconds Tick{1};

    // Counts afresh from now: the next tick falls due one tick later.
    void Restart(TClock::time_point now) { Last = now; }

    // The ticks due by now and not yet taken.
    std::int64_t Due(TClock::time_point now) const;
    // Takes the next tick if it is due by now. Each tick is taken before it is
    // worked, so that a wake nested in the work (an error box runs the event
    // loop) never works it a second time.
    bool TakeDue(TClock::time_point now);
    // Takes count ticks at once.
    void Take(std::int64_t count) { Last += count * Tick; }
    // When the next tick falls due.
    TClock::time_point NextDue() const { return Last + Tick; }

private:
    TClock::time_point Last{}; // the moment of the last tick taken
};

// While a game runs the panel shows whole seconds since its start: the display
// next changes at the first whole second after now.
TTickSource::TClock::time_point NextWholeSecond(TTickSource::TClock::time_point start,
                                                TTickSource::TClock::time_point now);

// Whole milliseconds from now until then, rounded up (a timer set to them
// never wakes before then); 0 when then has passed.
int MillisecondsUntil(TTickSource::TClock::time_point then, TTickSource::TClock::time_point now);
