/*
 * Times timer wakes, card slides and auto-play sweeps on a steady clock and logs the figures to
 * lcPerf. Wakes add up into spans, while each slide is logged as it ends and also extends the
 * sweep around it. A sweep is logged once its outermost holder lets go.
 */
#include "PaceReport.h"

Q_LOGGING_CATEGORY(lcPerf, "tovrel.perf", QtWarningMsg)

namespace
{
double Milliseconds(std::chrono::steady_clock::duration span)
{
    return std::chrono::duration<double, std::milli>(span).count();
}
} // namespace

void TPaceReport::Wake(bool playing, std::int64_t ticks, std::int64_t faces)
{
    if (!On())
        return;
    const auto now = TClock::now();
    // A span starts afresh when the game starts or ends, so that each report
    // counts ticks of one mode only. The wake that starts it counts for the
    // time before.
    if (!Spanning || playing != SpanPlaying) {
        SpanStart = now;
        SpanPlaying = playing;
        Spanning = true;
        Ticks = Faces = Wakes = 0;
        return;
    }
    Ticks += ticks;
    Faces += faces;
    ++Wakes;
    const auto span = now - SpanStart;
    // Tested only at a wake, so a span can run past a second; hence the measured length in the
    // line.
    if (span >= std::chrono::seconds(1)) {
        qCInfo(lcPerf, "ticks %s %lld in %.1f ms, %d wakes, %lld faces", playing ? "playing" : "idle",
               static_cast<long long>(Ticks), Milliseconds(span), Wakes, static_cast<long long>(Faces));
        SpanStart = now;
        Ticks = Faces = Wakes = 0;
    }
}

void TPaceReport::SlideBegins()
{
    if (On())
        SlideStart = TClock::now();
}

void TPaceReport::SlideEnds(bool shown)
{
    if (!On())
        return;
    const auto now = TClock::now();
    if (shown)
        qCInfo(lcPerf, "slide %.1f ms", Milliseconds(now - SlideStart));
    else
        qCInfo(lcPerf, "slide %.1f ms, not shown", Milliseconds(now - SlideStart));
    // Slides outside a sweep count here too; the next outermost SweepBegins zeroes them.
    if (SweepSlides++ == 0)
        SweepStart = SlideStart;
    SweepEnd = now;
}

void TPaceReport::SweepBegins()
{
    // Depth is kept even while the category is off, so begins and ends stay paired. A nested begin
    // (depth 1 to 2) leaves the count alone.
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
