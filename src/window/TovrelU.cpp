#include "TovrelU.h"

#include "HintFrame.h"
#include "RunError.h"
#include "TovrelApp.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QWindow>

#include <thread>
#include <utility>

namespace
{
const QString AutoCaption = QStringLiteral("自動");   // the auto button offers auto-play
const QString ManualCaption = QStringLiteral("手動"); // ... or the way back to manual play
} // namespace

TFormClock::TFormClock(TClock clock, QWidget* parent) : QWidget(parent), Now(std::move(clock))
{
    setupUi(this);
    ApplyFontPixelSizes();

    QPalette window = palette();
    window.setColor(QPalette::Window, clBtnFace);
    setPalette(window);
    QPalette memo = MemoRule->palette();
    memo.setColor(QPalette::Base, clOlive);
    MemoRule->setPalette(memo);
    SetPanelTimeColour(clBtnFace);

    // The close button keeps its distance from the right edge when the window
    // is resized; the other buttons keep theirs from the left.
    CloseButtonMargin = PanelMain->width() - ButtonClose->geometry().right() - 1;
    // The table area never takes the keyboard focus, nor do its scroll bars.
    TableArea->viewport()->setFocusPolicy(Qt::NoFocus);
    TableArea->horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
    TableArea->verticalScrollBar()->setFocusPolicy(Qt::NoFocus);

    SpaceRulesLines();
    MemoRule->installEventFilter(this);
    MemoRule->viewport()->installEventFilter(this);
    MemoRule->setFocus();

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

    TimerSakusei = new QTimer(this);
    TimerSakusei->setTimerType(Qt::PreciseTimer);
    TimerSakusei->setInterval(1);
    connect(TimerSakusei, &QTimer::timeout, this, [this] {
        Pace.Tick(Table.Playing());
        RunHandler([this] { TimerSakuseiTimer(); });
    });

    // The window opens in the middle of the screen.
    if (const QScreen* desktop = screen())
        move(desktop->availableGeometry().center() - rect().center());

    SetUpTableMenu();
    SetUpKeys();
    FormCreate();
    TimerSakusei->start();
}

TFormClock::~TFormClock()
{
    // The rules text outlives this part of the window while Qt takes the
    // widgets down; it must not report its lost focus to a window that is gone.
    MemoRule->removeEventFilter(this);
    MemoRule->viewport()->removeEventFilter(this);
}

void TFormClock::FormCreate()
{
    Table.InitLayout();
}

void TFormClock::DrawTable()
{
    ImageTable->Fill(QRect(0, 0, TTableImage::PictureWidth, TTableImage::PictureHeight), clTeal);
    for (int p = 1; p <= rules::PileTotal; ++p) {
        const TPoint anchor = Table.PilePos(p);
        ImageTable->Fill(QRect(anchor.x, anchor.y, PileSpotWidth, PileSpotHeight), clAqua);
    }
}

void TFormClock::TimerSakuseiTimer()
{
    if (Table.Playing()) {
        // Minutes and seconds only: after 59:59 the display starts again from 0.
        const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(Now() - StartTime).count();
        const QString text =
            QString::asprintf("%3d分%2d秒", static_cast<int>(elapsed / 60 % 60), static_cast<int>(elapsed % 60));
        if (PanelTime->text() != text)
            PanelTime->setText(text);
        return;
    }

    // No game: scatter faces over the table.
    if (!Trump)
        CreateTrump();
    Trump->HideAll();
    if (ImageTable->minimumSize() != QSize(0, 0))
        ImageTable->setMinimumSize(0, 0); // no card shows, so the table needs no more room than the window's
    // Three draws in this order: where, across the whole client area, then which face.
    const int x = static_cast<int>(Random.RandomBelow(width())) - CardWidth / 2;
    const int y = static_cast<int>(Random.RandomBelow(height())) - CardHeight / 2;
    const int c = static_cast<int>(Random.RandomBelow(SlotCount));
    ImageTable->Stamp(Trump->Cards[c]->Picture(), x, y);
}

void TFormClock::CreateTrump()
{
    Trump = std::make_unique<TTrump>();
    Trump->CreateCards(ImageTable);
    // A right press on a card drags it like any other; the table's menu
    // belongs to its bare background only.
    for (TCard* card : Trump->Cards)
        card->setContextMenuPolicy(Qt::PreventContextMenu);
    Table.SetTrump(Trump.get());
    Trump->SetMouseEvents([this](TCard* sender, Qt::MouseButton button, TShiftState shift, int x,
                                 int y) { RunHandler([&] { CardMouseDown(sender, button, shift, x, y); }); },
                          [this](TCard* sender, Qt::MouseButton button, TShiftState shift, int x, int y) {
                              RunHandler([&] { CardMouseUp(sender, button, shift, x, y); });
                          },
                          [this](TCard* sender, TShiftState shift, int x, int y) {
                              RunHandler([&] { CardMouseMove(sender, shift, x, y); });
                          });
}

// --- buttons -----------------------------------------------------------------

void TFormClock::StartGame()
{
    // A press before the first tick finds no deck yet: make it as that tick would.
    if (!Trump)
        CreateTrump();
    Hint->Clear();
    DrawTable();
    Table.DealAndPlay();
    StartTime = Now();
    SetPanelTimeColour(clSilver);
    ButtonJidou->setText(AutoCaption);
}

void TFormClock::ButtonStartClick()
{
    LetGoOfMouse();
    StartGame();
}

void TFormClock::ButtonNewClick()
{
    LetGoOfMouse();
    if (!Trump)
        CreateTrump();
    Trump->Shuffle(Random);
    StartGame();
}

void TFormClock::ButtonGiveUpClick()
{
    LetGoOfMouse();
    Table.GameOver(false);
}

void TFormClock::ButtonJidouClick()
{
    LetGoOfMouse();
    // Switching on sweeps the tableau at once; the button already offers the
    // way back while the cards slide.
    if (!Table.AutoMode()) {
        ButtonJidou->setText(ManualCaption);
        ButtonJidou->repaint();
    }
    const TPaceReport::TSweepSpan sweep(Pace);
    ButtonJidou->setText(Table.ToggleAutoMode() ? ManualCaption : AutoCaption);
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

bool TFormClock::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == MemoRule && event->type() == QEvent::FocusOut) {
        // Only a move of the focus inside the window counts: the window losing
        // its activation, or the text's own context menu, leave the text alone.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            MemoRuleClick();
    } else if (watched == MemoRule->viewport()) {
        // A click is a press and a release of the left button on the text.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton)
            RulesPressed = true;
        else if (event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton &&
                 std::exchange(RulesPressed, false) &&
                 MemoRule->viewport()->rect().contains(mouse->position().toPoint()))
            MemoRuleClick();
    }
    return QWidget::eventFilter(watched, event);
}

// --- cards and the mouse -----------------------------------------------------

void TFormClock::CardMouseDown(TCard* sender, Qt::MouseButton, TShiftState shift, int x, int y)
{
    Hint->Clear();
    Table.CardMouseDown(sender->Tag(), shift.Double, x, y);
}

void TFormClock::CardMouseMove(TCard* sender, TShiftState, int x, int y)
{
    // A dragged card stays inside the part of the table the player sees, which
    // the scroll bars may have moved once a long pile made the table grow; so
    // dragging alone never makes the table scroll.
    const QWidget* visible = TableArea->viewport();
    const TRect seen{TableArea->horizontalScrollBar()->value(), TableArea->verticalScrollBar()->value(),
                     visible->width(), visible->height()};
    Table.CardMouseMove(sender->Tag(), x, y, seen);
}

void TFormClock::CardMouseUp(TCard* sender, Qt::MouseButton, TShiftState, int, int)
{
    const TPaceReport::TSweepSpan sweep(Pace);
    Table.CardMouseUp(sender->Tag());
}

void TFormClock::LetGoOfMouse()
{
    // A button pressed from the keyboard while a card is dragged: the table
    // puts the card back, and the card must stop holding the mouse, or its
    // release would arrive as the end of a drag that no longer runs.
    if (QWidget* holder = QWidget::mouseGrabber(); holder != nullptr && qobject_cast<TCard*>(holder) != nullptr)
        holder->releaseMouse();
}

TCard* TFormClock::Card(int s) const
{
    if (!Trump)
        throw ERangeError();
    return Trump->Cards[CheckRange<std::size_t>(s, 0, SlotCount - 1)];
}

void TFormClock::MoveCard(int s, int left, int top)
{
    // The table's size is fitted when a card is shown on a pile (ShowCard), not
    // at every step of a drag or a slide: those moves stay inside the table.
    Card(s)->move(left, top);
}

void TFormClock::BringToFront(int s)
{
    Card(s)->raise();
}

void TFormClock::ShowCard(int s)
{
    Card(s)->show();
    FitTableToCards();
}

void TFormClock::SetCardTransparent(int s, bool on)
{
    // A card is see-through exactly while it slides.
    if (on) {
        Pace.SlideBegins();
        NextSlideStep = {}; // each slide's beat starts at its first step
    } else
        Pace.SlideEnds();
    Card(s)->SetTransparent(on);
}

void TFormClock::ShowSlideStep(int s)
{
    using std::chrono::steady_clock;
    // The steps keep a beat of SlidePause from a slide's first step on: a step
    // woken a little late is made good by the next one instead of making the
    // slide longer. A beat lost by more than a step (at the first step of a
    // slide, or after a slow paint) starts afresh from now.
    const auto now = steady_clock::now();
    if (now > NextSlideStep + SlidePause)
        NextSlideStep = now;
    std::this_thread::sleep_until(NextSlideStep); // no events are handled meanwhile
    NextSlideStep += SlidePause;
    Card(s)->repaint();
}

void TFormClock::MarkWin()
{
    SetPanelTimeColour(clFuchsia);
}

void TFormClock::ShowMessage(const std::string& text)
{
    // The game spaces its messages with carriage returns; here they are line
    // breaks. Without a parent the box opens in the middle of the screen.
    QString shown = QString::fromStdString(text);
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(QMessageBox::NoIcon, ApplicationTitle(QCoreApplication::applicationFilePath()), shown,
                    QMessageBox::Ok);
    box.exec();
}

// --- layout ------------------------------------------------------------------

void TFormClock::ApplyFontPixelSizes()
{
    // The design sizes its fonts in pixels, which a design file's font cannot
    // hold; it notes them beside the font as "fontPixelSize". The window's own
    // font comes first, so that the controls inherit it.
    QList<QWidget*> widgets = findChildren<QWidget*>();
    widgets.prepend(this);
    for (QWidget* widget : widgets) {
        const QVariant pixels = widget->property("fontPixelSize");
        if (!pixels.isValid())
            continue;
        QFont font = widget->font();
        font.setPixelSize(pixels.toInt());
        widget->setFont(font);
    }
}

void TFormClock::SpaceRulesLines()
{
    // The rules' lines stand one font height apart, so that all of them fit
    // the box; the Mincho font's own spacing is a little wider.
    QTextBlockFormat spacing;
    spacing.setLineHeight(MemoRule->font().pixelSize(), QTextBlockFormat::FixedHeight);
    QTextCursor all(MemoRule->document());
    all.select(QTextCursor::Document);
    all.mergeBlockFormat(spacing);
    MemoRule->document()->clearUndoRedoStacks(); // the spacing is no edit of the player's
}

void TFormClock::FitTableToCards()
{
    QRect shown;
    for (const TCard* card : Trump->Cards)
        if (card != nullptr && !card->isHidden())
            shown |= card->geometry();
    ImageTable->setMinimumSize(std::max(0, shown.right() + 1), std::max(0, shown.bottom() + 1));
}

void TFormClock::LayOut()
{
    // The panel keeps its height along the bottom; the table takes the rest.
    const int panel = PanelMain->height();
    PanelMain->setGeometry(0, height() - panel, width(), panel);
    TableArea->setGeometry(0, 0, width(), height() - panel);
    ButtonClose->move(PanelMain->width() - CloseButtonMargin - ButtonClose->width(), ButtonClose->y());
}

void TFormClock::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayOut();
}

void TFormClock::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The native window exists from the first show on.
    if (QWindow* native = windowHandle())
        connect(native, &QWindow::screenChanged, this, &TFormClock::ScreenChanged, Qt::UniqueConnection);
}

void TFormClock::ScreenChanged()
{
    ImageTable->MatchScreen();
    if (Trump)
        for (TCard* card : Trump->Cards)
            card->DrawFace();
}

void TFormClock::SetPanelTimeColour(const QColor& colour)
{
    QPalette panel = PanelTime->palette();
    panel.setColor(QPalette::Window, colour);
    PanelTime->setPalette(panel);
}
