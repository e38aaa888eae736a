#pragma once
// The game's pace in figures, for measuring it: how many timer ticks come in a
// second, how long one card slide and one auto-play sweep take. Reported through
// the logging category "tovrel.perf", which is off unless switched on, e.g.
//   QT_LOGGING_RULES="tovrel.perf.info=true" TovrelP
// Its lines:
//   ticks idle 987 in 1000.2 ms      every second the timer runs (idle or playing)
//   slide 201.3 ms                   a card's slide, first step to last
//   sweep 12 slides in 2416.0 ms     an auto-play sweep that moved a card
// While the category is off, each call costs one test of a flag.

#include <QLoggingCategory>

#include <chrono>

Q_DECLARE_LOGGING_CATEGORY(lcPerf)

class TPaceReport
{
public:
    using TClock = std::chrono::steady_clock;

    // One tick of the game's timer, in the mode the game is in.
    void Tick(bool playing);

    // A card starts or ends its slide.
    void SlideBegins();
    void SlideEnds();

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

    TClock::time_point TickSpanStart{};
    int Ticks = 0;
    bool TicksPlaying = false;

    TClock::time_point SlideStart{};
    TClock::time_point SweepStart{}; // the start of the sweep's first slide
    TClock::time_point SweepEnd{};   // the end of its last
    int SweepSlides = 0;
    int SweepDepth = 0;
};
