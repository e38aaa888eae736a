#include "GamesChart.h"

#include "WindowColours.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygonF>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace
{

// The marks' colours; the shapes carry the meaning, the colours help.
constexpr QColor clWon{0, 140, 0};
constexpr QColor clGivenUp{210, 0, 0};
constexpr QColor clLost{0, 0, 200};
constexpr QColor clDemonstrated = clTeal; // the solver plays on the table
// The lines of the share won: over the last 10 games dashed, over the last
// 100 solid, so they differ without their colours too.
constexpr QColor clShare10{230, 120, 0};
constexpr QColor clShare100{120, 0, 160};

constexpr int RecentFew = 10;
constexpr int RecentMany = 100;

// The steps the time axis counts in, in seconds: each divides the next ones,
// so the top of the axis is the longest win itself whenever that is a whole
// number of a smaller step.
constexpr std::array<int, 10> TimeSteps = {30, 60, 120, 300, 600, 1200, 1800, 3600, 7200, 18000};
// The time axis of a record without a win.
constexpr int EmptyTimeTop = 600;

// A time on the time axis: 「5分」, 「1分30秒」.
QString AxisTimeText(int seconds)
{
    if (seconds % 60 == 0)
        return QStringLiteral("%1分").arg(seconds / 60);
    return QStringLiteral("%1分%2秒").arg(seconds / 60).arg(seconds % 60);
}

QString PercentText(double share)
{
    return QStringLiteral("%1%").arg(std::lround(share * 100.0));
}

QColor Mix(const QColor& a, const QColor& b, double ofB)
{
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * ofB),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * ofB),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * ofB));
}

// A screen reader hears the chart as a chart, not as a bare pane.
QAccessibleInterface* ChartFace(const QString& key, QObject* object)
{
    if (key == QLatin1String("TGamesChart") && object != nullptr && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Chart);
    return nullptr;
}

} // namespace

// Where everything goes in a chart of a given size, worked out from the font.
struct TGamesChart::TLayout {
    int Line = 0;     // the font's height
    int Mark = 0;     // a mark's size, even
    int Tick = 0;     // an axis tick's length
    QRect Inner;      // the area less a margin, which nothing is drawn over
    QRectF Plot;      // the times and the shares
    qreal RowY = 0;   // the middle of the row of the games not won
    qreal Bottom = 0; // the frame's bottom, below that row
    qreal DatesTop = 0;
    qreal DateTitleTop = 0;
    qreal LegendTop = 0;
    qreal XFirst = 0; // where the oldest and the newest games stand
    qreal XLast = 0;
    int TimeStep = 0;
    int TimeTop = 0;
    int ShareStep = 50; // percent

    qreal TimeY(int seconds) const { return Plot.bottom() - Plot.height() * seconds / TimeTop; }
    qreal ShareY(double share) const { return Plot.bottom() - Plot.height() * share; }
};

namespace
{
using TKind = TGamesChart::TKind;

QColor ColourOf(TKind kind)
{
    switch (kind) {
    case TKind::Won:
        return clWon;
    case TKind::GivenUp:
        return clGivenUp;
    case TKind::Lost:
        return clLost;
    case TKind::Demonstrated:
        break;
    }
    return clDemonstrated;
}

QString CaptionOf(TKind kind)
{
    switch (kind) {
    case TKind::Won:
        return QStringLiteral("勝ち");
    case TKind::GivenUp:
        return QStringLiteral("ギブアップ");
    case TKind::Lost:
        return QStringLiteral("負け");
    case TKind::Demonstrated:
        break;
    }
    return QStringLiteral("お手本");
}

// The kinds the legend shows, in its first row. 「お手本」 joins them as
// TKind::Demonstrated once the record keeps such games.
constexpr std::array LegendKinds = {TKind::Won, TKind::GivenUp, TKind::Lost, TKind::Demonstrated};
// The lines, in its second row: over how many games each gives the share.
constexpr std::array LegendLines = {RecentFew, RecentMany};

QString LineCaption(int games)
{
    return QStringLiteral("最近%1ゲームの勝率").arg(games);
}

QPen LinePen(int games, int line)
{
    QPen pen(games == RecentFew ? clShare10 : clShare100, std::max(2, line / 8));
    pen.setStyle(games == RecentFew ? Qt::DashLine : Qt::SolidLine);
    // Square ends, the dashes' and those of the pieces a long line is drawn
    // in, which then meet with no gap; round ends cost three times as much.
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// A mark of this size, centred on the point: its lines on whole logical
// pixels, so that they fall on whole device pixels at every whole scale.
void DrawMark(QPainter& painter, QPointF at, TKind kind, int size)
{
    const QPointF c(std::round(at.x()), std::round(at.y()));
    const qreal half = size / 2;
    const int stroke = 2 * std::max(1, size / 10);
    const QColor colour = ColourOf(kind);
    QPen pen(colour, stroke);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    switch (kind) {
    case TKind::Won: // a filled circle
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(c, half, half);
        return;
    case TKind::GivenUp: { // a cross
        const qreal arm = half - stroke / 2.0;
        painter.setPen(pen);
        painter.drawLine(c + QPointF(-arm, -arm), c + QPointF(arm, arm));
        painter.drawLine(c + QPointF(-arm, arm), c + QPointF(arm, -arm));
        return;
    }
    case TKind::Lost: { // a hollow square
        const qreal side = size - stroke;
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(c.x() - side / 2, c.y() - side / 2, side, side));
        return;
    }
    case TKind::Demonstrated: // a filled triangle, its point up
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawPolygon(QPolygonF{c + QPointF(0, -half), c + QPointF(half, half), c + QPointF(-half, half)});
        return;
    }
}

// The widths of the legend's two rows: each entry its sample, a little room,
// its caption, and a line's height between entries.
std::array<int, 2> LegendWidths(const QFontMetrics& fm, int mark)
{
    const int line = fm.height();
    std::array<int, 2> widths{};
    for (const TKind kind : LegendKinds)
        widths[0] += mark + line / 4 + fm.horizontalAdvance(CaptionOf(kind)) + line;
    for (const int games : LegendLines)
        widths[1] += 2 * line + line / 4 + fm.horizontalAdvance(LineCaption(games)) + line;
    for (int& w : widths)
        w -= line;
    return widths;
}

// A line through many points, only the points that show kept: where several
// fall in one pixel's column, the first, the highest, the lowest and the
// last of them. A long record would otherwise give the painter's stroker
// thousands of segments it draws over one another.
class TThinLine
{
public:
    void Add(QPointF p)
    {
        const qreal column = std::floor(p.x());
        if (Group.empty() || column != Column) {
            Flush();
            Column = column;
        }
        Group.push_back(p);
    }
    const QPolygonF& Points()
    {
        Flush();
        return Line;
    }

private:
    void Flush()
    {
        if (Group.empty())
            return;
        const auto [low, high] =
            std::minmax_element(Group.begin(), Group.end(), [](QPointF a, QPointF b) { return a.y() < b.y(); });
        std::array<std::size_t, 4> kept = {0, static_cast<std::size_t>(low - Group.begin()),
                                           static_cast<std::size_t>(high - Group.begin()), Group.size() - 1};
        std::sort(kept.begin(), kept.end());
        for (std::size_t i = 0; i < kept.size(); ++i)
            if (i == 0 || kept[i] != kept[i - 1])
                Line.append(Group[kept[i]]);
        Group.clear();
    }

    QPolygonF Line;
    std::vector<QPointF> Group; // the points of one column
    qreal Column = 0;
};

// A long line in short pieces, each its own stroke, the dashes running on
// from piece to piece: the painter strokes a wide line that crosses itself
// as one outline, which takes long for the zigzag of a share over thousands
// of games.
void DrawLine(QPainter& painter, QPen pen, const QPolygonF& line)
{
    constexpr qsizetype Piece = 8;
    qreal along = 0; // in the pen's widths, as the dash pattern counts
    for (qsizetype from = 0; from + 1 < line.size(); from += Piece) {
        const qsizetype to = std::min(from + Piece, line.size() - 1);
        pen.setDashOffset(along);
        painter.setPen(pen);
        painter.drawPolyline(line.constData() + from, static_cast<int>(to - from + 1));
        for (qsizetype i = from; i < to; ++i)
            along += QLineF(line[i], line[i + 1]).length() / pen.widthF();
    }
}

QString TitleTime()
{
    return QStringLiteral("時間");
}
QString TitleShare()
{
    return QStringLiteral("勝率");
}
QString TitleDate()
{
    return QStringLiteral("日付");
}

constexpr int Centred = Qt::AlignCenter | Qt::TextDontClip;
} // namespace

TGamesChart::TGamesChart(QWidget* parent) : QWidget(parent)
{
    [[maybe_unused]] static const bool faceInstalled = [] {
        QAccessible::installFactory(ChartFace);
        return true;
    }();
    setAccessibleName(QStringLiteral("成績のグラフ"));
    // Reached with Tab, so that a screen reader reads its sentence.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    SetGames({});
}

// The one place that says what a game's mark is. A game that can still be
// taken up has none: it is neither won nor lost yet.
std::optional<TGamesChart::TKind> TGamesChart::KindOf(const TGameSummary& game)
{
    switch (OutcomeOf(game)) {
    case TOutcome::Won:
        return TKind::Won;
    case TOutcome::Open:
        return std::nullopt;
    case TOutcome::Lost:
        break;
    }
    // Lost either way: given up, or left where it can no longer be taken up.
    if (game.Result == TResult::Demonstrated)
        return TKind::Demonstrated;
    return game.Result == TResult::GivenUp ? TKind::GivenUp : TKind::Lost;
}

void TGamesChart::SetGames(std::span<const TGameSummary> games)
{
    std::vector<const TGameSummary*> played;
    for (const TGameSummary& game : games)
        if (game.Moves > 0)
            played.push_back(&game);
    // In the order they were started, as the statistics count streaks.
    std::sort(played.begin(), played.end(), [](const TGameSummary* a, const TGameSummary* b) {
        return a->StartedAt != b->StartedAt ? a->StartedAt < b->StartedAt : a->Id < b->Id;
    });

    Marks.clear();
    Marks.reserve(played.size());
    LongestWin = 0;
    AnyGame = !played.empty();
    int wonFew = 0;
    int wonMany = 0;
    for (const TGameSummary* game : played) {
        const std::optional<TKind> kind = KindOf(*game);
        if (!kind)
            continue;
        const bool won = *kind == TKind::Won;
        const std::size_t n = Marks.size();
        wonFew += won ? 1 : 0;
        wonMany += won ? 1 : 0;
        if (n >= RecentFew && Marks[n - RecentFew].Kind == TKind::Won)
            --wonFew;
        if (n >= RecentMany && Marks[n - RecentMany].Kind == TKind::Won)
            --wonMany;
        const auto counted = [n](int last) { return static_cast<double>(std::min<std::size_t>(n + 1, last)); };
        Marks.push_back({.At = game->StartedAt.toMSecsSinceEpoch(),
                         .Seconds = game->Seconds,
                         .Kind = *kind,
                         .Share10 = wonFew / counted(RecentFew),
                         .Share100 = wonMany / counted(RecentMany)});
        if (won)
            LongestWin = std::max(LongestWin, game->Seconds);
    }
    setAccessibleDescription(SentenceOf(Marks, AnyGame));
    updateGeometry(); // the time axis's labels may have grown
    update();
}

// The sentence a screen reader reads, with the figures the picture shows:
//   「{n}ゲーム：勝ち{w}、ギブアップ{g}、負け{l}。最近{k}ゲームの勝率{p}%、最近{K}ゲームの勝率{P}%。最短の勝ち{m}分{s}秒。」
// n counts the games marked, k is 10 and K 100 or n where n is fewer; the
// shares are rounded to whole percents. 「、お手本{d}」 follows the games lost
// when there are such games, the second share is said only when it is over
// more games than the first, and the shortest win only when there is a win.
// With no game marked: 「まだゲームがありません。」, or, when every game can
// still be taken up, 「まだ勝ち負けの決まったゲームがありません。」.
QString TGamesChart::SentenceOf(const std::vector<TMark>& marks, bool anyGame)
{
    if (marks.empty())
        return anyGame ? QStringLiteral("まだ勝ち負けの決まったゲームがありません。")
                       : QStringLiteral("まだゲームがありません。");
    const auto count = [&](TKind kind) {
        return std::count_if(marks.begin(), marks.end(), [kind](const TMark& m) { return m.Kind == kind; });
    };
    const qsizetype n = static_cast<qsizetype>(marks.size());
    QString text = QStringLiteral("%1ゲーム：勝ち%2、ギブアップ%3、負け%4")
                       .arg(n)
                       .arg(count(TKind::Won))
                       .arg(count(TKind::GivenUp))
                       .arg(count(TKind::Lost));
    if (const auto demonstrated = count(TKind::Demonstrated); demonstrated > 0)
        text += QStringLiteral("、お手本%1").arg(demonstrated);
    const qsizetype few = std::min<qsizetype>(n, RecentFew);
    const qsizetype many = std::min<qsizetype>(n, RecentMany);
    text += QStringLiteral("。最近%1ゲームの勝率%2").arg(few).arg(PercentText(marks.back().Share10));
    if (many > few)
        text += QStringLiteral("、最近%1ゲームの勝率%2").arg(many).arg(PercentText(marks.back().Share100));
    text += QStringLiteral("。");
    int shortest = -1;
    for (const TMark& m : marks)
        if (m.Kind == TKind::Won && (shortest < 0 || m.Seconds < shortest))
            shortest = m.Seconds;
    if (shortest >= 0)
        text += QStringLiteral("最短の勝ち%1分%2秒。").arg(shortest / 60).arg(shortest % 60);
    return text;
}

TGamesChart::TLayout TGamesChart::LayoutFor(const QRect& area) const
{
    const QFontMetrics fm = fontMetrics();
    TLayout l;
    l.Line = fm.height();
    l.Mark = std::max(10, 2 * static_cast<int>(std::lround(l.Line * 0.375)));
    l.Tick = std::max(3, l.Line / 4);
    const int gap = l.Line / 2;
    l.Inner = area.adjusted(gap, gap, -gap, -gap);

    // From the top: the axes' titles, the plot, the row of the games not
    // won, the dates with their title, the legend's two rows.
    const qreal plotTop = l.Inner.top() + l.Line + gap;
    const qreal below = 2 * l.Mark + l.Tick + l.Line + l.Line + gap + 2 * l.Line + l.Line / 4;
    const qreal plotBottom = std::max(plotTop + 2 * l.Line, l.Inner.bottom() + 1 - below);
    const qreal plotHeight = plotBottom - plotTop;

    // As many steps of time as a line and a half apart at least.
    const int longest = LongestWin > 0 ? LongestWin : EmptyTimeTop;
    const int most = std::max(1, static_cast<int>(plotHeight / (1.5 * l.Line)));
    l.TimeStep = TimeSteps.back();
    for (const int step : TimeSteps)
        if ((longest + step - 1) / step <= most) {
            l.TimeStep = step;
            break;
        }
    l.TimeTop = (longest + l.TimeStep - 1) / l.TimeStep * l.TimeStep;
    l.ShareStep = plotHeight >= 8 * l.Line ? 25 : 50;

    int timeWidth = fm.horizontalAdvance(TitleTime());
    for (int t = 0; t <= l.TimeTop; t += l.TimeStep)
        timeWidth = std::max(timeWidth, fm.horizontalAdvance(AxisTimeText(t)));
    const int shareWidth = std::max(fm.horizontalAdvance(TitleShare()), fm.horizontalAdvance(QStringLiteral("100%")));
    const qreal left = l.Inner.left() + timeWidth + l.Tick + l.Line / 4;
    const qreal right = l.Inner.right() + 1 - shareWidth - l.Tick - l.Line / 4;
    l.Plot = QRectF(QPointF(left, plotTop), QPointF(std::max(left + 2 * l.Line, right), plotBottom));

    l.RowY = l.Plot.bottom() + l.Mark;
    l.Bottom = l.Plot.bottom() + 2 * l.Mark;
    l.DatesTop = l.Bottom + l.Tick;
    l.DateTitleTop = l.DatesTop + l.Line;
    l.LegendTop = l.DateTitleTop + l.Line + gap;
    l.XFirst = l.Plot.left() + l.Mark;
    l.XLast = l.Plot.right() - l.Mark;
    return l;
}

void TGamesChart::Draw(QPainter& painter, const QRect& area) const
{
    const TLayout l = LayoutFor(area);
    const QColor paper = palette().color(QPalette::Base);
    const QColor ink = palette().color(QPalette::Text);
    const QColor grid = Mix(paper, ink, 0.15);
    const QFontMetrics fm = fontMetrics();

    painter.save();
    painter.setFont(font());
    painter.fillRect(area, paper);
    painter.setRenderHint(QPainter::Antialiasing);

    // The time axis on the left, its steps across the plot.
    const QPen framePen(ink, 1);
    const QPen gridPen(grid, 1);
    painter.setBrush(Qt::NoBrush);
    for (int t = 0; t <= l.TimeTop; t += l.TimeStep) {
        const qreal y = l.TimeY(t);
        if (t > 0) {
            painter.setPen(gridPen);
            painter.drawLine(QPointF(l.Plot.left(), y), QPointF(l.Plot.right(), y));
        }
        painter.setPen(framePen);
        painter.drawLine(QPointF(l.Plot.left() - l.Tick, y), QPointF(l.Plot.left(), y));
        const QRectF label(l.Inner.left(), y - l.Line / 2.0, l.Plot.left() - l.Tick - l.Line / 4 - l.Inner.left(),
                           l.Line);
        painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, AxisTimeText(t));
    }
    // The share on the right.
    for (int p = 0; p <= 100; p += l.ShareStep) {
        const qreal y = l.ShareY(p / 100.0);
        painter.drawLine(QPointF(l.Plot.right(), y), QPointF(l.Plot.right() + l.Tick, y));
        const qreal x = l.Plot.right() + l.Tick + l.Line / 4;
        painter.drawText(QRectF(x, y - l.Line / 2.0, l.Inner.right() + 1 - x, l.Line),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, QStringLiteral("%1%").arg(p));
    }
    const QRectF titles(l.Inner.left(), l.Inner.top(), l.Inner.width(), l.Line);
    painter.drawText(titles, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, TitleTime());
    painter.drawText(titles, Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, TitleShare());
    // The frame, round the plot and the row beneath it.
    painter.drawRect(QRectF(QPointF(l.Plot.left(), l.Plot.top()), QPointF(l.Plot.right(), l.Bottom)));
    painter.drawLine(QPointF(l.Plot.left(), l.Plot.bottom()), QPointF(l.Plot.right(), l.Plot.bottom()));

    // The dates, as far apart as a date's width and more.
    const qint64 first = Marks.empty() ? 0 : Marks.front().At;
    const qint64 span = Marks.empty() ? 0 : Marks.back().At - first;
    const auto xOf = [&](qint64 at) {
        return span == 0 ? (l.XFirst + l.XLast) / 2 : l.XFirst + (l.XLast - l.XFirst) * (at - first) / span;
    };
    if (!Marks.empty()) {
        constexpr qint64 TwoDays = 2 * 24 * 3600 * 1000LL;
        const QString format = span >= TwoDays ? QStringLiteral("yyyy/MM/dd") : QStringLiteral("MM/dd HH:mm");
        const int dateWidth = fm.horizontalAdvance(QStringLiteral("0000/00/00 00:00"));
        const int dates =
            span == 0 ? 1 : std::clamp(static_cast<int>((l.XLast - l.XFirst) / (dateWidth + 2 * l.Line)) + 1, 2, 8);
        for (int d = 0; d < dates; ++d) {
            const qint64 at = dates == 1 ? first : first + span * d / (dates - 1);
            const qreal x = xOf(at);
            painter.drawLine(QPointF(x, l.Bottom), QPointF(x, l.Bottom + l.Tick));
            const QString text = QDateTime::fromMSecsSinceEpoch(at, Qt::UTC).toLocalTime().toString(format);
            const qreal w = fm.horizontalAdvance(text);
            const qreal left = std::clamp(x - w / 2, qreal(l.Inner.left()), l.Inner.right() + 1 - w);
            painter.drawText(QRectF(left, l.DatesTop, w, l.Line), Centred, text);
        }
    }
    painter.drawText(QRectF(l.Plot.left(), l.DateTitleTop, l.Plot.width(), l.Line), Centred, TitleDate());

    if (Marks.empty()) {
        painter.drawText(l.Plot, Centred, accessibleDescription());
    } else {
        // The shares under the marks, the marks over them.
        painter.setBrush(Qt::NoBrush);
        for (const int games : LegendLines) {
            TThinLine line;
            for (const TMark& m : Marks)
                line.Add(QPointF(xOf(m.At), l.ShareY(games == RecentFew ? m.Share10 : m.Share100)));
            DrawLine(painter, LinePen(games, l.Line), line.Points());
        }
        for (const TMark& m : Marks)
            DrawMark(painter, QPointF(xOf(m.At), m.Kind == TKind::Won ? l.TimeY(m.Seconds) : l.RowY), m.Kind, l.Mark);
    }
    DrawLegend(painter, l);

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = area.adjusted(1, 1, -1, -1);
        focus.backgroundColor = paper;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
    painter.restore();
}

void TGamesChart::DrawLegend(QPainter& painter, const TLayout& l) const
{
    const QFontMetrics fm = fontMetrics();
    const std::array<int, 2> widths = LegendWidths(fm, l.Mark);
    const QColor ink = palette().color(QPalette::Text);
    const auto caption = [&](qreal& x, qreal top, const QString& text) {
        x += l.Line / 4;
        const int w = fm.horizontalAdvance(text);
        painter.setPen(ink);
        painter.drawText(QRectF(x, top, w, l.Line), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, text);
        x += w + l.Line;
    };
    const auto startOf = [&](int width) { return l.Inner.left() + std::max(0, l.Inner.width() - width) / 2.0; };

    const qreal marksTop = l.LegendTop;
    qreal x = startOf(widths[0]);
    for (const TKind kind : LegendKinds) {
        DrawMark(painter, QPointF(x + l.Mark / 2, marksTop + l.Line / 2.0), kind, l.Mark);
        x += l.Mark;
        caption(x, marksTop, CaptionOf(kind));
    }
    const qreal linesTop = marksTop + l.Line + l.Line / 4;
    x = startOf(widths[1]);
    for (const int games : LegendLines) {
        const qreal y = std::round(linesTop + l.Line / 2.0);
        painter.setPen(LinePen(games, l.Line));
        painter.drawLine(QPointF(x, y), QPointF(x + 2 * l.Line, y));
        x += 2 * l.Line;
        caption(x, linesTop, LineCaption(games));
    }
}

QRectF TGamesChart::PlotRect() const
{
    return LayoutFor(rect()).Plot;
}

QSize TGamesChart::sizeHint() const
{
    const QSize least = minimumSizeHint();
    const int line = fontMetrics().height();
    return {std::max(least.width(), 32 * line), least.height() + 6 * line};
}

QSize TGamesChart::minimumSizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    const int line = fm.height();
    // Laid out in a roomy area, for the widths of the axes and the heights
    // of everything but the plot.
    const QRect roomy(0, 0, 100 * line, 100 * line);
    const TLayout l = LayoutFor(roomy);
    const int margins = roomy.width() - l.Inner.width();
    const int axes = static_cast<int>(std::ceil(l.Inner.width() - l.Plot.width()));
    const std::array<int, 2> legend = LegendWidths(fm, l.Mark);
    const int width = std::max({axes + 12 * line, legend[0], legend[1]}) + margins;
    const int height = static_cast<int>(std::ceil(roomy.height() - l.Plot.height())) + 4 * line;
    return {width, height};
}

void TGamesChart::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    Draw(painter, rect());
}

void TGamesChart::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}
