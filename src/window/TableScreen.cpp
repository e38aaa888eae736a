#include "TableScreen.h"

#include "HintFrame.h"
#include "PaceReport.h"
#include "Rules.h"
#include "RunError.h"
#include "TableImage.h"
#include "TimePanel.h"
#include "TovrelApp.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

#include <cmath>
#include <thread>
#include <utility>

namespace
{

// The draws each idle tick makes: where across, where down, which face.
constexpr std::uint64_t DrawsATick = 3;

// Where a card lies, as a player says it: the tableau piles are counted 1 to 8
// (the top row left to right, then the bottom row), the dial's piles by their
// hour; cards are counted from the top of their pile.
QString PlaceName(int p, int depth)
{
    const QString pile =
        rules::IsDial(p) ? QStringLiteral("文字盤の%1時").arg(rules::HourOf(p)) : QStringLiteral("%1番目の山").arg(p);
    if (depth == 0)
        return rules::IsDial(p) ? pile : pile + QStringLiteral("のいちばん上");
    return pile + QStringLiteral("の上から%1枚目").arg(depth + 1);
}

// A message box in the middle of the screen. Qt centres a box that has no
// parent by its size, then moves it up and left by the frame a window manager
// adds around it; where none says how large that frame is, Qt guesses a title
// bar's height, and the box stood that much higher than the middle (and a
// little left of it). Placed again as it shows, the box, with any frame Qt
// knows of, stands in the middle.
class TCentredBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event); // lays the box out and places it
        if (event->spontaneous())
            return; // shown again by the window system: it stays where it is
        const QScreen* display = QGuiApplication::screenAt(geometry().center());
        if (display == nullptr)
            display = screen();
        if (display == nullptr)
            return;
        QRect placed = frameGeometry();
        placed.moveCenter(display->availableGeometry().center());
        move(placed.topLeft());
    }
};

} // namespace

TTableScreen::TTableScreen(QWidget& window, TTableImage& table, TTimePanel& panel, TRandom& random, TPaceReport& pace,
                           THooks hooks)
    : Window(window), Image(table), Panel(panel), Random(random), Pace(pace), Hooks(std::move(hooks))
{
    HintFrame = new THintFrame(&Image);
    Image.setAccessibleName(QStringLiteral("テーブル"));
    // A sheet drawn for the zoom on screen: the faces that stood in for it
    // give way, and the faces scattered meanwhile are laid again.
    SheetReady = std::make_unique<TSheetWatch>(&Image, [this](double scale) {
        if (scale != Zoom().Scale() || !Trump)
            return;
        for (TCard* card : Trump->Cards)
            if (!card->Sharp())
                card->DrawFace();
        if (ScatteredSince > 0)
            RepaintPicture();
    });
}

TTrump& TTableScreen::MakeDeck()
{
    if (Trump)
        return *Trump;
    Trump = std::make_unique<TTrump>();
    Trump->CreateCards(&Image);
    // Every face is cut for the zoom from the start: the scatter stamps them.
    for (TCard* card : Trump->Cards) {
        card->SetZoom(Zoom().Zoom());
        card->PlaceFace(Zoom().Device({0, 0}));
    }
    // A right press on a card drags it like any other; the table's menu
    // belongs to its bare background only.
    for (TCard* card : Trump->Cards)
        card->setContextMenuPolicy(Qt::PreventContextMenu);
    if (Hooks.DeckMade)
        Hooks.DeckMade(*Trump);
    Trump->SetMouseEvents(Hooks.CardMouseDown, Hooks.CardMouseUp, Hooks.CardMouseMove);
    return *Trump;
}

bool TTableScreen::OnScreen() const
{
    const QWindow* native = Window.windowHandle();
    return Window.isVisible() && !Window.isMinimized() && native != nullptr && native->isExposed();
}

const TTableZoom& TTableScreen::Zoom() const
{
    return Image.Zoom();
}

void TTableScreen::FitZoom(const TTableZoom& zoom)
{
    if (zoom == Zoom())
        return;
    Image.SetZoom(zoom); // made anew, bare on its ground
    LayAgain();
    if (Trump) {
        for (std::size_t s = 0; s < SlotCount; ++s) {
            TCard* card = Trump->Cards[s];
            card->SetZoom(zoom.Zoom());
            card->PlaceFace(zoom.Device({At[s].x, At[s].y}));
        }
        FitTableToCards();
    }
    HintFrame->update();
}

void TTableScreen::RepaintPicture()
{
    if (Image.Picture().isNull())
        return; // made at the first stamp or fill
    Image.Renew();
    LayAgain();
}

void TTableScreen::LayAgain()
{
    if (Image.Picture().isNull())
        return;
    const std::int64_t scattered = ScatteredSince;
    if (Image.Painted() && Hooks.RedrawTable)
        Hooks.RedrawTable();
    ScatteredSince = scattered;
    if (ScatteredSince > 0 && Trump)
        LayBehind(ScatteredSince);
}

void TTableScreen::Scrolled()
{
    const double ratio = Zoom().Ratio();
    if (ratio == std::round(ratio) || !Trump)
        return;
    for (TCard* card : Trump->Cards)
        card->PlaceFace(card->FaceAt());
    Image.update();
}

TRect TTableScreen::Reach(const QRect& visible) const
{
    const TTableZoom& zoom = Zoom();
    const double ratio = zoom.Ratio();
    const QRect device(QPoint(static_cast<int>(std::ceil(visible.left() * ratio - 1e-9)),
                              static_cast<int>(std::ceil(visible.top() * ratio - 1e-9))),
                       QPoint(static_cast<int>(std::floor((visible.right() + 1) * ratio + 1e-9)) - 1,
                              static_cast<int>(std::floor((visible.bottom() + 1) * ratio + 1e-9)) - 1));
    // The designed table, grown by the piles that reach past it.
    QRect table(0, 0, TTableZoom::TableWidth, TTableZoom::TableHeight);
    if (Trump)
        for (std::size_t s = 0; s < SlotCount; ++s)
            if (!Trump->Cards[s]->isHidden())
                table |= QRect(At[s].x, At[s].y, CardWidth, CardHeight);
    const QRect reach = zoom.TableInside(device) & table;
    return {reach.left(), reach.top(), reach.width(), reach.height()};
}

TCard* TTableScreen::Card(int s) const
{
    if (!Trump)
        throw ERangeError();
    return Trump->Cards[CheckRange<std::size_t>(s, 0, SlotCount - 1)];
}

// --- the game's view of the screen -----------------------------------------------

void TTableScreen::MoveCard(int s, int left, int top)
{
    // A hint frames places as they were: once any card moves, by the mouse, the
    // keys, a sweep or an undo, it is out of date.
    HintFrame->Clear();
    // The table's size is fitted when a card is shown on a pile (ShowCard), not
    // at every step of a drag or a slide: those moves stay inside the table.
    TCard* card = Card(s);
    At[s] = {left, top};
    card->PlaceFace(Zoom().Device({left, top}));
}

void TTableScreen::BringToFront(int s)
{
    Card(s)->raise();
}

void TTableScreen::ShowCard(int s)
{
    Card(s)->show();
    FitTableToCards();
}

void TTableScreen::SlideCard(int s, TPoint from, TPoint to)
{
    // The card is see-through exactly while it slides; each slide's beat
    // starts at its first step.
    Pace.SlideBegins();
    NextSlideStep = {};
    int shown = 0; // the steps that were on screen
    TCard* card = Card(s);
    card->SetTransparent(true);
    for (int step = 1; step <= SlideSteps; ++step) {
        const TPoint at = SlideStep(from, to, step);
        MoveCard(s, at.x, at.y);
        if (ShowSlideStep(*card))
            ++shown;
        if (SlideWatcher)
            SlideWatcher(s, step);
    }
    Pace.SlideEnds(shown > 0);
    card->SetTransparent(false);
}

bool TTableScreen::ShowSlideStep(TCard& card)
{
    using std::chrono::steady_clock;
    // Only a slide on screen is paced. One nobody can see (a hidden card, as a
    // sweep after a finished game moves them; a window minimised or covered
    // up) is over at once instead of holding the window up.
    if (!card.isVisible() || !OnScreen())
        return false;
    // The steps keep a beat of SlidePause from a slide's first step on: a step
    // woken a little late is made good by the next one instead of making the
    // slide longer. A beat lost by more than a step (at the first step of a
    // slide, or after a slow paint) starts afresh from now.
    const auto now = steady_clock::now();
    if (now > NextSlideStep + SlidePause)
        NextSlideStep = now;
    std::this_thread::sleep_until(NextSlideStep); // no events are handled meanwhile
    NextSlideStep += SlidePause;
    card.repaint();
    return true;
}

void TTableScreen::MarkWin()
{
    Panel.MarkWin();
}

void TTableScreen::ShowMessage(const std::string& text)
{
    // The game spaces its messages with carriage returns; here they are line
    // breaks.
    QString shown = QString::fromStdString(text);
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    ShowBox(QMessageBox::NoIcon, shown);
    if (Hooks.MessageClosed)
        Hooks.MessageClosed();
}

void TTableScreen::Warn(const QString& text)
{
    ShowBox(QMessageBox::Warning, text);
}

void TTableScreen::Inform(const QString& text)
{
    ShowBox(QMessageBox::NoIcon, text);
}

void TTableScreen::ShowBox(QMessageBox::Icon icon, const QString& text)
{
    // The program's title, one OK button, and the middle of the screen.
    TCentredBox box(icon, ApplicationTitle(QCoreApplication::applicationFilePath()), text, QMessageBox::Ok);
    box.exec();
}

bool TTableScreen::Ask(const QString& text, const QString& take, const QString& leave)
{
    TCentredBox box(QMessageBox::NoIcon, ApplicationTitle(QCoreApplication::applicationFilePath()), text);
    QPushButton* yes = box.addButton(take, QMessageBox::AcceptRole);
    QPushButton* no = box.addButton(leave, QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void TTableScreen::DescribePlace(int s, int p, int depth)
{
    PlaceText[CheckRange<std::size_t>(s, 0, SlotCount - 1)] = PlaceName(p, depth);
    DescribeCard(s);
}

void TTableScreen::MarkHeld(int s, bool on)
{
    // A card taken into the hand by the keys, as by the mouse: the hint is done with.
    if (on)
        HintFrame->Clear();
    Card(s)->SetFramed(on);
    DescribeCard(s);
}

void TTableScreen::DescribeCard(int s)
{
    TCard* card = Card(s);
    const QString& place = PlaceText[s];
    const QString text = card->Framed() ? QStringLiteral("手に持っている（%1から）").arg(place) : place;
    if (card->accessibleDescription() != text)
        card->setAccessibleDescription(text);
}

void TTableScreen::FitTableToCards()
{
    QRect shown;
    for (const TCard* card : Trump->Cards)
        if (card != nullptr && !card->isHidden())
            shown |= card->geometry();
    Image.setMinimumSize(std::max(0, shown.right() + 1), std::max(0, shown.bottom() + 1));
}

// --- the idle scatter --------------------------------------------------------------

void TTableScreen::ReadyScatter()
{
    MakeDeck().HideAll();
    if (Image.minimumSize() != QSize(0, 0))
        Image.setMinimumSize(0, 0); // no card shows, so the table needs no more room than the window's
}

TTableScreen::TFaceDraw TTableScreen::DrawFace(TRandom& random) const
{
    // Three draws in this order: where, across the whole client area, then which
    // face; the face is centred on that point.
    TFaceDraw draw;
    draw.X = static_cast<int>(random.RandomBelow(TablePixels(Window.width()))) - CardWidth / 2;
    draw.Y = static_cast<int>(random.RandomBelow(TablePixels(Window.height()))) - CardHeight / 2;
    draw.Face = static_cast<int>(random.RandomBelow(SlotCount));
    return draw;
}

int TTableScreen::TablePixels(int logical) const
{
    return static_cast<int>(std::lround(logical / Zoom().Zoom()));
}

void TTableScreen::ScatterFace()
{
    ++ScatteredSince;
    const TFaceDraw draw = DrawFace(Random);
    Image.Stamp(Trump->Cards[draw.Face]->Picture(), draw.X, draw.Y);
}

std::int64_t TTableScreen::ScatterBehind(std::int64_t count)
{
    // What count ticks in a row leave behind: every tick's draws made, and on
    // the table the faces that no later face covers. Those are found from the
    // last tick backwards, each face stamped only where no later one lies,
    // until the table is covered.
    SkipDraws(Random, DrawsATick * static_cast<std::uint64_t>(count));
    ScatteredSince += count;
    return LayBehind(count);
}

std::int64_t TTableScreen::LayBehind(std::int64_t ticks)
{
    const TDrawJump tickBack = TDrawJump::Back(DrawsATick);
    TRandom back = Random;
    std::int64_t stamps = 0;
    // Where a face can land: centred anywhere in the client area.
    const int width = TablePixels(Window.width());
    const int height = TablePixels(Window.height());
    Image.BeginBackwards(QRect(-CardWidth / 2, -CardHeight / 2, width - 1 + CardWidth, height - 1 + CardHeight));
    for (std::int64_t tick = 0; tick < ticks && !Image.Covered(); ++tick) {
        tickBack.Apply(back);
        TRandom replay = back; // the tick's draws, made again
        const TFaceDraw draw = DrawFace(replay);
        if (Image.StampBehind(Trump->Cards[draw.Face]->Picture(), draw.X, draw.Y))
            ++stamps;
    }
    Image.EndBackwards();
    return stamps;
}

void TTableScreen::HoldRepaints()
{
    Image.HoldRepaints();
}

void TTableScreen::ReleaseRepaints()
{
    Image.ReleaseRepaints();
}
