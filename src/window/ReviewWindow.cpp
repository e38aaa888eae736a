#include "ReviewWindow.h"

#include "RowsList.h"

#include "CardSheets.h"
#include "CardSize.h"
#include "Coach.h"
#include "GameHistory.h"
#include "TableZoom.h"
#include "TovrelU.h"
#include "WindowColours.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{

constexpr int TableWidth = TTableZoom::TableWidth;
constexpr int TableHeight = TTableZoom::TableHeight;

constexpr int RowsShown = 14;  // the list asks for room for this many steps
constexpr int RowsAtLeast = 4; // and needs room for this many
// The picture asks to be as tall as this many lines of the window's text, so
// that it grows with the font as the list does.
constexpr int PictureLines = 24;
// It never shows the table smaller than this zoom: the faces' drawing goes no
// smaller, and below it the ranks could not be read.
constexpr double LeastZoom = 0.5;

QString Utf8(const std::string& text)
{
    return QString::fromStdString(text);
}

QString LostMark()
{
    return QStringLiteral("ここで揃わなくなりました");
}

// What the verdict column shows while the verdict is still being worked out.
QString Pending()
{
    return QStringLiteral("調べています");
}

int Dots(double scale, int length)
{
    return static_cast<int>(std::lround(length * scale));
}

// The steps' list, as the statistics window's list of games: room for its
// columns whole and a good many rows.
class TStepList : public TRowsList
{
public:
    explicit TStepList(QWidget* parent) : TRowsList(RowsShown, RowsAtLeast, parent) {}

    QSize sizeHint() const override
    {
        int width = ColumnsWidth();
        // The mark comes with the verdicts, after the window has opened: its
        // room is kept from the start.
        const int mark = columnCount() - 1;
        const int margins = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
        width += std::max(0, fontMetrics().horizontalAdvance(LostMark()) + 2 * margins -
                                 std::max(header()->sectionSizeHint(mark), sizeHintForColumn(mark)));
        return {width, HeightFor(RowsShown)};
    }
    QSize minimumSizeHint() const override { return {QTreeWidget::minimumSizeHint().width(), HeightFor(RowsLeast())}; }
};

} // namespace

// --- the picture ---------------------------------------------------------------

TReviewTable::TReviewTable(QWidget* parent) : QWidget(parent)
{
    setAccessibleName(QStringLiteral("この手のあとのテーブル"));
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // A sheet drawn for the scale shown replaces the one standing in for it.
    Watch = std::make_unique<TSheetWatch>(this, [this](double scale) {
        if (scale == Scale())
            update();
    });
}

TReviewTable::~TReviewTable() = default;

void TReviewTable::Show(const TTable* table, const TDeck* deck, int framed)
{
    Table = table;
    Deck = deck;
    Framed = framed;
    update();
}

double TReviewTable::Scale() const
{
    const double zoom =
        std::min(static_cast<double>(width()) / TableWidth, static_cast<double>(height()) / TableHeight);
    return std::max(zoom, 0.01) * devicePixelRatioF();
}

QPoint TReviewTable::Corner() const
{
    const double ratio = devicePixelRatioF();
    const double scale = Scale();
    const int across = static_cast<int>(std::lround(width() * ratio)) - Dots(scale, TableWidth);
    const int down = static_cast<int>(std::lround(height() * ratio)) - Dots(scale, TableHeight);
    return {across / 2, down / 2};
}

QSize TReviewTable::sizeHint() const
{
    const QSize least = minimumSizeHint();
    const int height = std::max(least.height(), PictureLines * fontMetrics().height());
    return {height * TableWidth / TableHeight, height};
}

QSize TReviewTable::minimumSizeHint() const
{
    return {static_cast<int>(std::ceil(TableWidth * LeastZoom)), static_cast<int>(std::ceil(TableHeight * LeastZoom))};
}

int TReviewTable::heightForWidth(int width) const
{
    return width * TableHeight / TableWidth;
}

void TReviewTable::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    // Painted in device pixels, so that every face lands on whole pixels and
    // is copied from its sheet as it was drawn.
    const double ratio = devicePixelRatioF();
    painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
    const double scale = Scale();
    const QPoint corner = Corner();
    const auto at = [&](TPoint point) { return corner + QPoint(Dots(scale, point.x), Dots(scale, point.y)); };

    painter.fillRect(QRect(corner, QSize(Dots(scale, TableWidth), Dots(scale, TableHeight))), clTeal);
    if (Table == nullptr || Deck == nullptr)
        return;
    for (int p = 1; p <= rules::PileTotal; ++p)
        painter.fillRect(QRect(at(Table->PilePos(p)), QSize(Dots(scale, PileSpotWidth), Dots(scale, PileSpotHeight))),
                         clAqua);

    // The sheet drawn for this scale, or the nearest ready one standing in,
    // its cells enlarged or shrunk a pixel to a pixel until it comes. Past the
    // scales the faces can be drawn at (a window squeezed smaller than the
    // picture asks), the nearest that can is shrunk smoothly.
    const double drawable = std::clamp(scale, LeastZoom, 4.0);
    bool exact = false;
    const TSheet sheet = SheetFor(drawable, &exact);
    SheetScale = exact && drawable == scale ? scale : 0;
    const QSize cell(SheetDots(sheet.Scale, CardWidth), SheetDots(sheet.Scale, CardHeight));
    const QSize face(SheetDots(scale, CardWidth), SheetDots(scale, CardHeight));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, exact);
    const int frame = std::max(1, Dots(scale, 3));
    const QColor ink = palette().color(QPalette::Highlight);
    for (const std::uint8_t s : Table->State().Stacking) {
        const TIdentity card = Deck->Identity(s);
        const QRect source(QPoint((card.Rank - 1) * cell.width(), card.Suit * cell.height()), cell);
        const QRect target(at(Table->CardPos(s)), face);
        if (cell == face)
            painter.drawImage(target.topLeft(), sheet.Picture, source);
        else if (exact)
            painter.drawImage(target, sheet.Picture, source);
        else
            painter.drawImage(target,
                              sheet.Picture.copy(source).scaled(face, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        if (s == Framed) {
            // As the table frames a card: thick enough to stand out, thin
            // enough to leave the rank in the corner readable.
            painter.fillRect(target.left(), target.top(), target.width(), frame, ink);
            painter.fillRect(target.left(), target.bottom() + 1 - frame, target.width(), frame, ink);
            painter.fillRect(target.left(), target.top() + frame, frame, target.height() - 2 * frame, ink);
            painter.fillRect(target.right() + 1 - frame, target.top() + frame, frame, target.height() - 2 * frame, ink);
        }
    }
}

// --- the window ----------------------------------------------------------------

TReviewWindow::TReviewWindow(TReviewGame game, TReviewAccess access, QWidget* parent)
    : QDialog(parent), Game(std::move(game)), Access(std::move(access)),
      Replayed(std::make_unique<TDealtTable>(Game.Order))
{
    setWindowTitle(QStringLiteral("振り返り"));

    // The game played again through the table's rules. A step the table
    // refuses (a record that does not replay) ends the review there: what
    // follows it never happened on this deal.
    for (const TTableMove& move : Game.Moves) {
        if (!Replayed->Table.ReplayStep(move))
            break;
        ++Steps;
    }
    Verdicts.assign(static_cast<std::size_t>(Steps) + 1, std::nullopt);

    List = new TStepList(this);
    List->setAccessibleName(QStringLiteral("手の一覧"));
    List->setColumnCount(ColumnCount);
    List->setHeaderLabels(
        {QStringLiteral("手"), QStringLiteral("動かしたカード"), QStringLiteral("判定"), QStringLiteral("")});
    List->header()->setStretchLastSection(true);

    Picture = new TReviewTable(this);
    Caption = new QLabel(this);
    Summary = new QLabel(this);
    Summary->setAccessibleName(QStringLiteral("振り返りの結果"));

    PlayButton = new QPushButton(QStringLiteral("この局面から遊ぶ"), this);
    auto* closeButton = new QPushButton(QStringLiteral("閉じる"), this);
    // Enter plays on from the selected step, wherever the focus is but on
    // the other button.
    PlayButton->setDefault(true);
    connect(PlayButton, &QPushButton::clicked, this, &TReviewWindow::PlayFrom);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(PlayButton);
    buttons->addStretch();
    buttons->addWidget(closeButton);

    auto* shown = new QVBoxLayout;
    shown->addWidget(Picture, 1);
    shown->addWidget(Caption);
    auto* both = new QHBoxLayout;
    // The list takes the room for its texts, the picture the rest.
    both->addWidget(List);
    both->addLayout(shown, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(both, 1);
    layout->addWidget(Summary);
    layout->addLayout(buttons);

    setTabOrder(List, PlayButton);
    setTabOrder(PlayButton, closeButton);
    PlayButton->installEventFilter(this);
    closeButton->installEventFilter(this);
    List->setFocus();

    FillRows();
    connect(List, &QTreeWidget::itemSelectionChanged, this, &TReviewWindow::SelectionChanged);
    connect(List, &QTreeWidget::itemDoubleClicked, this, &TReviewWindow::PlayFrom);
    List->setCurrentItem(List->topLevelItem(0));
    SelectionChanged();

    Summary->setText(QStringLiteral("それぞれの手のあとで揃えられるかを調べています…"));
    StartReview();
}

TReviewWindow::~TReviewWindow()
{
    StopReview();
}

void TReviewWindow::FillRows()
{
    QList<QTreeWidgetItem*> rows;
    rows.reserve(Steps + 1);
    for (int position = 0; position <= Steps; ++position) {
        auto* row = new QTreeWidgetItem;
        row->setText(StepColumn, QString::number(position));
        row->setTextAlignment(StepColumn, Qt::AlignRight | Qt::AlignVCenter);
        row->setText(MoveColumn, StepText(position));
        row->setText(VerdictColumn, Pending());
        rows.append(row);
    }
    List->addTopLevelItems(rows);
    List->updateGeometry(); // its room for its rows follows their height
}

QString TReviewWindow::StepText(int position) const
{
    if (position == 0)
        return QStringLiteral("配ったとき");
    const TTableMove move = Replayed->Table.History().Move(position);
    return Utf8(StepWords(StepMoveOf(move, Replayed->Deck)));
}

int TReviewWindow::Position() const
{
    const QList<QTreeWidgetItem*> selected = List->selectedItems();
    return selected.isEmpty() ? 0 : List->indexOfTopLevelItem(selected.front());
}

void TReviewWindow::SelectionChanged()
{
    const int position = Position();
    // Only a step other than the one the window chose is the player's choice.
    if (position != Chosen)
        PlayerSelected = true;
    TTable& table = Replayed->Table;
    table.GoToStep(position);
    const TTableMove move = position > 0 ? table.History().Move(position) : TTableMove{};
    const bool card = position > 0 && move.Kind == TTableMove::TKind::Card;
    Picture->Show(&table, &Replayed->Deck, card ? move.Slot : -1);
    const QString about =
        position == 0 ? StepText(0) : QStringLiteral("%1手目のあと：%2").arg(position).arg(StepText(position));
    Caption->setText(about);
    Picture->setAccessibleDescription(about);
}

void TReviewWindow::StartReview()
{
    // The thread is given values of its own: the deck's order and the moves,
    // played again there on a table of its own. It tells the window through
    // the window's event loop, so the window's state is only ever touched on
    // the GUI thread; events still queued when the window goes are dropped
    // with it.
    std::vector<TTableMove> moves(Game.Moves.begin(), Game.Moves.begin() + Steps);
    THistory history = ReplayedHistory(Game.Order, moves);
    Worker = std::thread([this, history = std::move(history)] {
        const TReview review = Review(history, {}, &Stop, [this](const TReviewEntry& entry) {
            QMetaObject::invokeMethod(
                this, [this, position = entry.Position, verdict = entry.Verdict] { VerdictCame(position, verdict); },
                Qt::QueuedConnection);
        });
        if (review.Cancelled)
            return;
        QMetaObject::invokeMethod(
            this, [this, sentence = Utf8(LostStepSentence(review.Lost))] { ReviewEnded(sentence); },
            Qt::QueuedConnection);
    });
}

void TReviewWindow::StopReview()
{
    // At most one search's budget until the thread sees it.
    Stop = true;
    if (Worker.joinable())
        Worker.join();
}

void TReviewWindow::VerdictCame(int position, TVerdict verdict)
{
    if (position < 0 || position > Steps)
        return;
    Verdicts[static_cast<std::size_t>(position)] = verdict;
    List->topLevelItem(position)->setText(VerdictColumn, Utf8(VerdictWords(verdict)));
    // The verdicts come in no fixed order; the step that lost the game is
    // known once a winnable position and the lost one after it have both come.
    const auto is = [&](int p, TVerdict v) {
        return p >= 0 && p <= Steps && Verdicts[static_cast<std::size_t>(p)] == v;
    };
    for (const int step : {position, position + 1})
        if (step >= 1 && !Lost && is(step - 1, TVerdict::Won) && is(step, TVerdict::Lost))
            MarkLost(step);
}

void TReviewWindow::MarkLost(int step)
{
    Lost = step;
    QTreeWidgetItem* row = List->topLevelItem(step);
    row->setText(MarkColumn, LostMark());
    QFont bold = row->font(MoveColumn);
    bold.setBold(true);
    for (int c = 0; c < ColumnCount; ++c)
        row->setFont(c, bold);
    if (PlayerSelected)
        return;
    Chosen = step;
    List->setCurrentItem(row);
    List->scrollToItem(row);
    SelectionChanged();
}

void TReviewWindow::ReviewEnded(const QString& sentence)
{
    Done = true;
    Summary->setText(sentence);
    Summary->setAccessibleDescription(sentence);
    // The thread has nothing left to do but end.
    if (Worker.joinable())
        Worker.join();
}

namespace
{
bool StepKey(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    default:
        return false;
    }
}
} // namespace

void TReviewWindow::keyPressEvent(QKeyEvent* event)
{
    if (StepKey(event) && !List->hasFocus()) {
        QCoreApplication::sendEvent(List, event);
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TReviewWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A button would take the arrows to move the keyboard to the next button;
    // here they step through the game, as they do on the list.
    if (event->type() == QEvent::KeyPress && StepKey(static_cast<QKeyEvent*>(event))) {
        QCoreApplication::sendEvent(List, event);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TReviewWindow::done(int result)
{
    StopReview();
    QDialog::done(result);
}

void TReviewWindow::PlayFrom()
{
    // The window closes before the deal, and the deal may take the window
    // down with it: nothing of the window is used after it.
    const int position = Position();
    TReviewGame game{Game.Order, std::vector<TTableMove>(Game.Moves.begin(), Game.Moves.begin() + Steps)};
    const std::function<void(const TReviewGame&, int)> play = Access.PlayFrom;
    accept();
    if (play)
        play(game, position);
}
