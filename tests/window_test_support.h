#pragma once
// What the window's test programs share: the one way into the window's insides
// (TFormSeam), readable failure output for the values they compare, the
// designed table's places as Qt points, a clock moved by hand, a window opened
// for a test, the player's mouse, a watcher that answers message boxes, and a
// watch on the window's slides.

#include "DealDialog.h"
#include "HintFrame.h"
#include "ReviewWindow.h"
#include "StatsWindow.h"
#include "Table.h"
#include "TovrelU.h"
#include "card_names.h"
#include "designed_table.h"

#include <QApplication>
#include <QColor>
#include <QLoggingCategory>
#include <QMenu>
#include <QMessageBox>
#include <QPoint>
#include <QPushButton>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The one way the tests reach inside the window (its one friend): the game it
// plays, its deck and its source of chance, what it shows the game through, its
// wakes worked by hand, the beat of its slides and a watch on their steps, the
// hint's frames, the actions behind its keys, the number of the deck as it
// lies, the deal dialog and the statistics window while they are open, and
// what the statistics window may ask of the window.
struct TFormSeam {
    TFormClock& Form;

    TTable& Table() const { return *Form.Table; }
    // A command of the table's run as the form runs one: what it made is
    // recorded, and a game it won ends.
    void Run(const TCommandResult& made) const { Form.Recorded(made); }
    // The deck on screen; none until the first idle tick or the first deal.
    TTrump* Deck() const { return Form.Screen->Deck(); }
    TRandom& Random() const { return Form.Random; }
    TTableView& View() const { return *Form.Screen; }
    // A wake of the window's timer, now.
    TWakeScheduler::TWork CatchUp() const { return Form.Scheduler->CatchUp(); }
    void SetSlidePause(std::chrono::microseconds pause) const { Form.Screen->SetSlidePause(pause); }
    void WatchSlides(std::function<void(int s, int step)> watcher) const
    {
        Form.Screen->WatchSlides(std::move(watcher));
    }
    THintFrame& Hint() const { return Form.Screen->Hint(); }
    QAction* UndoAction() const { return Form.ActionUndo; }
    QAction* RedoAction() const { return Form.ActionRedo; }
    QAction* HintAction() const { return Form.ActionHint; }
    QAction* NewAction() const { return Form.ActionNew; }
    QAction* StartAction() const { return Form.ActionStart; }
    QAction* ResumeAction() const { return Form.ActionResume; }
    QAction* DealAction() const { return Form.ActionDeal; }
    QAction* StatsAction() const { return Form.ActionStats; }
    QAction* JudgeAction() const { return Form.ActionJudge; }
    // The winnable deals' own generator.
    std::uint64_t& WinnableState() const { return Form.WinnableState; }
    QAction* TodayAction() const { return Form.ActionToday; }
    QAction* LostStepAction() const { return Form.ActionLostStep; }
    QAction* ReviewAction() const { return Form.ActionReview; }
    TReviewWindow* ReviewWindow() const { return Form.Review; }
    QAction* DemonstrateAction() const { return Form.ActionDemonstrate; }
    // The pace of the demonstration's moves.
    QTimer& DemoTimer() const { return Form.DemoTimer; }
    QAction* WinnableAction() const { return Form.ActionWinnable; }
    // The number of the deck as it lies, when it lies as a numbered deal.
    std::optional<qint64> DeckNumber() const { return Form.DeckNumber; }
    TDealDialog* DealDialog() const { return Form.DealDialog; }
    TStatsWindow* StatsWindow() const { return Form.Stats; }
    // What a statistics window opened now would be given.
    TStatsWindow::TAccess StatsAccess() const { return Form.StatsAccess(); }
    // The record's id of the game on the table, while it is recorded.
    std::optional<qint64> RecordedGame() const { return Form.Record().GameOnTable(); }
    // There is a game to resume, as the menu asks before it opens.
    bool CanResume() const { return Form.CanResume(); }
};

inline void PrintTo(const QColor& colour, std::ostream* out)
{
    *out << "rgb(" << colour.red() << ", " << colour.green() << ", " << colour.blue() << ")";
}
inline void PrintTo(const QPoint& point, std::ostream* out)
{
    *out << "(" << point.x() << ", " << point.y() << ")";
}
inline void PrintTo(const QSize& size, std::ostream* out)
{
    *out << size.width() << " x " << size.height();
}
inline void PrintTo(const QRect& rect, std::ostream* out)
{
    *out << "(" << rect.x() << ", " << rect.y() << ") " << rect.width() << " x " << rect.height();
}
inline void PrintTo(const TPlace& place, std::ostream* out)
{
    *out << "pile " << int{place.Pile} << " position " << int{place.Pos};
}

namespace window_test
{

inline QPoint ToQPoint(designed::TSpot spot)
{
    return {spot.X, spot.Y};
}

// The twenty pile anchors of the designed table, pile 1 first ([0] is no pile).
inline const std::array<QPoint, 21> Anchor = [] {
    std::array<QPoint, 21> anchors{};
    for (std::size_t p = 1; p < anchors.size(); ++p)
        anchors[p] = ToQPoint(designed::Anchors[p]);
    return anchors;
}();

// Where the k-th card of pile p lies on the designed table.
inline QPoint Spot(int p, int k)
{
    return ToQPoint(designed::Spot(p, k));
}

inline TPlace Place(int p, int k)
{
    return {static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(k)};
}

inline std::string Text(const QString& text)
{
    return text.toStdString();
}

// The slot of the window's deck that carries the named card ("9H").
inline int SlotOf(TFormClock& form, const std::string& name)
{
    return card_names::SlotOf(*TFormSeam{form}.Deck(), name);
}

// A clock the tests move by hand.
struct TManualClock {
    std::chrono::steady_clock::time_point Now{std::chrono::hours(1000)};
};

// A window on screen whose timer the test drives by hand and whose slides run
// unpaced.
inline std::unique_ptr<TFormClock> OpenForm(TManualClock& clock)
{
    auto form = std::make_unique<TFormClock>([&clock] { return clock.Now; });
    form->TimerSakusei->stop();
    TFormSeam{*form}.SetSlidePause({});
    form->show();
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    return form;
}

// The player's mouse: everything goes to the window as the system would send
// it, at window coordinates mapped through the widgets (the table sits in a
// scroll area), so Qt picks the widget under the pointer and the press's
// implicit grab brings the moves and the release to the pressed card.
class TMouse
{
public:
    explicit TMouse(TFormClock& form) : Form(form) {}

    // A dragged card rides half a card right of and below the point where it
    // was grabbed: its corner is the pointer less the grab point plus (36, 48).
    static QPoint PointerFor(QPoint corner, QPoint grab) { return corner + grab - QPoint(36, 48); }

    // A left click in the middle of a widget (a button).
    void Click(const QWidget* widget)
    {
        QTest::mouseClick(Window(), Qt::LeftButton, {}, widget->mapTo(&Form, widget->rect().center()));
    }
    void Press(const QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        Button = button;
        Aim(widget->mapTo(&Form, at));
        QTest::mousePress(Window(), button, {}, Pointer);
    }
    // Moves the pointer to this point of the table.
    void MoveTo(QPoint onTable)
    {
        Aim(Form.ImageTable->mapTo(&Form, onTable));
        QTest::mouseMove(Window(), Pointer);
    }
    // Lets go of the button pressed last, or of this one.
    void Release() { Release(Button); }
    void Release(Qt::MouseButton button) { QTest::mouseRelease(Window(), button, {}, Pointer); }
    // Grabs the card at grab and carries it until its corner stands at corner
    // (where the table lets it), the button still down.
    void Carry(const QWidget* card, QPoint grab, QPoint corner, Qt::MouseButton button = Qt::LeftButton)
    {
        Press(card, grab, button);
        MoveTo(PointerFor(corner, grab));
    }
    // Carries the card so and lets it go there.
    void Drag(const QWidget* card, QPoint grab, QPoint corner, Qt::MouseButton button = Qt::LeftButton)
    {
        Carry(card, grab, corner, button);
        Release(button);
    }
    // Press and release where the pointer is: the card is dropped where it lies.
    void ClickInPlace(const QWidget* card, QPoint at)
    {
        Press(card, at);
        Release();
    }
    void DoubleClick(const QWidget* card, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        Aim(card->mapTo(&Form, at));
        QTest::mouseDClick(Window(), button, {}, Pointer);
    }

private:
    QWindow* Window() const { return Form.windowHandle(); }
    // The pointer goes to this point of the window, which may not be its
    // corner: QTest takes (0, 0) for the middle of the window.
    void Aim(QPoint onWindow)
    {
        EXPECT_FALSE(onWindow.isNull()) << "a pointer at the window's corner goes to its middle";
        Pointer = onWindow;
    }

    TFormClock& Form;
    Qt::MouseButton Button = Qt::LeftButton;
    QPoint Pointer;
};

// Answers every message box that opens while it lives, and closes every
// context menu (a right click on a scroll bar or on the rules text opens one).
// Of each box it notes what it showed and, given the time panel, the panel's
// colour meanwhile; then `inspect` may look at the open box, and its OK button
// is pressed.
class TBoxWatch : public QObject
{
public:
    struct TSeen {
        std::string Title;
        std::string Text;
        QMessageBox::Icon Icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons Buttons;
        int ButtonCount = 0;
        bool HasParent = true;
        QPoint Centre;
        QColor PanelColour;
    };

    explicit TBoxWatch(const QWidget* panel = nullptr, std::function<void(QMessageBox&)> inspect = {})
        : Panel(panel), Inspect(std::move(inspect))
    {
        qApp->installEventFilter(this);
    }
    ~TBoxWatch() override { qApp->removeEventFilter(this); }
    TBoxWatch(const TBoxWatch&) = delete;
    TBoxWatch& operator=(const TBoxWatch&) = delete;

    std::vector<TSeen> Seen;

    int Answered() const { return static_cast<int>(Seen.size()); }
    // The boxes of the last-resort error handler: those with the error icon.
    int ErrorBoxes() const
    {
        int errors = 0;
        for (const TSeen& seen : Seen)
            errors += seen.Icon == QMessageBox::Critical ? 1 : 0;
        return errors;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(watched))
                // Answered from the box's own event loop, once it is on screen.
                QTimer::singleShot(0, box, [this, box] { Answer(*box); });
            else if (auto* menu = qobject_cast<QMenu*>(watched))
                QTimer::singleShot(0, menu, [menu] { menu->close(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void Answer(QMessageBox& box)
    {
        if (!box.isVisible())
            return;
        Seen.push_back({Text(box.windowTitle()), Text(box.text()), box.icon(), box.standardButtons(),
                        static_cast<int>(box.buttons().size()), box.parentWidget() != nullptr,
                        box.frameGeometry().center(),
                        Panel != nullptr ? Panel->palette().color(QPalette::Window) : QColor()});
        if (Inspect)
            Inspect(box); // it may run the event loop; the box stays open meanwhile
        box.button(QMessageBox::Ok)->click();
    }

    const QWidget* Panel;
    std::function<void(QMessageBox&)> Inspect;
};

// Notes, while it lives, every slide the window makes (an auto-play sweep's)
// and whether a drag was still under way when it began; OnSlideStep, when set,
// runs after each step of a slide has been shown (step 1 to 100).
class TSlideWatch
{
public:
    struct TSlide {
        int Slot;
        bool WhileDragging;
    };

    explicit TSlideWatch(TFormClock& form) : Seam{form}
    {
        Seam.WatchSlides([this](int s, int step) {
            if (step == 1)
                Slides.push_back({s, Seam.Table().Dragging()});
            if (OnSlideStep)
                OnSlideStep(s, step);
        });
    }
    ~TSlideWatch() { Seam.WatchSlides({}); }
    TSlideWatch(const TSlideWatch&) = delete;
    TSlideWatch& operator=(const TSlideWatch&) = delete;

    std::vector<TSlide> Slides;
    std::function<void(int s, int step)> OnSlideStep;

private:
    TFormSeam Seam;
};

// Collects the lines of the "tovrel.perf" logging category while it lives,
// with the category switched on.
class TPaceLines
{
public:
    TPaceLines()
    {
        Current = this;
        QLoggingCategory::setFilterRules(QStringLiteral("tovrel.perf.info=true"));
        Before = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (std::string(context.category != nullptr ? context.category : "") == "tovrel.perf")
                Current->Lines.push_back(text.toStdString());
            else if (Current->Before != nullptr)
                Current->Before(type, context, text);
        });
    }
    ~TPaceLines()
    {
        qInstallMessageHandler(Before);
        QLoggingCategory::setFilterRules(QString());
        Current = nullptr;
    }
    TPaceLines(const TPaceLines&) = delete;
    TPaceLines& operator=(const TPaceLines&) = delete;

    // The lines that start with word, each cut into its words.
    std::vector<QStringList> Starting(const QString& word) const
    {
        std::vector<QStringList> found;
        for (const std::string& line : Lines) {
            const QStringList words = QString::fromStdString(line).split(QLatin1Char(' '));
            if (words.front() == word)
                found.push_back(words);
        }
        return found;
    }

    std::vector<std::string> Lines;

private:
    static inline TPaceLines* Current = nullptr;
    QtMessageHandler Before = nullptr;
};

// Puts the top cards of every other tableau pile on pile 5, rules aside: twelve
// cards there reach below the table, so the table grows and scrolls.
inline void GrowBottomPileToTwelve(TFormClock& form)
{
    TTable& table = TFormSeam{form}.Table();
    for (int from : {1, 2, 3, 4, 6, 7, 8}) {
        const int s = table.PileCards(from, table.PileCount(from));
        table.TakeCard(from);
        table.PutCard(5, s);
    }
    QCoreApplication::processEvents();
}

} // namespace window_test
