// The window's time: ticks of 1 ms worked at wakes that come only when
// something visible changes. Idle time makes three draws and a face a tick
// however the wakes fall; a long backlog is cut to the faces that still show;
// nothing is painted while the window cannot be seen; a game's panel changes at
// each whole second; a slide nobody sees is not paced. Offscreen, with an
// injected clock, on the game's own application object (WindowTestMain.cpp).
#include "TableImage.h"
#include "TickSource.h"
#include "TovrelU.h"
#include "window_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;
using namespace window_test;

// --- the tick source and the generator's jumps (no window) -------------------------

TEST(TickSource, TicksFallDueEachWholeMillisecondAndAreTakenOnce)
{
    const SteadyClock::time_point origin{1000h};
    struct TCase {
        SteadyClock::duration At;
        std::int64_t Due;
    };
    const TCase cases[] = {
        {-5ms, 0}, {0ms, 0}, {999us, 0}, {1ms, 1}, {1999us, 1}, {2ms, 2}, {1h, 3'600'000},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE((std::chrono::duration<double, std::milli>(c.At).count()));
        TTickSource ticks;
        ticks.Restart(origin);
        EXPECT_EQ(ticks.Due(origin + c.At), c.Due);
        std::int64_t taken = 0;
        while (taken <= c.Due && ticks.TakeDue(origin + c.At))
            ++taken;
        EXPECT_EQ(taken, std::min<std::int64_t>(c.Due, c.Due + 1));
        EXPECT_EQ(ticks.Due(origin + c.At), 0);
        EXPECT_EQ(ticks.NextDue(), origin + (c.Due + 1) * 1ms);
    }
    TTickSource ticks;
    ticks.Restart(origin);
    ticks.Take(40);
    EXPECT_EQ(ticks.Due(origin + 45ms), 5);
}

TEST(TickSource, GamesSecondsAndWaitsRoundUpToTheMomentThingsChange)
{
    const SteadyClock::time_point start{1000h};
    struct TCase {
        SteadyClock::duration Elapsed;
        SteadyClock::duration NextSecond;
        int Wait; // ms, from now to that second
    };
    const TCase cases[] = {
        {0ms, 1s, 1000}, {1us, 1s, 1000},         {999ms, 1s, 1},      {999'999us, 1s, 1},
        {1s, 2s, 1000},  {59min + 59s, 1h, 1000}, {1h, 1h + 1s, 1000}, {1h + 400us, 1h + 1s, 1000},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE((std::chrono::duration<double, std::milli>(c.Elapsed).count()));
        const SteadyClock::time_point now = start + c.Elapsed;
        EXPECT_EQ(NextWholeSecond(start, now), start + c.NextSecond);
        EXPECT_EQ(MillisecondsUntil(NextWholeSecond(start, now), now), c.Wait);
    }
    EXPECT_EQ(MillisecondsUntil(start, start + 1ms), 0) << "a moment gone: at once";
}

// --- the window -------------------------------------------------------------------

// The generator after count draws from seed 0, drawn one by one.
std::uint32_t SeedAfter(std::int64_t draws)
{
    TRandom random;
    for (std::int64_t i = 0; i < draws; ++i)
        random.RandomBelow(1);
    return random.Seed;
}

// A window of the designed size that was never shown, its timer stopped: what
// the designed ticks, one after the other, leave on the table.
QImage PictureAfterTicks(std::int64_t ticks)
{
    TFormClock replica;
    replica.TimerSakusei->stop();
    for (std::int64_t tick = 0; tick < ticks; ++tick)
        replica.TimerSakuseiTimer();
    return replica.ImageTable->Picture();
}

// Counts the paints a widget gets.
class TPaintCounter : public QObject
{
public:
    explicit TPaintCounter(QWidget* watched) : Watched(watched) { Watched->installEventFilter(this); }
    ~TPaintCounter() override
    {
        if (Watched != nullptr)
            Watched->removeEventFilter(this);
    }
    int Paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++Paints;
        return false;
    }

private:
    QPointer<QWidget> Watched;
};

class WindowTimer : public ::testing::Test
{
protected:
    void SetUp() override { Open(); }

    // A new window on screen, its idle time counted from the manual clock's
    // now, its timer stopped: the test wakes it by hand, or starts the timer.
    void Open()
    {
        Form.reset();
        Origin = Time.Now;
        Form = std::make_unique<TFormClock>([this] { return Time.Now; });
        Form->TimerSakusei->stop();
        Seam().SetSlidePause({});
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    }

    TFormSeam Seam() const { return {*Form}; }

    TManualClock Time;
    SteadyClock::time_point Origin;
    std::unique_ptr<TFormClock> Form;
};

TEST_F(WindowTimer, IdleTimeMakesThreeDrawsAndAFaceEachMillisecondHoweverTheWakesFall)
{
    struct TCase {
        const char* Story;
        std::vector<SteadyClock::duration> Wakes; // from the start of idle time
        bool Cut;                                 // a backlog longer than LongBacklog comes up
    };
    std::vector<SteadyClock::duration> everyTick;
    for (int ms = 1; ms <= 40; ++ms)
        everyTick.push_back(ms * 1ms);
    std::vector<SteadyClock::duration> frames;
    for (int frame = 0; frame <= 30; ++frame)
        frames.push_back(frame * 33'333us);
    const TCase cases[] = {
        {"one wake", {40ms}, false},
        {"a wake every tick", everyTick, false},
        {"a wake every frame", frames, false},
        {"wakes between the ticks, twice at one moment, one a hair early",
         {300us, 7'900us, 8ms, 8'100us, 23'500us, 23'500us, 39'999us, 40ms},
         false},
        {"a backlog of half a minute at one wake", {30s}, true},
        {"a wake in the middle of a backlog", {12s, 12'000'500us, 12'001ms, 30s}, true},
        {"a backlog just short of a cut, then frames", {10s, 10'033ms, 10'066ms}, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Story);
        Open();
        std::int64_t ticks = 0;
        std::int64_t faces = 0;
        for (const SteadyClock::duration wake : c.Wakes) {
            Time.Now = Origin + wake;
            const TWakeScheduler::TWork work = Seam().CatchUp();
            ticks += work.Ticks;
            faces += work.Faces;
        }
        const std::int64_t idle = std::chrono::floor<std::chrono::milliseconds>(c.Wakes.back()).count();
        EXPECT_EQ(ticks, idle);
        EXPECT_EQ(Seam().Random().Seed, SeedAfter(3 * idle)) << "three draws a tick, none lost, none twice";
        if (c.Cut)
            EXPECT_LT(faces, idle) << "faces covered by later ones are not stamped";
        else
            EXPECT_EQ(faces, idle);
        EXPECT_TRUE(Form->ImageTable->Picture() == PictureAfterTicks(idle))
            << "the table as the ticks one by one leave it";
        for (const TCard* card : Seam().Deck()->Cards)
            EXPECT_TRUE(card->isHidden());
    }
}

TEST_F(WindowTimer, ALongBacklogInAWindowSmallerThanTheTableLeavesWhatTheTicksOneByOneWould)
{
    // Faces land only near the small client area: the rest of the table can
    // never be covered, and the cut must not wait for it. The smallest window
    // there is: the table zooms down to fit it.
    const QSize small = Form->minimumSize();
    ASSERT_LT(small.width(), 960);
    Form->resize(small);
    QCoreApplication::processEvents();
    ASSERT_EQ(Form->size(), small);
    Time.Now = Origin + 30s;
    const TWakeScheduler::TWork work = Seam().CatchUp();
    EXPECT_EQ(work.Ticks, 30'000);
    EXPECT_LT(work.Faces, 30'000);

    TFormClock replica;
    replica.TimerSakusei->stop();
    replica.resize(small);
    replica.show(); // a window's size reaches its layout as it shows
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&replica));
    ASSERT_EQ(replica.ImageTable->Zoom(), Form->ImageTable->Zoom());
    for (int tick = 0; tick < 30'000; ++tick)
        replica.TimerSakuseiTimer();
    EXPECT_EQ(Seam().Random().Seed, TFormSeam{replica}.Random().Seed);
    EXPECT_TRUE(Form->ImageTable->Picture() == replica.ImageTable->Picture());
}

TEST_F(WindowTimer, IdleWakesComeAtMostTwelveTimesASecondAndNeverBeforeATickIsDue)
{
    // The timer was set for a wake far off (as while the window could not be seen).
    Form->TimerSakusei->start(60'000);
    // Idle time just began: nothing is due, and the next wake is when the first
    // tick falls due.
    Time.Now = Origin + 300us;
    EXPECT_EQ(Seam().CatchUp().Ticks, 0);
    EXPECT_EQ(Form->TimerSakusei->interval(), 1) << "0.7 ms to the first tick, to the ms after";
    Time.Now = Origin + 5ms;
    EXPECT_EQ(Seam().CatchUp().Ticks, 5);
    EXPECT_EQ(Form->TimerSakusei->interval(), 84) << "1/12 s, a 60 Hz screen's every fifth frame, to the ms after";
    // A wake that finds no tick due yet (another wake came in between) waits
    // for the next tick, not for a whole frame.
    Time.Now = Origin + 5'400us;
    EXPECT_EQ(Seam().CatchUp().Ticks, 0);
    EXPECT_EQ(Form->TimerSakusei->interval(), 1);
    Form->TimerSakusei->stop();
}

TEST_F(WindowTimer, NothingIsPaintedWhileTheWindowCannotBeSeenAndTheDrawsComeWhenItShows)
{
    enum class THow { Hidden, Minimised };
    for (const THow how : {THow::Hidden, THow::Minimised}) {
        SCOPED_TRACE(how == THow::Hidden ? "hidden" : "minimised");
        Open();
        Form->DrawTable();
        QCoreApplication::processEvents();
        TPaintCounter table(Form->ImageTable);
        Form->TimerSakusei->start();
        if (how == THow::Hidden)
            Form->hide();
        else
            Form->showMinimized();
        QCoreApplication::processEvents();

        // Wakes while it cannot be seen work nothing and set the timer to sleep.
        for (const auto idle : {1s, 20s, 45s}) {
            Time.Now = Origin + idle;
            EXPECT_EQ(Seam().CatchUp().Ticks, 0);
            EXPECT_EQ(Form->TimerSakusei->interval(), 60'000);
        }
        QTest::qWait(50);
        EXPECT_EQ(Seam().Random().Seed, 0u);
        EXPECT_EQ(table.Paints, 0);

        // Shown again, the window wakes by itself and works the whole backlog.
        if (how == THow::Hidden)
            Form->show();
        else
            Form->showNormal();
        EXPECT_TRUE(QTest::qWaitFor([&] { return Seam().Random().Seed == SeedAfter(3 * 45'000); }, 2000));
        Form->TimerSakusei->stop();
        QImage expected = PictureAfterTicks(0);
        {
            TFormClock replica;
            replica.TimerSakusei->stop();
            replica.TimerSakuseiTimer();
            replica.DrawTable();
            for (int tick = 1; tick < 45'000; ++tick)
                replica.TimerSakuseiTimer();
            expected = replica.ImageTable->Picture();
        }
        EXPECT_TRUE(Form->ImageTable->Picture() == expected);
        EXPECT_TRUE(QTest::qWaitFor([&] { return table.Paints > 0; }, 2000)) << "and paints it";
    }
}

TEST_F(WindowTimer, PanelChangesAtEachWholeSecondOfTheGameAndTheTimerWakesForTheNext)
{
    struct TCase {
        SteadyClock::duration Elapsed;
        const char* Shown;
        int NextWake; // ms
    };
    const TCase cases[] = {
        {0ms, "  0分 0秒", 1000}, {400ms, "  0分 0秒", 600},       {999'500us, "  0分 0秒", 1},
        {1s, "  0分 1秒", 1000},  {65s + 250ms, "  1分 5秒", 750}, {59min + 59s + 999ms, " 59分59秒", 1},
        {1h, "  0分 0秒", 1000},  {1h + 61s, "  1分 1秒", 1000},
    };
    QTest::mouseClick(Form->ButtonStart, Qt::LeftButton);
    ASSERT_TRUE(Seam().Table().Playing());
    const SteadyClock::time_point started = Time.Now;
    const std::uint32_t seed = Seam().Random().Seed;
    Form->TimerSakusei->start();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Shown);
        Time.Now = started + c.Elapsed;
        EXPECT_EQ(Seam().CatchUp().Ticks, 1);
        EXPECT_EQ(Text(Form->PanelTime->text()), c.Shown);
        EXPECT_EQ(Form->TimerSakusei->interval(), c.NextWake);
    }
    Form->TimerSakusei->stop();
    EXPECT_EQ(Seam().Random().Seed, seed) << "no draws during a game";
}

TEST_F(WindowTimer, NewGameShufflesAfterTheDrawsOfEveryIdleTickUpToThePress)
{
    Form->TimerSakusei->start();
    Time.Now = Origin + 25ms;
    QTest::mouseClick(Form->ButtonNew, Qt::LeftButton);
    Form->TimerSakusei->stop();
    EXPECT_EQ(Seam().Random().Seed, SeedAfter(3 * 25 + 51)) << "25 ticks, then the shuffle's 51 draws";
}

TEST_F(WindowTimer, IdleTimeAfterAGameCountsFromTheClosingOfItsMessage)
{
    QTest::mouseClick(Form->ButtonStart, Qt::LeftButton);
    const std::uint32_t seed = Seam().Random().Seed;
    // The player reads the message for five seconds before closing it.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box != nullptr) {
            Time.Now += 5s;
            box->button(QMessageBox::Ok)->click();
        }
    });
    answer.start(5);
    QTest::mouseClick(Form->ButtonGiveUp, Qt::LeftButton);
    answer.stop();
    ASSERT_FALSE(Seam().Table().Playing());
    Time.Now += 7ms;
    EXPECT_EQ(Seam().CatchUp().Ticks, 7);
    TRandom expected;
    expected.Seed = seed;
    for (int draw = 0; draw < 3 * 7; ++draw)
        expected.RandomBelow(1);
    EXPECT_EQ(Seam().Random().Seed, expected.Seed);
}

// What the screen holds (the window's image in its backing store, as last
// painted and not painted again) against what a full repaint draws. At each scale (ctest runs these
// at 1x and at 2x).
class TableOnScreen : public WindowTimer
{
protected:
    QImage Screen() const
    {
        QPaintDevice* shown = Form->backingStore()->paintDevice();
        EXPECT_EQ(shown->devType(), QInternal::Image);
        return static_cast<QImage*>(shown)->convertToFormat(QImage::Format_RGB32);
    }
    QImage Drawn() const { return Form->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

TEST_F(TableOnScreen, TheScatterDoesNotRepaintTheRulesTextAndTheScreenStaysRight)
{
    ASSERT_TRUE(Form->MemoRule->isVisible());
    // The text has the focus: its cursor would blink, and repaint it, by itself.
    const int flash = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    Form->TimerSakuseiTimer(); // the deck made (its cards, shown as made, hidden)
    Form->DrawTable();
    QTest::qWait(20);
    TPaintCounter table(Form->ImageTable);
    TPaintCounter text(Form->MemoRule->viewport());
    TPaintCounter bar(Form->MemoRule->verticalScrollBar());
    for (int frame = 1; frame <= 10; ++frame) {
        Time.Now = Origin + frame * 50ms;
        Seam().CatchUp();
        QCoreApplication::processEvents();
    }
    EXPECT_GT(table.Paints, 0);
    EXPECT_EQ(text.Paints, 0);
    EXPECT_EQ(bar.Paints, 0);
    QApplication::setCursorFlashTime(flash);

    // The screen holds what a full repaint draws, with the rules text over the
    // table, and once it is hidden and faces land where it was.
    EXPECT_TRUE(Screen() == Drawn());
    Form->MemoRule->hide();
    for (int frame = 11; frame <= 13; ++frame) {
        Time.Now = Origin + frame * 50ms;
        Seam().CatchUp();
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(Screen() == Drawn());
}

TEST_F(TableOnScreen, ThePictureLandsWhereTheTableLiesWhenItIsScrolled)
{
    QTest::mouseClick(Form->ButtonStart, Qt::LeftButton);
    // Twelve cards on a bottom-row pile: the table grows past the window.
    GrowBottomPileToTwelve(*Form);
    QScrollBar* vertical = Form->TableArea->verticalScrollBar();
    QScrollBar* horizontal = Form->TableArea->horizontalScrollBar();
    ASSERT_TRUE(vertical->isVisible());
    vertical->setValue(vertical->maximum());
    horizontal->setValue(horizontal->maximum());
    QCoreApplication::processEvents();
    ASSERT_NE(Form->ImageTable->mapTo(Form.get(), QPoint()), QPoint());
    Form->DrawTable();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Screen() == Drawn());
}

TEST_F(WindowTimer, OnlyASlideOnScreenIsPaced)
{
    enum class TSeen { CardsHidden, WindowMinimised, OnScreen };
    struct TCase {
        const char* Story;
        TSeen Seen;
        bool Shown;
    };
    const TCase cases[] = {
        {"a sweep after the cards were hidden (a finished game)", TSeen::CardsHidden, false},
        {"a sweep in a minimised window", TSeen::WindowMinimised, false},
        {"a sweep on screen", TSeen::OnScreen, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Story);
        Open();
        Form->TimerSakuseiTimer(); // the deck
        Seam().Table().Deal();     // the sorted deck's first deal, on screen
        if (c.Seen == TSeen::CardsHidden)
            Form->TimerSakuseiTimer();
        if (c.Seen == TSeen::WindowMinimised) {
            Form->showMinimized();
            QCoreApplication::processEvents();
        }
        Seam().SetSlidePause(c.Shown ? std::chrono::microseconds{0} : SlideStepPause);
        TPaceLines pace;
        Form->ButtonJidouClick();
        const std::vector<QStringList> slides = pace.Starting(QStringLiteral("slide"));
        ASSERT_EQ(slides.size(), 14u) << "the sorted deal sends fourteen cards to the dial";
        for (const QStringList& slide : slides)
            EXPECT_EQ(slide.join(QLatin1Char(' ')).endsWith(QStringLiteral(", not shown")), !c.Shown)
                << Text(slide.join(QLatin1Char(' ')));
    }
}

TEST(WindowTimerPace, ReportsTheTicksWorkedWhichKeepUpWithTheClock)
{
    // The real clock and the real timer, idle on screen for a little over a second.
    TFormClock form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TPaceLines pace;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pace.Starting(QStringLiteral("ticks")).empty(); }, 3000));
    form.TimerSakusei->stop();
    // "ticks idle N in M ms, W wakes, F faces"
    const QStringList words = pace.Starting(QStringLiteral("ticks")).front();
    ASSERT_EQ(words.size(), 10) << Text(words.join(QLatin1Char(' ')));
    EXPECT_EQ(words[1], QStringLiteral("idle"));
    const double ticks = words[2].toDouble();
    const double ms = words[4].toDouble();
    const int wakes = words[6].toInt();
    EXPECT_GE(ms, 1000.0);
    // How many ticks fall in the span depends on how the machine schedules the
    // wakes (the exact count per millisecond is proved on a clock of the
    // tests' own); what the report must show is ticks worked, not wakes.
    EXPECT_GT(ticks, 2.0 * wakes) << "several ticks worked at each wake";
    EXPECT_EQ(words[8].toDouble(), ticks) << "a face each tick";
    EXPECT_GT(wakes, 0);
    EXPECT_LE(wakes, ms * 12 / 1000 + 1) << "at most twelve wakes a second";
}

} // namespace
