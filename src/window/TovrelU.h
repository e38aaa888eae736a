#pragma once
// The main window: the table with its cards, the bottom panel with the six
// buttons and the time, and the rules text over the middle of the table. It
// holds its controls and their handlers, owns the game (TTable) and the one
// source of chance, and starts every game (StartGame). The rest has rooms of
// its own, which the window owns and calls: the table on screen
// (TTableScreen), when the window wakes and what each wake works
// (TWakeScheduler), the time panel (TTimePanel), the layout (TFormLayout), the
// menu of the table's background (TTableMenu), the record of the games played
// (TGameRecorder). From the menu it also opens the dialog that deals a deal by
// its number (TDealDialog) and the statistics (TStatsWindow).

#include "FormLayout.h"
#include "GameHistory.h"
#include "GameRecorder.h"
#include "PaceReport.h"
#include "RandomBelow.h"
#include "Solver.h"
#include "StatsWindow.h"
#include "Table.h"
#include "TableScreen.h"
#include "TimePanel.h"
#include "WakeScheduler.h"
#include "WindowColours.h"
#include "ui_TovrelU.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

class QAction;
class TDealDialog;
class TReviewWindow;
struct TReviewGame;
class TTableMenu;

// The spot painted where each pile stands; a card on it covers it completely.
constexpr int PileSpotWidth = 60;
constexpr int PileSpotHeight = 80;

class TFormClock : public QWidget, public Ui::TFormClock, private TWakeScheduler::TWindow
{
    Q_OBJECT
public:
    // Where the time comes from: a clock that never jumps (the game's time must
    // not follow changes of the wall clock). Tests give their own.
    using TClock = TWakeScheduler::TClock;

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
    // One tick of 1 ms: shows a game's time, or while none runs scatters a face
    // over the table.
    void TimerSakuseiTimer();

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

    // Paints the empty table, deals, starts the clock, and shows the panel and
    // the auto button as a new game has them. Every game starts here: one the
    // record is told was dealt as dealt says, or an unfinished one taken up
    // again (resumed), which comes back as it stood.
    void StartGame(TDealt dealt = TDealt::Start, const TResumable* resumed = nullptr);

    // Deals deal number `number` (FirstDealNumber .. LastDealNumber, a range
    // error otherwise) as a new game: the deck takes that deal's order, which
    // draws nothing from the game's source of chance, and 「ゲーム開始」 deals it
    // again afterwards.
    void DealNumber(qint64 number);

    // Shows the window as the player left it: its size, maximised or full
    // screen, as the record kept them; the first time as designed.
    void ShowAsKept();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The window closes and the program ends: the record keeps the game.
    void closeEvent(QCloseEvent* event) override;
    // Keys 1 to 8, Enter and Esc, when the control with the focus did not take
    // them: typed into the rules text, they edit it (TovrelKeys.cpp).
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The tests reach the game through this one friend (window_test_support.h).
    friend struct TFormSeam;

    // --- what the wakes ask of the window --------------------------------------
    bool OnScreen() const override;
    double RefreshRate() const override;
    bool Playing() const override;
    void PlayingTick() override;

    // --- taking moves back, and hints ------------------------------------------
    // The entries of the table's menu, which are also keys: Ctrl+Z, Ctrl+Shift+Z
    // or Ctrl+Y, and H.
    void SetUpTableMenu();
    void UndoClick();
    void RedoClick();
    // Frames the card to move and where it goes for a moment, or says that the
    // game can no longer be won.
    void HintClick();
    bool CanHint() const;

    // --- the record of the games played ----------------------------------------
    // Made at the first need of it, not before: the record's file is opened at
    // its first use, after the window is up.
    TGameRecorder& Record();
    // Records what a command made, and ends a game it won.
    void Recorded(const TCommandResult& made);
    // Ctrl+R, and the menu's 「中断したゲームを再開」: the most recent
    // unfinished game, as it stood when it was left.
    void ResumeClick();
    bool CanResume();

    // --- numbered deals, the statistics, and whether a deal can be won --------
    // Ctrl+D, and the menu's 「番号を指定して配る…」: the dialog, which deals the
    // number it is given.
    void DealNumberClick();
    // Ctrl+I, and the menu's 「成績…」: the statistics window, one at a time.
    void StatsClick();
    // What the statistics window may ask of the window.
    TStatsWindow::TAccess StatsAccess();
    // 「この配り方で遊ぶ」: the game's deal dealt again as a new game, by its
    // number where it has one.
    void PlayAgain(const TGameSummary& game);
    // The menu's 「この配り方は揃えられますか」: the solver's word on the game on
    // the table, from its deal and from where it stands, in a box.
    void JudgeClick();
    // The solver's word on a game of the record: on its deal, and, for the
    // game on the table, on where it stands too.
    QString Judge(const TGameSummary& game);
    // 「取り込む…」 in the statistics window: a file the player chooses merged
    // into the record; what was done, in words, or nothing when none was chosen.
    std::optional<QString> ImportGames();
    // Ctrl+T, and the menu's 「今日の配り方」: the day's deal on the player's
    // calendar. Ctrl+Shift+N, and 「揃えられる配り方で新しいゲーム」: a deal the
    // solver has shown can be won, drawn from a generator of its own.
    void TodaysDealClick();
    // Ctrl+L, and the menu's 「どこで揃わなくなったか」: the coach's answer in a
    // box; where a step lost a winnable game, 「その手の前に戻す」 takes the
    // table back to the position before it.
    void LostStepClick();
    void GoBackTo(int position);
    // The menu's 「このゲームを振り返る」, and 「振り返る」 in the statistics
    // window: the review window for a game, one at a time; from it
    // 「この局面から遊ぶ」 deals the game again and plays it up to the step chosen.
    void ReviewTableClick();
    void OpenReview(TReviewGame game, std::optional<qint64> number);
    void ReviewRecorded(const TGameSummary& summary);
    void PlayFrom(const TReviewGame& game, int position, std::optional<qint64> number);
    QPointer<TReviewWindow> Review;
    // The deck's order before the deal of the game on the table.
    std::array<TIdentity, SlotCount> TableOrder{};
    // Ctrl+M, and the menu's 「お手本を見せる」: the solver's line from the
    // table as it stands, a move at a time at a pace a player can follow; any
    // key or click, or the entry again, stops it there.
    void DemonstrateClick();
    bool Demonstrating() const;
    void DemonstrationStep();
    void StopDemonstration();
    static constexpr int DemoPace = 700; // milliseconds from one move to the next
    QTimer DemoTimer;
    std::vector<TMove> DemoLine;
    std::size_t DemoNext = 0;
    bool DemoAutoWasOn = false;
    void WinnableDealClick();
    // The deck takes order, which is the deal number's when there is one, and
    // is dealt as dealt says: a new game, which draws nothing from the game's
    // source of chance.
    void DealOrder(const std::array<TIdentity, SlotCount>& order, std::optional<qint64> number, TDealt dealt);
    // No card is in the hand, of the mouse or of the keys.
    bool HandEmpty() const;

    // What the record has to say (it cannot be read or written), in a box of
    // its own once the command at hand is over.
    void TellRecord(const QString& text);
    // The tooltip of 「ゲーム開始」, which names Ctrl+R while there is a game to
    // resume; looked up as the tooltip is about to show.
    void DescribeStartButton();

    // --- the keyboard (TovrelKeys.cpp) -----------------------------------------
    // F2 and Ctrl+N, F5, F1 and Ctrl+Q press their buttons; the buttons'
    // tooltips name their keys. Once, from the constructor.
    void SetUpKeys();
    // As a click does: the focus goes to the button, then its handler runs.
    void PressButton(QPushButton* button);

    // Ends a card's hold on the mouse before a button deals or ends the game.
    void LetGoOfMouse();
    // The auto button says to a screen reader whether auto-play is on.
    void DescribeAutoPlay();
    // The window went to another screen, or was minimised or restored.
    void ScreenChanged();
    void WindowStateChanged();

    // --- the table at the window's size ------------------------------------------
    // The zoom at which the table fits the table area now, for the table and
    // the rules text on it.
    void FitZoom();
    // F11 and the menu's 「全画面表示」.
    void ToggleFullScreen();
    // The window's size (when neither maximised nor full screen) and state.
    TWindowPlace Place() const;
    // The size or state changed: kept in the record a moment after the player
    // changed it (not while a window edge is being dragged).
    void PlaceChanged();
    void KeepPlace();
    static constexpr int KeepPlaceDelay = 500; // milliseconds
    QTimer KeepPlaceSoon;
    std::optional<TWindowPlace> KeptPlace; // the place shown at start, then each kept
    QSize NormalSize;                      // the size before maximising
    bool MaximisedBeforeFullScreen = false;

    TRandom Random; // the one source of chance: every shuffle and every scattered face
    TPaceReport Pace;
    std::unique_ptr<TFormLayout> Layout;
    std::unique_ptr<TTimePanel> Panel;
    std::unique_ptr<TTableScreen> Screen;
    // The game's history: the states, where the game stands in them, the
    // moves that made them and what the solver said of them. The table
    // writes it as its commands make steps; the coach and the review read it.
    TGameHistory Steps;
    // The table: piles, records, rules, the hand; it shows itself through
    // Screen and keeps its history in Steps.
    std::unique_ptr<TTable> Table;
    std::unique_ptr<TWakeScheduler> Scheduler;
    TTableMenu* Menu = nullptr;

    // The buttons' keys, on the window: each presses its button.
    QAction* ActionNew = nullptr;   // F2, Ctrl+N: 「新しいゲーム」
    QAction* ActionStart = nullptr; // F5: 「ゲーム開始」
    QAction* ActionRule = nullptr;  // F1: 「ルール」
    QAction* ActionClose = nullptr; // Ctrl+Q: 「終了」
    // The table menu's entries.
    QAction* ActionUndo = nullptr;
    QAction* ActionRedo = nullptr;
    QAction* ActionHint = nullptr;
    QAction* ActionResume = nullptr;
    QAction* ActionDeal = nullptr;
    QAction* ActionStats = nullptr;
    QAction* ActionJudge = nullptr;
    QAction* ActionFullScreen = nullptr;
    QAction* ActionToday = nullptr;
    QAction* ActionLostStep = nullptr;
    QAction* ActionReview = nullptr;
    QAction* ActionDemonstrate = nullptr;
    QAction* ActionWinnable = nullptr;
    // The winnable deals' own generator, from the moment the program started:
    // never the game's source of chance.
    std::uint64_t WinnableState = 0;
    std::unique_ptr<TGameRecorder> Recorder;

    // The number of the deck as it lies, when it lies as a numbered deal: dealt
    // by its number, or a game with a number dealt again or resumed. A
    // shuffle forgets it; 「ゲーム開始」 deals it again and keeps it.
    std::optional<qint64> DeckNumber;
    // The deal dialog and the statistics window while they are open.
    QPointer<TDealDialog> DealDialog;
    QPointer<TStatsWindow> Stats;

    bool RulesPressed = false; // the left button went down on the rules text
};
