#pragma once
// The main window: the table with its cards, the bottom panel with the six
// buttons and the time, and the rules text over the middle of the table. It owns
// the game (TTable), the deck and the one random source, turns Qt's events into
// calls on the game and shows on screen what the game does.
//
// Its time runs in ticks of one millisecond. While a game runs, each tick shows
// the time spent on it; while none runs, the first tick makes the deck and every
// tick hides the cards and stamps one random face onto the table picture. The
// window does not wake for every tick, only when something visible changes: it
// then works all the ticks due since the last wake (TTickSource).

#include "PaceReport.h"
#include "RandomBelow.h"
#include "Table.h"
#include "TableView.h"
#include "TickSource.h"
#include "Trump.h"
#include "ui_TovrelU.h"

#include <QAction>
#include <QColor>
#include <QTimer>
#include <QWidget>

#include <array>
#include <chrono>
#include <functional>
#include <memory>

// The window's colours.
constexpr QColor clTeal{0, 128, 128};      // the table
constexpr QColor clAqua{0, 255, 255};      // the spot of an empty pile
constexpr QColor clOlive{128, 128, 0};     // behind the rules text
constexpr QColor clSilver{192, 192, 192};  // the time panel during a game
constexpr QColor clFuchsia{255, 0, 255};   // the time panel after a win
constexpr QColor clBtnFace{240, 240, 240}; // the window and its panels

// The spot painted where each pile stands; a card on it covers it completely.
constexpr int PileSpotWidth = 60;
constexpr int PileSpotHeight = 80;

// A slide is 100 steps. Plain repaints are so fast that a slide would be over
// before the eye sees it, so the steps keep a beat of this long: a slide then
// lasts about 0.2 s.
constexpr std::chrono::microseconds SlideStepPause{2000};

class THintFrame;
class TLabelWindow;

// While faces are scattered the window wakes once a display frame, and at most
// this often. Each repaint costs a round trip to the X server and a few
// switches between the program's threads, more than the faces themselves: on
// the benchmark machine the scatter cost 2.0 to 2.8 % of a core (with the X
// server's share) at twenty repaints a second, 1.5 to 2.0 % at twelve. The
// faces land at random places, with nothing moving for the eye to follow, so
// twelve still look like a stream of faces.
constexpr double MostFramesASecond = 12;
// A window that cannot be seen works no ticks and is woken again when it shows;
// the timer still looks in this rarely, in case it was shown without a word.
constexpr std::chrono::seconds UnseenWake{60};
// Idle time longer than this, found at one wake (the window was minimised, say),
// is worked from its last tick backwards: only the faces that still show are
// stamped, the draws of all of them are made.
constexpr std::int64_t LongBacklog = 10000;

class TFormClock : public QWidget, public Ui::TFormClock, public TTableView
{
    Q_OBJECT
public:
    // Where the time comes from: a clock that never jumps (the game's time must
    // not follow changes of the wall clock). Tests give their own.
    using TClock = std::function<std::chrono::steady_clock::time_point()>;

    explicit TFormClock(TClock clock = &std::chrono::steady_clock::now, QWidget* parent = nullptr);
    ~TFormClock() override;

    // The timer, running from creation, that wakes the window when the next
    // tick due changes something visible: the displayed second of a game, a
    // display frame of the scatter. Stopped, the window's time stands still
    // (tests then drive it by hand). Made here rather than in the form's design
    // because it is not a widget.
    QTimer* TimerSakusei = nullptr;

    // --- handlers --------------------------------------------------------------
    void FormCreate();
    // Paints the empty table: teal, with an aqua spot on each of the twenty piles.
    void DrawTable();
    // One tick of 1 ms.
    void TimerSakuseiTimer();
    // A wake of the timer: works every tick due by now in order, each with its
    // draws and its stamp (a long backlog of idle time cut as LongBacklog says;
    // none while the window cannot be seen), repaints what changed once, and
    // sets the timer for the next wake. Returns what it worked.
    struct TWork {
        std::int64_t Ticks = 0;
        std::int64_t Faces = 0; // stamped
    };
    TWork CatchUp();

    void ButtonStartClick();
    void ButtonNewClick();
    void ButtonGiveUpClick();
    void ButtonJidouClick();
    void ButtonRuleClick();
    void ButtonCloseClick();
    // A click on the rules text, or the text losing the keyboard focus, hides it.
    void MemoRuleClick();

    // Hooked on every card: every mouse button drags alike.
    void CardMouseDown(TCard* sender, Qt::MouseButton button, TShiftState shift, int x, int y);
    void CardMouseMove(TCard* sender, TShiftState shift, int x, int y);
    void CardMouseUp(TCard* sender, Qt::MouseButton button, TShiftState shift, int x, int y);

    // --- taking moves back, and hints ------------------------------------------
    // Ctrl+Z, Ctrl+Shift+Z or Ctrl+Y, and H; and the same in the menu of the
    // table's background.
    QAction* ActionUndo = nullptr;
    QAction* ActionRedo = nullptr;
    QAction* ActionHint = nullptr;
    void UndoClick();
    void RedoClick();
    // Frames the card to move and where it goes for a moment, or says that the
    // game can no longer be won.
    void HintClick();
    // The hint's frames on the table.
    THintFrame* Hint = nullptr;

    // --- the game it holds ------------------------------------------------------
    // The table: piles, records, rules; it shows itself through this window.
    TTable Table{*this};
    // The deck and its 52 cards; made by the first tick.
    std::unique_ptr<TTrump> Trump;
    // The one source of chance: every shuffle and every scattered face.
    TRandom Random;
    // The ticks of idle time: counted from the window's creation or from the
    // end of the last game.
    TTickSource Ticks;

    // The least time between two steps of a slide (SlideStepPause; zero paints
    // the steps as fast as they come).
    std::chrono::microseconds SlidePause = SlideStepPause;

    // --- the game's view of the screen -----------------------------------------
    void MoveCard(int s, int left, int top) override;
    void BringToFront(int s) override;
    void ShowCard(int s) override;
    void SetCardTransparent(int s, bool on) override;
    void ShowSlideStep(int s) override;
    void MarkWin() override;
    void ShowMessage(const std::string& text) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Where a scattered face lands (its top-left corner) and which it is.
    struct TFaceDraw {
        int X = 0;
        int Y = 0;
        int Face = 0;
    };
    // What every idle tick does before its draws: the deck made, the cards
    // hidden, the table no larger than the window.
    void ReadyScatter();
    // The draws and the stamp of one idle tick, once it is ready.
    void ScatterFace();
    // The three draws of one idle tick, in their order.
    TFaceDraw DrawFace(TRandom& random) const;
    // Works the idle ticks due by now.
    TWork WorkIdleTicks(std::chrono::steady_clock::time_point now);
    // Works count idle ticks at once, from the last backwards; returns the
    // faces stamped.
    std::int64_t ScatterBacklog(std::int64_t count);
    // The window can be seen: shown, not minimised, exposed.
    bool OnScreen() const;
    std::chrono::steady_clock::duration FramePeriod() const;
    // Sets a running timer to wake at then.
    void WakeAt(std::chrono::steady_clock::time_point then, std::chrono::steady_clock::time_point now);
    // Sets a running timer to wake as soon as the event loop comes round.
    void WakeSoon();

    // Paints the empty table, deals, starts the clock, and shows the panel and
    // the auto button as a new game has them.
    void StartGame();
    // The deck and its cards, hooked to the mouse handlers; made by the first
    // tick, or by a start press that comes before it.
    void CreateTrump();
    TCard* Card(int s) const;
    // Ends a card's hold on the mouse before a button deals or ends the game.
    void LetGoOfMouse();
    // The table grows with the cards shown on it, so that scroll bars come up
    // when a card put on a pile reaches past the visible table.
    void FitTableToCards();
    void ApplyFontPixelSizes();
    void SpaceRulesLines();
    void SetUpTableMenu();
    void TableMenu(const QPoint& at);
    bool CanHint() const;
    void LayOut();
    void SetPanelTimeColour(const QColor& colour);
    void SetPanelTimeText(const QString& text);
    // The time panel's own window, where it has one (under X11, from the first
    // game on).
    TLabelWindow* PanelTimeWindow = nullptr;
    // The window went to another screen: the table and the faces are drawn
    // again for its magnification.
    void ScreenChanged();

    TClock Now;
    std::chrono::steady_clock::time_point StartTime{};
    std::chrono::steady_clock::time_point NextSlideStep{}; // when the next step of a slide may start
    int SlideStepsShown = 0;                               // the steps of this slide that were on screen
    TPaceReport Pace;
    bool RulesPressed = false; // the left button went down on the rules text
    int CloseButtonMargin = 0; // from the close button's right edge to the panel's

    // --- the keyboard and the screen reader (TovrelKeys.cpp) -------------------
    // F2 and Ctrl+N, F5, F1 and Ctrl+Q press their buttons; 1 to 8, Enter and
    // Esc play the cards. Every control, and every card, has a Japanese name for
    // a screen reader.
public:
    // The buttons' keys, on the window: each presses its button as a click
    // does (the focus goes to the button, then the button's handler runs).
    QAction* ActionNew = nullptr;   // F2, Ctrl+N: 「新しいゲーム」
    QAction* ActionStart = nullptr; // F5: 「ゲーム開始」
    QAction* ActionRule = nullptr;  // F1: 「ルール」
    QAction* ActionClose = nullptr; // Ctrl+Q: 「終了」

    void DescribePlace(int s, int p, int depth) override;
    void MarkHeld(int s, bool on) override;

protected:
    // Keys 1 to 8, Enter and Esc, when the control with the focus did not take
    // them: typed into the rules text, they edit it.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The keys, the tooltips and the names; once, from the constructor, after
    // the buttons and the timer are hooked.
    void SetUpKeys();
    void PressButton(QPushButton* button);
    void DescribeAutoPlay();
    // The time panel's description is its time; set whenever the time changes.
    void DescribeTime();
    void DescribeCard(int s);

    std::array<QString, SlotCount> PlaceText; // where each card lies, in words
};
