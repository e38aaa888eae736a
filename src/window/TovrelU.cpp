#include "TovrelU.h"

#include "Coach.h"
#include "DealDialog.h"
#include "Deals.h"
#include "GameHistory.h"
#include "HintFrame.h"
#include "ReviewWindow.h"
#include "Solver.h"
#include "StoreTexts.h"
#include "TableMenu.h"
#include "TableZoom.h"
#include "TovrelApp.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStringList>
#include <QWindow>

#include <algorithm>
#include <limits>
#include <utility>

namespace
{
const QString AutoCaption = QStringLiteral("自動");   // the auto button offers auto-play
const QString ManualCaption = QStringLiteral("手動"); // ... or the way back to manual play

const char* const NoWinLeft = "この局面からはもう揃いません。";
const char* const NoMoveLeft = "動かせるカードがありません。";

// The tooltips of 「ゲーム開始」, without and with a game to resume.
const QString StartTip = QStringLiteral("同じ配り方でもう一度配る（F5）");
const QString StartTipResume = QStringLiteral("同じ配り方でもう一度配る（F5）。中断したゲームの再開は Ctrl+R");

// Whether the solver finds a way to complete the dial from a position, within
// the hint's time, in the player's words.
QString VerdictOn(const TPosition& position)
{
    switch (Solve(position).Verdict) {
    case TVerdict::Won:
        return QStringLiteral("揃えられます");
    case TVerdict::Lost:
        return QStringLiteral("もう揃いません");
    case TVerdict::Unknown:
        break;
    }
    return QStringLiteral("わかりません");
}

// The solver's word on a deal, as the table's menu and the statistics window
// both give it: from the deal, and, for the game on the table, from where it
// stands now.
QString VerdictText(const TDeckOrder& deal, const std::optional<TPosition>& now)
{
    QString text = QStringLiteral("配ったときから：") + VerdictOn(DealtPosition(IdentitiesOf(deal)));
    if (now)
        text += QStringLiteral("\nいまの局面から：") + VerdictOn(*now);
    return text;
}
} // namespace

TFormClock::TFormClock(TClock clock, QWidget* parent) : QWidget(parent)
{
    setupUi(this);
    Layout = std::make_unique<TFormLayout>(*this, *this);

    QPalette window = palette();
    window.setColor(QPalette::Window, clBtnFace);
    setPalette(window);
    QPalette memo = MemoRule->palette();
    memo.setColor(QPalette::Base, clOlive);
    MemoRule->setPalette(memo);
    Panel = std::make_unique<TTimePanel>(*PanelTime);

    // The table area never takes the keyboard focus, nor do its scroll bars.
    TableArea->viewport()->setFocusPolicy(Qt::NoFocus);
    TableArea->horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
    TableArea->verticalScrollBar()->setFocusPolicy(Qt::NoFocus);

    // The rules text paints all of its inside itself: the table's faces landing
    // under it need no repaint, which would paint the text again over them.
    ImageTable->CoverWith(MemoRule);
    MemoRule->installEventFilter(this);
    MemoRule->viewport()->installEventFilter(this);
    MemoRule->setFocus();
    MemoRule->setAccessibleName(QStringLiteral("ルール"));

    // Every handler runs guarded: an error in the game shows the error box and
    // abandons just that handler.
    const auto on = [this](QPushButton* button, void (TFormClock::*handler)()) {
        connect(button, &QPushButton::clicked, this, [this, handler] { RunHandler([&] { (this->*handler)(); }); });
    };
    on(ButtonStart, &TFormClock::ButtonStartClick);
    on(ButtonNew, &TFormClock::ButtonNewClick);
    on(ButtonGiveUp, &TFormClock::ButtonGiveUpClick);
    on(ButtonJidou, &TFormClock::ButtonJidouClick);
    on(ButtonRule, &TFormClock::ButtonRuleClick);
    on(ButtonClose, &TFormClock::ButtonCloseClick);
    // Auto-play is switched by its button and off again with every deal; these
    // run after the buttons' own handlers.
    for (QPushButton* button : {ButtonStart, ButtonNew, ButtonJidou})
        connect(button, &QPushButton::clicked, this, &TFormClock::DescribeAutoPlay);

    // The window opens in the middle of the screen.
    if (const QScreen* desktop = screen())
        move(desktop->availableGeometry().center() - rect().center());

    TTableScreen::THooks hooks;
    hooks.CardMouseDown = [this](TCard* sender, Qt::MouseButton button, TShiftState shift, int x, int y) {
        RunHandler([&] { CardMouseDown(sender, button, shift, x, y); });
    };
    hooks.CardMouseUp = [this](TCard* sender, Qt::MouseButton button, TShiftState shift, int x, int y) {
        RunHandler([&] { CardMouseUp(sender, button, shift, x, y); });
    };
    hooks.CardMouseMove = [this](TCard* sender, TShiftState shift, int x, int y) {
        RunHandler([&] { CardMouseMove(sender, shift, x, y); });
    };
    hooks.DeckMade = [this](TTrump& deck) { Table->SetTrump(&deck); };
    // A game ends as its message closes: idle time starts then.
    hooks.MessageClosed = [this] { Scheduler->IdleStarts(); };
    // The record hears of each step as it is made, and of the end before the
    // end message shows.
    hooks.RedrawTable = [this] { DrawTable(); };
    Screen = std::make_unique<TTableScreen>(*this, *ImageTable, *Panel, Random, Pace, std::move(hooks));
    Table = std::make_unique<TTable>(*Screen, Steps);

    TimerSakusei = new QTimer(this);
    TWakeScheduler::TWindow& woken = *this;
    Scheduler = std::make_unique<TWakeScheduler>(*TimerSakusei, std::move(clock), woken, *Screen, Pace);
    connect(TimerSakusei, &QTimer::timeout, this, [this] { RunHandler([this] { Scheduler->CatchUp(); }); });

    // However the program ends (a logout closes no window), the record keeps
    // the time of the game and lets it go for a later start to resume.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (Recorder)
            Recorder->Quit();
    });

    // The table fills the window at every size: it zooms, the game still
    // counting in the designed table's pixels.
    setMinimumSize(Layout->MinimumWidth(), Layout->MinimumHeight());
    for (QScrollBar* bar : {TableArea->horizontalScrollBar(), TableArea->verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] { Screen->Scrolled(); });
    FitZoom();
    KeepPlaceSoon.setSingleShot(true);
    KeepPlaceSoon.setInterval(KeepPlaceDelay);
    connect(&KeepPlaceSoon, &QTimer::timeout, this, [this] { RunHandler([this] { KeepPlace(); }); });

    WinnableState = deals::WinnableDealSeed(std::chrono::system_clock::now());
    DemoTimer.setInterval(DemoPace);
    connect(&DemoTimer, &QTimer::timeout, this, [this] { RunHandler([this] { DemonstrationStep(); }); });
    SetUpTableMenu();
    SetUpKeys();
    ButtonStart->installEventFilter(this);
    DescribeAutoPlay();
    FormCreate();
    // The first wake comes a tick after creation; each wake sets the next.
    Scheduler->Start();
}

TFormClock::~TFormClock()
{
    // The rules text outlives this part of the window while Qt takes the
    // widgets down; it must not report its lost focus to a window that is gone.
    MemoRule->removeEventFilter(this);
    MemoRule->viewport()->removeEventFilter(this);
    if (QWindow* native = windowHandle())
        native->removeEventFilter(this);
}

void TFormClock::FormCreate()
{
    Table->InitLayout();
}

void TFormClock::DrawTable()
{
    ImageTable->Fill(QRect(0, 0, TTableImage::PictureWidth, TTableImage::PictureHeight), clTeal);
    for (int p = 1; p <= rules::PileTotal; ++p) {
        const TPoint anchor = Table->PilePos(p);
        ImageTable->Fill(QRect(anchor.x, anchor.y, PileSpotWidth, PileSpotHeight), clAqua);
    }
    Screen->TableDrawn();
}

void TFormClock::TimerSakuseiTimer()
{
    if (Table->Playing()) {
        Panel->ShowTime(std::chrono::duration_cast<std::chrono::seconds>(Scheduler->GameTime()));
        return;
    }
    // No game: scatter faces over the table.
    Screen->ReadyScatter();
    Screen->ScatterFace();
}

// --- what the wakes ask of the window ------------------------------------------

bool TFormClock::OnScreen() const
{
    return Screen->OnScreen();
}

double TFormClock::RefreshRate() const
{
    const QScreen* display = screen();
    return display != nullptr ? display->refreshRate() : 0;
}

bool TFormClock::Playing() const
{
    return Table->Playing();
}

void TFormClock::PlayingTick()
{
    TimerSakuseiTimer();
}

// --- buttons -----------------------------------------------------------------

void TFormClock::StartGame(TDealt dealt, const TResumable* taken)
{
    const TGameRecord* resumed = taken == nullptr ? nullptr : &taken->Game;
    // A press before the first tick finds no deck yet: make it as that tick would.
    TTrump& deck = Screen->MakeDeck();
    // A game taken up again is dealt from its own deck order, which then stays,
    // so that 「ゲーム開始」 deals it again as it would have.
    if (resumed != nullptr)
        deck.Arrange(IdentitiesOf(resumed->Deck));
    // The order the deal is made from, for the record of a new game.
    const TDeckOrder order = resumed == nullptr ? DeckOrderOf(deck) : resumed->Deck;
    TableOrder = IdentitiesOf(order);
    DrawTable();
    Table->DealAndPlay();
    if (resumed != nullptr) {
        // Its history as the check rebuilt it, through the same rules that
        // made its steps (each leading where it led): the table goes to the
        // game's position in it, the undone steps there for redo, and is
        // shown as it stood.
        Steps = taken->History;
        Table->GoToStep(resumed->Position);
        Table->SetAutoMode(resumed->AutoPlay);
        Table->LayOut();
        Record().Resumed(*resumed);
        DeckNumber = resumed->DealNumber;
    } else {
        Record().GameDealt(order, dealt, DeckNumber);
    }
    Scheduler->GameStarts(std::chrono::seconds(resumed != nullptr ? resumed->Seconds : 0));
    Panel->GameStarts();
    ButtonJidou->setText(Table->AutoMode() ? ManualCaption : AutoCaption);
    DescribeAutoPlay();
    Scheduler->WakeSoon(); // the panel shows the new game's time at once
}

void TFormClock::ButtonStartClick()
{
    LetGoOfMouse();
    // The idle ticks up to the press come first, as they would have with a
    // wake every tick.
    Scheduler->CatchUpIdle();
    StartGame();
}

void TFormClock::ButtonNewClick()
{
    LetGoOfMouse();
    // The shuffle draws after every idle tick up to the press.
    Scheduler->CatchUpIdle();
    Screen->MakeDeck().Shuffle(Random);
    DeckNumber.reset();
    StartGame(TDealt::New);
}

void TFormClock::DealNumber(qint64 number)
{
    // A number that is no deal's changes nothing.
    DealOrder(NumberedOrder(number), number, TDealt::Number);
}

void TFormClock::DealOrder(const std::array<TIdentity, SlotCount>& order, std::optional<qint64> number, TDealt dealt)
{
    LetGoOfMouse();
    // The idle ticks up to the deal come first, as before any deal; the deal
    // itself draws nothing from the game's source of chance.
    Scheduler->CatchUpIdle();
    Screen->MakeDeck().Arrange(order);
    DeckNumber = number;
    StartGame(dealt);
}

void TFormClock::ButtonGiveUpClick()
{
    LetGoOfMouse();
    // The end is recorded before its message shows.
    if (Table->Playing())
        Record().GameEnded(false);
    Table->GameOver(false);
}

void TFormClock::ButtonJidouClick()
{
    LetGoOfMouse();
    // Switching on sweeps the tableau at once; the button already offers the
    // way back while the cards slide.
    if (!Table->AutoMode()) {
        ButtonJidou->setText(ManualCaption);
        ButtonJidou->repaint();
    }
    const TPaceReport::TSweepSpan sweep(Pace);
    Recorded(Table->ToggleAutoMode());
    const bool on = Table->AutoMode();
    ButtonJidou->setText(on ? ManualCaption : AutoCaption);
    if (Table->Playing())
        Record().AutoPlaySet(on);
}

void TFormClock::ButtonRuleClick()
{
    MemoRule->setVisible(MemoRule->isHidden());
}

void TFormClock::ButtonCloseClick()
{
    close();
}

void TFormClock::MemoRuleClick()
{
    // The text hands the keyboard focus to the window itself, not to the next
    // control in the tab order: a button that took it would answer the next
    // Space or Return, and 「終了」 would end the game.
    if (MemoRule->hasFocus())
        setFocus(Qt::OtherFocusReason);
    MemoRule->hide();
}

void TFormClock::DescribeAutoPlay()
{
    ButtonJidou->setAccessibleDescription(Table->AutoMode() ? QStringLiteral("自動で文字盤へ送る：オン")
                                                            : QStringLiteral("自動で文字盤へ送る：オフ"));
}

bool TFormClock::eventFilter(QObject* watched, QEvent* event)
{
    if (Demonstrating() && (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress ||
                            event->type() == QEvent::MouseButtonDblClick)) {
        // The player takes over: the key or the click only stops the
        // demonstration.
        RunHandler([this] { StopDemonstration(); });
        return true;
    }
    if (watched == ButtonStart && event->type() == QEvent::ToolTip) {
        RunHandler([this] { DescribeStartButton(); });
    } else if (watched == MemoRule && event->type() == QEvent::FocusOut) {
        // Only a move of the focus inside the window counts: the window losing
        // its activation, or the text's own context menu, leave the text alone.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            MemoRuleClick();
    } else if (watched == windowHandle() && event->type() == QEvent::Expose) {
        // Shown or hidden: the next wake follows at once, working the ticks left
        // due meanwhile, or setting the timer to sleep.
        Scheduler->WakeSoon();
    } else if (watched == MemoRule->viewport() &&
               (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        // A click is a press and a release of the left button on the text.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return QWidget::eventFilter(watched, event);
        if (event->type() == QEvent::MouseButtonPress)
            RulesPressed = true;
        else if (std::exchange(RulesPressed, false) &&
                 MemoRule->viewport()->rect().contains(mouse->position().toPoint()))
            MemoRuleClick();
    }
    return QWidget::eventFilter(watched, event);
}

// --- cards and the mouse -----------------------------------------------------

void TFormClock::CardMouseDown(TCard* sender, Qt::MouseButton, TShiftState shift, int x, int y)
{
    // A card taken into the hand has not moved yet, but the hint is done with.
    Screen->Hint().Clear();
    Recorded(Table->CardMouseDown(sender->Tag(), shift.Double, x, y));
}

void TFormClock::CardMouseMove(TCard* sender, TShiftState, int x, int y)
{
    // A dragged card stays inside the part of the table the player sees, which
    // the scroll bars may have moved once a long pile made the table grow; so
    // dragging alone never makes the table scroll.
    const QWidget* visible = TableArea->viewport();
    const QRect seen(TableArea->horizontalScrollBar()->value(), TableArea->verticalScrollBar()->value(),
                     visible->width(), visible->height());
    Table->CardMouseMove(sender->Tag(), x, y, Screen->Reach(seen));
}

void TFormClock::CardMouseUp(TCard* sender, Qt::MouseButton, TShiftState, int, int)
{
    const TPaceReport::TSweepSpan sweep(Pace);
    Recorded(Table->CardMouseUp(sender->Tag()));
}

void TFormClock::Recorded(const TCommandResult& made)
{
    // What the command made, in the order it made it; a won game's end is
    // recorded before its message shows, and the message ends the game.
    if (made.Restacked)
        Record().StackingChanged(*made.Restacked);
    if (made.Step)
        Record().StepMade(*made.Step);
    if (made.Moved)
        Record().HistoryMoved(*made.Moved);
    if (made.Won) {
        if (Table->Playing())
            Record().GameEnded(true);
        Table->GameOver(true);
    }
}

void TFormClock::LetGoOfMouse()
{
    // A button pressed from the keyboard while a card is dragged: the table
    // puts the card back, and the card must stop holding the mouse, or its
    // release would arrive as the end of a drag that no longer runs.
    if (QWidget* holder = QWidget::mouseGrabber(); holder != nullptr && qobject_cast<TCard*>(holder) != nullptr)
        holder->releaseMouse();
}

// --- taking moves back, and hints --------------------------------------------

void TFormClock::SetUpTableMenu()
{
    Menu = new TTableMenu(*this, *ImageTable);
    ActionUndo = Menu->Add(
        QStringLiteral("一手戻す"), {QKeySequence(Qt::CTRL | Qt::Key_Z)}, [this] { UndoClick(); },
        [this] { return Table->CanUndo(); });
    ActionRedo = Menu->Add(
        QStringLiteral("やり直す"),
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}, [this] { RedoClick(); },
        [this] { return Table->CanRedo(); });
    ActionHint = Menu->Add(
        QStringLiteral("ヒント"), {QKeySequence(Qt::Key_H)}, [this] { HintClick(); }, [this] { return CanHint(); });
    ActionResume = Menu->Add(
        QStringLiteral("中断したゲームを再開"), {QKeySequence(Qt::CTRL | Qt::Key_R)}, [this] { ResumeClick(); },
        [this] { return CanResume(); });
    ActionDeal = Menu->Add(
        QStringLiteral("番号を指定して配る…"), {QKeySequence(Qt::CTRL | Qt::Key_D)}, [this] { DealNumberClick(); },
        [this] { return HandEmpty(); });
    // Deals worth playing: the day's deal, the same for every player on the
    // same date, and a deal the solver has shown can be won. Both are
    // numbered deals, chosen without a draw from the game's source of chance.
    ActionToday = Menu->Add(
        QStringLiteral("今日の配り方"), {QKeySequence(Qt::CTRL | Qt::Key_T)}, [this] { TodaysDealClick(); },
        [this] { return HandEmpty(); });
    ActionWinnable = Menu->Add(
        QStringLiteral("揃えられる配り方で新しいゲーム"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N)},
        [this] { WinnableDealClick(); }, [this] { return HandEmpty(); });
    // The coach: where the game on the table stopped being winnable, with the
    // way back to the position before that step.
    ActionLostStep = Menu->Add(
        QStringLiteral("どこで揃わなくなったか"), {QKeySequence(Qt::CTRL | Qt::Key_L)}, [this] { LostStepClick(); },
        [this] { return CanHint(); });
    // The coach shows the way: the solver's line played out a move at a time.
    ActionDemonstrate = Menu->Add(
        QStringLiteral("お手本を見せる"), {QKeySequence(Qt::CTRL | Qt::Key_M)}, [this] { DemonstrateClick(); },
        [this] { return CanHint() || Demonstrating(); });
    // The review of the game on the table: its steps, the coach's word on each.
    ActionReview = Menu->Add(
        QStringLiteral("このゲームを振り返る"), {}, [this] { ReviewTableClick(); }, [this] { return CanHint(); });
    // The solver's word on the game on the table, as the hint asks it.
    ActionJudge = Menu->Add(
        QStringLiteral("この配り方は揃えられますか"), {}, [this] { JudgeClick(); }, [this] { return CanHint(); });
    ActionStats = Menu->Add(
        QStringLiteral("成績…"), {QKeySequence(Qt::CTRL | Qt::Key_I)}, [this] { StatsClick(); },
        [this] { return HandEmpty(); });
    // The table zoomed to the whole screen, and back. Escape keeps its
    // meaning: it puts the card in the hand back.
    ActionFullScreen = Menu->Add(
        QStringLiteral("全画面表示"), {QKeySequence(Qt::Key_F11)}, [this] { ToggleFullScreen(); }, [] { return true; });
    ActionFullScreen->setCheckable(true);
}

bool TFormClock::HandEmpty() const
{
    return !Table->Dragging() && !Table->KeyHolding();
}

bool TFormClock::CanHint() const
{
    return Screen->Deck() != nullptr && Table->Playing() && HandEmpty();
}

void TFormClock::UndoClick()
{
    Recorded(Table->Undo());
}

void TFormClock::RedoClick()
{
    Recorded(Table->Redo());
}

void TFormClock::HintClick()
{
    if (!CanHint())
        return;
    THintFrame& frames = Screen->Hint();
    frames.Clear();
    Record().HintAsked();
    const THint hint = ::Hint(PositionOf(*Table, *Screen->Deck()));
    if (hint.Verdict == TVerdict::Lost) {
        Screen->ShowMessage(NoWinLeft);
        return;
    }
    if (!hint.Move) {
        Screen->ShowMessage(NoMoveLeft);
        return;
    }
    // The card to move, and where it goes: onto the top card of the pile, or
    // the pile's empty place.
    const auto cardAt = [this](int p, int k) {
        const TPoint at = k == 0 ? Table->PilePos(p) : Table->CardPos(Table->PileCards(p, k));
        return QRect(at.x, at.y, CardWidth, CardHeight);
    };
    frames.Show(cardAt(hint.Move->From, Table->PileCount(hint.Move->From)),
                cardAt(hint.Move->To, Table->PileCount(hint.Move->To)));
}

// --- the record of the games played ---------------------------------------------

TGameRecorder& TFormClock::Record()
{
    if (!Recorder) {
        // The player's data folder; none found, the record says so and the
        // game plays on without it.
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        const QString path = folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("record.sqlite"));
        Recorder = std::make_unique<TGameRecorder>(
            Steps, path,
            [this] {
                // A game left running for decades still reads as a time, not
                // as a number wrapped round past what an int holds.
                const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(Scheduler->GameTime()).count();
                return static_cast<int>(std::clamp<decltype(seconds)>(seconds, 0, std::numeric_limits<int>::max()));
            },
            [this](const QString& text) { TellRecord(text); });
    }
    return *Recorder;
}

bool TFormClock::CanResume()
{
    return HandEmpty() && Record().CanResume();
}

void TFormClock::ResumeClick()
{
    if (!HandEmpty())
        return;
    LetGoOfMouse();
    // The idle ticks up to the press come first, as before any deal.
    Scheduler->CatchUpIdle();
    const std::optional<TResumable> game = Record().TakeResumable();
    if (!game)
        return;
    Screen->Hint().Clear();
    StartGame(game->Game.Dealt, &*game);
}

// --- numbered deals, the statistics, and whether a deal can be won ---------------

void TFormClock::DealNumberClick()
{
    if (!HandEmpty())
        return;
    if (DealDialog) {
        DealDialog->activateWindow();
        return;
    }
    DealDialog = new TDealDialog(DeckNumber, this);
    TDealDialog* dialog = DealDialog;
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        if (const std::optional<qint64> number = dialog->Number())
            RunHandler([&] { DealNumber(*number); });
    });
    connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
    dialog->open();
}

void TFormClock::StatsClick()
{
    if (!HandEmpty())
        return;
    if (Stats) {
        Stats->activateWindow();
        return;
    }
    Stats = new TStatsWindow(StatsAccess(), this);
    connect(Stats, &QDialog::finished, Stats, &QObject::deleteLater);
    Stats->open();
}

TStatsWindow::TAccess TFormClock::StatsAccess()
{
    TStatsWindow::TAccess access;
    access.Games = [this] { return Record().Games(); };
    access.Clear = [this] { return Record().Clear(); };
    access.PlayAgain = [this](const TGameSummary& game) { RunHandler([&] { PlayAgain(game); }); };
    access.Review = [this](const TGameSummary& game) { RunHandler([&] { ReviewRecorded(game); }); };
    access.Import = [this]() -> std::optional<QString> {
        std::optional<QString> said;
        RunHandler([&] { said = ImportGames(); });
        return said;
    };
    access.Judge = [this](const TGameSummary& game) {
        QString text;
        RunHandler([&] { text = Judge(game); });
        return text;
    };
    return access;
}

void TFormClock::LostStepClick()
{
    if (!CanHint())
        return;
    // The steps done, played again on a table of the coach's own: the table
    // on screen is not touched while the solver looks.
    // What the solver said of a position once is kept with the history.
    const TLostStep answer = FindLostStep(HistoryOfTable(*Table, *Screen->Deck()), {}, &Steps);
    const QString text = QString::fromStdString(LostStepSentence(answer));
    if (answer.Verdict != TGameVerdict::LostAtStep) {
        Screen->Inform(text);
        return;
    }
    if (Screen->Ask(text, QStringLiteral("その手の前に戻す"), QStringLiteral("閉じる")))
        GoBackTo(answer.Step - 1);
}

void TFormClock::GoBackTo(int position)
{
    // As undo takes steps back, all at once: redo brings them again, and the
    // record counts them taken back (a win after it is a win with help).
    if (!HandEmpty() || !Table->Playing() || position >= Table->History().Position())
        return;
    Screen->Hint().Clear();
    Table->GoToStep(position);
    Table->LayOut();
    Record().HistoryMoved(position);
}

bool TFormClock::Demonstrating() const
{
    return DemoTimer.isActive();
}

void TFormClock::DemonstrateClick()
{
    if (Demonstrating()) {
        StopDemonstration();
        return;
    }
    if (!CanHint())
        return;
    Screen->Hint().Clear();
    const TDemonstration shown = Demonstration(PositionOf(*Table, *Screen->Deck()));
    if (shown.Verdict != TVerdict::Won || shown.Line.empty()) {
        Screen->Inform(shown.Verdict == TVerdict::Lost ? QString::fromUtf8(NoWinLeft)
                                                       : QStringLiteral("わかりませんでした。"));
        return;
    }
    // The line counts on no sweep between its moves: auto-play rests while it
    // plays, and comes back as it was.
    DemoLine = shown.Line;
    DemoNext = 0;
    DemoAutoWasOn = Table->AutoMode();
    Table->SetAutoMode(false);
    // Any key or click stops it where it is.
    qApp->installEventFilter(this);
    DemoTimer.start();
}

void TFormClock::DemonstrationStep()
{
    if (!Table->Playing() || !HandEmpty() || DemoNext >= DemoLine.size()) {
        StopDemonstration();
        return;
    }
    const TMove move = DemoLine[DemoNext++];
    const int s = Table->PileCards(move.From, Table->PileCount(move.From));
    const TPoint from = Table->CardPos(s);
    // The step is made through the rules, as the record will play it again;
    // the card then slides there as auto-play's cards do.
    if (!Table->ReplayStep(TableMoveOf(*Table, move))) {
        StopDemonstration();
        return;
    }
    Screen->BringToFront(s);
    Screen->SlideCard(s, from, Table->CardPos(s));
    Table->LayOut();
    Record().StepMade(Table->History().Entry(Table->History().Position()));
    if (DemoNext < DemoLine.size())
        return;
    // The whole line: the dial is complete, and the game ends as a win shows,
    // recorded as the demonstration's.
    DemoTimer.stop();
    qApp->removeEventFilter(this);
    Table->SetAutoMode(DemoAutoWasOn);
    Record().Demonstrated();
    TCommandResult finished;
    finished.Won = Table->DialComplete();
    Recorded(finished);
}

void TFormClock::StopDemonstration()
{
    if (!Demonstrating())
        return;
    DemoTimer.stop();
    qApp->removeEventFilter(this);
    Table->SetAutoMode(DemoAutoWasOn);
    // Play goes on from where it stands; the game had help.
    if (Table->Playing())
        Record().HintAsked();
}

void TFormClock::ReviewTableClick()
{
    if (!CanHint())
        return;
    TReviewGame game{TableOrder, {}};
    for (int step = 1; step <= Table->History().Position(); ++step)
        game.Moves.push_back(Table->History().Move(step));
    OpenReview(std::move(game), DeckNumber);
}

void TFormClock::ReviewRecorded(const TGameSummary& summary)
{
    const std::optional<TGameRecord> game = Record().Load(summary.Id);
    if (!game)
        return;
    // The steps done, as the record keeps them; those taken back are not the game's.
    TReviewGame review{IdentitiesOf(game->Deck), {}};
    for (const TStepRecord& step : game->Steps)
        if (step.N <= game->Position)
            review.Moves.push_back(TableMove(step.Move));
    OpenReview(std::move(review), game->DealNumber);
}

void TFormClock::OpenReview(TReviewGame game, std::optional<qint64> number)
{
    if (Review)
        Review->close();
    TReviewAccess access;
    access.PlayFrom = [this, number](const TReviewGame& played, int position) {
        RunHandler([&] { PlayFrom(played, position, number); });
    };
    // Over the statistics window when it asked (it holds the window's input
    // while it is open), else over the table.
    QWidget* over = Stats != nullptr ? static_cast<QWidget*>(Stats) : this;
    Review = new TReviewWindow(std::move(game), std::move(access), over);
    Review->setAttribute(Qt::WA_DeleteOnClose);
    Review->show();
}

void TFormClock::PlayFrom(const TReviewGame& game, int position, std::optional<qint64> number)
{
    if (!HandEmpty())
        return;
    if (Stats)
        Stats->close(); // play goes on on the table
    // The game's deal dealt again as a game of its own, its steps up to the
    // position played through the same rules and recorded one by one; a game
    // begun so has had help.
    DealOrder(game.Order, number, TDealt::Start);
    const int steps = std::min(position, static_cast<int>(game.Moves.size()));
    for (int step = 0; step < steps; ++step) {
        if (!Table->ReplayStep(game.Moves[static_cast<std::size_t>(step)]))
            break;
        Record().StepMade(Table->History().Entry(Table->History().Position()));
    }
    Table->LayOut();
    Record().HintAsked();
}

void TFormClock::TodaysDealClick()
{
    if (!HandEmpty())
        return;
    const QDate today = QDate::currentDate(); // the player's own calendar
    const deals::TTodaysDeal deal = deals::TodaysDeal(today.year(), today.month(), today.day());
    DealOrder(NumberedOrder(deal.Number), deal.Number, TDealt::Today);
}

void TFormClock::WinnableDealClick()
{
    if (!HandEmpty())
        return;
    DealNumber(deals::WinnableDeal(WinnableState));
}

std::optional<QString> TFormClock::ImportGames()
{
    const QString path = QFileDialog::getOpenFileName(
        Stats != nullptr ? static_cast<QWidget*>(Stats) : this, QStringLiteral("取り込む記録"), QString(),
        QStringLiteral("このゲームの記録 (*.sqlite *.json);;すべてのファイル (*)"));
    if (path.isEmpty())
        return std::nullopt;
    const TImportReport report = Record().Import(path);
    // As the command line says it: the count, then each game refused by name.
    QStringList said;
    if (report.Fault != record_export::TSourceFault::None && report.Added + report.Skipped == 0 &&
        report.Refused.empty()) {
        said << store_texts::NotImported(report.Fault, path);
    } else {
        said << store_texts::Imported(report.Added, report.Skipped, static_cast<int>(report.Refused.size()));
        for (const TRefusedGame& game : report.Refused)
            said << store_texts::RefusedGame(game.Place, game.StartedAt, game.Read);
        if (report.Fault != record_export::TSourceFault::None)
            said << store_texts::NotImported(report.Fault, path);
    }
    return said.join(QLatin1Char('\n'));
}

void TFormClock::PlayAgain(const TGameSummary& game)
{
    if (!HandEmpty())
        return;
    // A deal with a number is dealt by it, whichever way it was dealt then.
    if (game.DealNumber)
        DealNumber(*game.DealNumber);
    else // the deck takes the game's order, and is dealt as 「ゲーム開始」 deals it
        DealOrder(IdentitiesOf(game.Deck), std::nullopt, TDealt::Start);
}

void TFormClock::JudgeClick()
{
    if (!CanHint())
        return;
    const TTrump& deck = *Screen->Deck();
    Screen->Inform(VerdictText(DeckOrderOf(deck), PositionOf(*Table, deck)));
}

QString TFormClock::Judge(const TGameSummary& game)
{
    const bool onTable = Table->Playing() && Screen->Deck() != nullptr && Record().GameOnTable() == game.Id;
    return VerdictText(game.Deck, onTable ? std::optional(PositionOf(*Table, *Screen->Deck())) : std::nullopt);
}

void TFormClock::TellRecord(const QString& text)
{
    // Told from inside a move or a deal: the box waits until that is over.
    QTimer::singleShot(0, this, [this, text] { Screen->Warn(text); });
}

void TFormClock::DescribeStartButton()
{
    const QString& tip = Record().CanResume() ? StartTipResume : StartTip;
    if (ButtonStart->toolTip() != tip)
        ButtonStart->setToolTip(tip);
}

// --- the window ----------------------------------------------------------------

void TFormClock::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Layout->LayOut();
    FitZoom();
    PlaceChanged();
}

void TFormClock::FitZoom()
{
    const TTableZoom zoom(TableArea->size(), ImageTable->devicePixelRatioF());
    Layout->ZoomRules(zoom);
    Screen->FitZoom(zoom);
    Screen->Hint().Fit();
}

void TFormClock::ToggleFullScreen()
{
    if (isFullScreen()) {
        if (MaximisedBeforeFullScreen)
            showMaximized();
        else
            showNormal();
    } else {
        MaximisedBeforeFullScreen = isMaximized();
        showFullScreen();
    }
}

TWindowPlace TFormClock::Place() const
{
    TWindowPlace place;
    const QSize normal = isMaximized() || isFullScreen() ? NormalSize : size();
    place.Width = normal.width();
    place.Height = normal.height();
    place.Maximised = isMaximized() || (isFullScreen() && MaximisedBeforeFullScreen);
    place.FullScreen = isFullScreen();
    return place;
}

void TFormClock::PlaceChanged()
{
    if (!isMaximized() && !isFullScreen())
        NormalSize = size();
    // Only a change the player made is kept, and nothing before it: the first
    // start, as designed, writes nothing.
    if (!isVisible() || !KeptPlace || Place() == *KeptPlace)
        return;
    KeepPlaceSoon.start(); // once the player has let go of the window's edge
}

void TFormClock::KeepPlace()
{
    const TWindowPlace place = Place();
    if (KeptPlace && place == *KeptPlace)
        return;
    KeptPlace = place;
    Record().KeepWindowPlace(place);
}

void TFormClock::ShowAsKept()
{
    const std::optional<TWindowPlace> kept = Record().WindowPlace();
    // Nothing kept: the first start, as designed. The place a change is
    // compared with is what the window opens as.
    if (kept) {
        resize(QSize(kept->Width, kept->Height).expandedTo(minimumSize()));
        if (const QScreen* desktop = screen())
            move(desktop->availableGeometry().center() - rect().center());
        NormalSize = size();
        MaximisedBeforeFullScreen = kept->Maximised;
    }
    if (kept && kept->FullScreen)
        showFullScreen();
    else if (kept && kept->Maximised)
        showMaximized();
    else
        show();
    KeptPlace = kept.value_or(Place());
}

void TFormClock::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The native window exists from the first show on.
    if (QWindow* native = windowHandle()) {
        connect(native, &QWindow::screenChanged, this, &TFormClock::ScreenChanged, Qt::UniqueConnection);
        // Minimised or restored, exposed or not: the timer wakes or goes to sleep.
        connect(native, &QWindow::windowStateChanged, this, &TFormClock::WindowStateChanged, Qt::UniqueConnection);
        native->installEventFilter(this);
    }
}

void TFormClock::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (Recorder)
        Recorder->Quit();
}

void TFormClock::ScreenChanged()
{
    // Another magnification: the faces and the picture are drawn for it.
    FitZoom();
}

void TFormClock::WindowStateChanged()
{
    Scheduler->WakeSoon();
    if (ActionFullScreen != nullptr)
        ActionFullScreen->setChecked(isFullScreen());
    PlaceChanged();
}
