// The window on Qt's X11 platform, in an X server of the test's own
// (in_xvfb.sh): the time panel, which changes every second of a game, shows
// itself through a small window of its own there, so that its repaints never
// wait for the X server. What the X server shows must be exactly what the
// label paints itself, at every second and in every colour, and the label must
// no longer paint onto the main window. And the end messages stand in the
// middle of the screen, where no window manager tells Qt how large a frame
// is. With TOVREL_SCALE=2 on a screen that Qt magnifies twice.
#include "TovrelU.h"
#include "picture_difference.h"
#include "window_test_support.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <chrono>
#include <memory>
#include <vector>

namespace
{

using namespace std::chrono_literals;
using namespace window_test;

// Counts the paint events a widget receives from the main window's repaints,
// which come from the event loop. Those sent while `Aside` is set are the
// panel's own window taking the label's picture, and are not counted.
class TPaintCounter : public QObject
{
public:
    explicit TPaintCounter(QWidget* widget) : Widget(widget) { Widget->installEventFilter(this); }
    ~TPaintCounter() override { Widget->removeEventFilter(this); }
    TPaintCounter(const TPaintCounter&) = delete;
    TPaintCounter& operator=(const TPaintCounter&) = delete;
    int Paints = 0;
    bool Aside = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == Widget && event->type() == QEvent::Paint && !Aside)
            ++Paints;
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* Widget;
};

class X11TimePanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        Form = OpenForm(Time);
        EXPECT_EQ(Form->PanelTime->findChild<QWidget*>(), nullptr)
            << "before the first game the panel does not change, and paints itself";
        StartGame();
        Cover = Form->PanelTime->findChild<QWidget*>();
        ASSERT_NE(Cover, nullptr) << "under X11 a game's time panel has a window of its own";
    }

    // The panel as the X server shows it now, in the screen's pixels.
    QImage PanelOnScreen() const
    {
        const QImage window = Form->screen()->grabWindow(Form->winId()).toImage();
        const qreal scale = window.devicePixelRatio();
        const QRect panel(Form->PanelTime->mapTo(Form.get(), QPoint()), Form->PanelTime->size());
        const QRect pixels = QRectF(QPointF(panel.topLeft()) * scale, QSizeF(panel.size()) * scale).toRect();
        return window.copy(pixels).convertToFormat(QImage::Format_RGB32);
    }

    // The panel once the X server's picture of it has stopped changing.
    QImage SettledPanel() const
    {
        QImage shown = PanelOnScreen();
        for (int i = 0; i < 50; ++i) {
            QTest::qWait(20);
            const QImage again = PanelOnScreen();
            if (again == shown)
                break;
            shown = again;
        }
        return shown;
    }

    // Moves the game's time on to `elapsed` since the start and wakes the window.
    void PlayUntil(std::chrono::steady_clock::duration elapsed)
    {
        Time.Now = Started + elapsed;
        TFormSeam{*Form}.CatchUp();
    }

    void StartGame()
    {
        QTest::mouseClick(Form->ButtonStart, Qt::LeftButton);
        ASSERT_TRUE(TFormSeam{*Form}.Table().Playing());
        Started = Time.Now;
    }

    TManualClock Time;
    std::chrono::steady_clock::time_point Started;
    std::unique_ptr<TFormClock> Form;
    QWidget* Cover = nullptr;
};

TEST_F(X11TimePanel, ShowsOnScreenExactlyWhatTheLabelPaintsAtEverySecondAndInEveryColour)
{
    // The panel's pictures with its own window: as the game starts, then at
    // more seconds than the window keeps pictures (so that each of them is
    // used again), then after a win.
    const std::chrono::seconds seconds[] = {1s, 2s, 3s, 4s, 5s, 6s, 7s, 8s, 9s, 10s, 11s, 12s, 19s, 65s, 3599s};
    const auto playAndLook = [&] {
        std::vector<QImage> shown{SettledPanel()};
        for (const std::chrono::seconds s : seconds) {
            PlayUntil(s);
            shown.push_back(SettledPanel());
        }
        TFormSeam{*Form}.View().MarkWin();
        shown.push_back(SettledPanel());
        return shown;
    };
    const std::vector<QImage> covered = playAndLook();

    // The same states in a new window, with the label painting itself onto
    // the main window.
    Form = OpenForm(Time);
    StartGame();
    Form->PanelTime->findChild<QWidget*>()->hide();
    const std::vector<QImage> painted = playAndLook();

    ASSERT_EQ(covered.size(), painted.size());
    for (std::size_t i = 0; i < covered.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(painted[i].isNull());
        EXPECT_EQ(FirstDifference(covered[i], painted[i]), "");
    }
    // Not one picture shown twice: the label did change each time.
    for (std::size_t i = 1; i < painted.size(); ++i)
        EXPECT_NE(FirstDifference(painted[i], painted[i - 1]), "") << i;
}

TEST_F(X11TimePanel, TheLabelNoLongerPaintsOntoTheMainWindow)
{
    TPaintCounter counter(Form->PanelTime);
    // First the start's own repaints are over (the panel took its game colour).
    for (int tries = 0; tries < 30; ++tries) {
        counter.Paints = 0;
        QTest::qWait(100);
        if (counter.Paints == 0)
            break;
    }
    const auto second = [&](int s) {
        counter.Aside = true; // the wake itself
        PlayUntil(std::chrono::seconds(s));
        counter.Aside = false;
        QTest::qWait(5); // the window's repaints, if any
    };
    for (int s = 1; s <= 20; ++s)
        second(s);
    EXPECT_EQ(counter.Paints, 0);

    // Without its cover the same label paints at every second.
    Cover->hide();
    QTest::qWait(20);
    counter.Paints = 0;
    for (int s = 21; s <= 25; ++s)
        second(s);
    EXPECT_GE(counter.Paints, 5);
}

TEST_F(X11TimePanel, FollowsTheLabelThroughResizingHidingAndShowingAgain)
{
    PlayUntil(3s);
    Form->resize(Form->width() + 40, Form->height() + 60); // the bottom panel moves down
    QTest::qWait(50);
    PlayUntil(4s);
    Form->hide();
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    PlayUntil(5s);
    const QImage covered = SettledPanel();

    Cover->hide();
    const QImage painted = SettledPanel();
    EXPECT_EQ(Text(Form->PanelTime->text()), "  0分 5秒");
    EXPECT_EQ(FirstDifference(covered, painted), "");
}

TEST_F(X11TimePanel, AGrabOfTheWindowShowsThePanelAsTheScreenDoes)
{
    PlayUntil(3s);
    const QImage grabbed = Form->PanelTime->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(FirstDifference(grabbed, SettledPanel()), "");
}

TEST(X11Window, EndMessagesStandInTheMiddleOfTheScreen)
{
    TManualClock time;
    const auto form = OpenForm(time);
    for (const bool win : {false, true}) {
        SCOPED_TRACE(win ? "a win" : "a give-up");
        QTest::mouseClick(form->ButtonStart, Qt::LeftButton);
        TBoxWatch answer;
        if (win) {
            // Every hour laid with a card of its own rank, as records; a click
            // on a dial card looks for the win.
            TTable& table = TFormSeam{*form}.Table();
            TTrump& deck = *TFormSeam{*form}.Deck();
            for (int p = 9; p <= 20; ++p)
                table.PutCard(p, deck.SlotOf((p - 8) % 4, p - 8));
            QTest::mouseClick(deck.Cards[deck.SlotOf(0, 12)], Qt::LeftButton, {}, QPoint(30, 30));
        } else {
            QTest::mouseClick(form->ButtonGiveUp, Qt::LeftButton);
        }
        ASSERT_EQ(answer.Answered(), 1);
        EXPECT_FALSE(answer.Seen[0].HasParent);
        EXPECT_EQ(answer.Seen[0].Centre, form->screen()->availableGeometry().center());
    }
}

TEST_F(X11TimePanel, ForTheMouseThePanelIsStillTheLabel)
{
    const QPoint middle = Form->PanelTime->mapTo(Form.get(), Form->PanelTime->rect().center());
    EXPECT_EQ(Form->childAt(middle), Form->PanelTime);
    EXPECT_TRUE(Form->PanelTime->isVisible());
    EXPECT_EQ(Cover->focusPolicy(), Qt::NoFocus);
}

} // namespace
