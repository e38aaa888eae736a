#pragma once
// The game's pace in figures, for measuring it: how many timer ticks are worked
// in a second and at how many wakes, how long one card slide and one auto-play
// sweep take. Reported through the logging category "tovrel.perf", which is off
// unless switched on, e.g.
//   QT_LOGGING_RULES="tovrel.perf.info=true" TovrelP
// Its lines:
//   ticks idle 1000 in 1000.2 ms, 19 wakes, 1000 faces
//       every second the window wakes (idle or playing): the 1 ms ticks worked
//       at the wakes after the first in that time, the wakes, the faces stamped
//       (while a game runs, each wake shows the time once: one tick a wake)
//   slide 201.3 ms                   a card's slide on screen, first step to last
//   slide 0.1 ms, not shown          a slide nobody could see, so not paced
//   sweep 12 slides in 2416.0 ms     an auto-play sweep that moved a card
// While the category is off, each call costs one test of a flag.

#include <QLoggingCategory>

#include <chrono>
#include <cstdint>

Q_DECLARE_LOGGING_CATEGORY(lcPerf)

class TPaceReport
{
public:
    using TClock = std::chrono::steady_clock;

    // A wake of the game's timer, in the mode the game is in: the ticks it
    // worked and the faces it stamped.
    void Wake(bool playing, std::int64_t ticks, std::int64_t faces);

    // A card starts or ends its slide; shown says whether any step of it was on screen.
    void SlideBegins();
    void SlideEnds(bool shown);

    // Auto-play may sweep the tableau after a drop or when it is switched on:
    // the window holds one of these around each. The sweep is timed from its
    // first slide's start to its last slide's end, so a message box that may
    // follow it (a won game) is not counted.
    class TSweepSpan
    {
    public:
        explicit TSweepSpan(TPaceReport& report) : Report(report) { Report.SweepBegins(); }
        ~TSweepSpan() { Report.SweepEnds(); }
        TSweepSpan(const TSweepSpan&) = delete;
        TSweepSpan& operator=(const TSweepSpan&) = delete;

    private:
        TPaceReport& Report;
    };

private:
    void SweepBegins();
    void SweepEnds();
    bool On() const { return lcPerf().isInfoEnabled(); }

    TClock::time_point SpanStart{};
    bool Spanning = false;
    bool SpanPlaying = false;
    std::int64_t Ticks = 0;
    std::int64_t Faces = 0;
    int Wakes = 0;

    TClock::time_point SlideStart{};
    TClock::time_point SweepStart{}; // the start of the sweep's first slide
    TClock::time_point SweepEnd{};   // the end of its last
    int SweepSlides = 0;
    int SweepDepth = 0;
};
