#include "WakeScheduler.h"

#include <QTimer>

#include <algorithm>
#include <utility>

namespace
{
// Holds the table's repaints for as long as it lives.
class THeldRepaints
{
public:
    explicit THeldRepaints(TWakeScheduler::TScatter& scatter) : Scatter(scatter) { Scatter.HoldRepaints(); }
    ~THeldRepaints() { Scatter.ReleaseRepaints(); }
    THeldRepaints(const THeldRepaints&) = delete;
    THeldRepaints& operator=(const THeldRepaints&) = delete;

private:
    TWakeScheduler::TScatter& Scatter;
};
} // namespace

TWakeScheduler::TWakeScheduler(QTimer& timer, TClock clock, TWindow& window, TScatter& scatter, TPaceReport& pace)
    : Timer(timer), Now(std::move(clock)), Window(window), Scatter(scatter), Pace(pace)
{
    Timer.setTimerType(Qt::PreciseTimer);
    Timer.setInterval(static_cast<int>(TTickSource::Tick.count()));
}

void TWakeScheduler::Start()
{
    Ticks.Restart(Now());
    Timer.start();
}

TWakeScheduler::TWork TWakeScheduler::CatchUp()
{
    const auto now = Now();
    const bool playing = Window.Playing();
    TWork work;
    if (!Window.OnScreen()) {
        // Nothing to show: the idle ticks stay due until the window shows again
        // (its expose wakes it), and no idle time passes during a game.
        if (playing)
            Ticks.Restart(now);
        WakeAt(now + UnseenWake, now);
    } else if (playing) {
        // The panel shows whole seconds: the next wake is when the next one begins.
        Ticks.Restart(now);
        WakeAt(NextWholeSecond(GameStart, now), now);
        Window.PlayingTick();
        work.Ticks = 1;
    } else {
        // The next wake: a frame after this one's stamps, or when the first
        // tick falls due if none is yet. The timer is set before the work, so
        // that an error in a tick leaves it running at its pace. The stamps'
        // repaints add up, and Qt paints them at once when the event loop
        // comes round.
        WakeAt(Ticks.Due(now) == 0 ? Ticks.NextDue() : now + FramePeriod(), now);
        work = WorkIdleTicks(now);
    }
    Pace.Wake(playing, work.Ticks, work.Faces);
    return work;
}

void TWakeScheduler::CatchUpIdle()
{
    if (Timer.isActive() && !Window.Playing())
        WorkIdleTicks(Now());
}

TWakeScheduler::TWork TWakeScheduler::WorkIdleTicks(TTime now)
{
    const THeldRepaints once(Scatter);
    TWork work;
    if (const std::int64_t due = Ticks.Due(now); due > LongBacklog) {
        work.Faces = ScatterBacklog(due);
        work.Ticks = due;
    }
    if (Window.Playing() || Ticks.Due(now) == 0)
        return work;
    // The ticks of one wake show together: the cards need hiding once, not
    // before each of them.
    Scatter.ReadyScatter();
    while (Ticks.TakeDue(now)) {
        Scatter.ScatterFace();
        ++work.Ticks;
        ++work.Faces;
    }
    return work;
}

std::int64_t TWakeScheduler::ScatterBacklog(std::int64_t count)
{
    Scatter.ReadyScatter();
    Ticks.Take(count);
    return Scatter.ScatterBehind(count);
}

void TWakeScheduler::GameStarts(std::chrono::seconds spent)
{
    GameStart = Now() - spent;
}

std::chrono::steady_clock::duration TWakeScheduler::GameTime() const
{
    return Now() - GameStart;
}

void TWakeScheduler::IdleStarts()
{
    // The next wake hides the cards and scatters.
    Ticks.Restart(Now());
    WakeSoon();
}

std::chrono::steady_clock::duration TWakeScheduler::FramePeriod() const
{
    const double rate = Window.RefreshRate();
    const double hz = std::min(rate > 1 ? rate : 60.0, MostFramesASecond);
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1 / hz));
}

void TWakeScheduler::WakeAt(TTime then, TTime now)
{
    if (Timer.isActive())
        Timer.start(MillisecondsUntil(then, now));
}

void TWakeScheduler::WakeSoon()
{
    if (Timer.isActive())
        Timer.start(0);
}
