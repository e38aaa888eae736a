#include "PaceReport.h"

Q_LOGGING_CATEGORY(lcPerf, "tovrel.perf", QtWarningMsg)

namespace
{
double Milliseconds(std::chrono::steady_clock::duration span)
{
    return std::chrono::duration<double, std::milli>(span).count();
}
} // namespace

void TPaceReport::Tick(bool playing)
{
    if (!On())
        return;
    const auto now = TClock::now();
    // A span starts afresh when the game starts or ends, so that each report
    // counts ticks of one mode only.
    if (Ticks == 0 || playing != TicksPlaying) {
        TickSpanStart = now;
        TicksPlaying = playing;
        Ticks = 1;
        return;
    }
    ++Ticks;
    const auto span = now - TickSpanStart;
    if (span >= std::chrono::seconds(1)) {
        // The span's ticks after the first, in the time from the first to the last.
        qCInfo(lcPerf, "ticks %s %d in %.1f ms", playing ? "playing" : "idle", Ticks - 1, Milliseconds(span));
        TickSpanStart = now;
        Ticks = 1;
    }
}

void TPaceReport::SlideBegins()
{
    if (On())
        SlideStart = TClock::now();
}

void TPaceReport::SlideEnds()
{
    if (!On())
        return;
    const auto now = TClock::now();
    qCInfo(lcPerf, "slide %.1f ms", Milliseconds(now - SlideStart));
    if (SweepSlides++ == 0)
        SweepStart = SlideStart;
    SweepEnd = now;
}

void TPaceReport::SweepBegins()
{
    if (SweepDepth++ == 0)
        SweepSlides = 0;
}

void TPaceReport::SweepEnds()
{
    if (--SweepDepth > 0)
        return;
    if (SweepSlides > 0 && On())
        qCInfo(lcPerf, "sweep %d slides in %.1f ms", SweepSlides, Milliseconds(SweepEnd - SweepStart));
    SweepSlides = 0;
}
