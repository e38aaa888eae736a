// The statistics window's picture of the record (TGamesChart), drawn offscreen
// from hand-built games and read back pixel by pixel: every game's mark in the
// shape of its kind and in the order the games were played, each win as high
// as its time, the lines of the share won ending at the known shares, nothing
// drawn outside the chart, and the sentence a screen reader reads. ctest runs
// it on a plain screen and on one that Qt magnifies twice.
#include "GamesChart.h"

#include <QAccessible>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

namespace
{

std::string Text(const QString& text)
{
    return text.toStdString();
}

QDateTime Day(int n)
{
    return QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC).addDays(n);
}

enum class TSeen { Won, GivenUp, Lost };

// 300 games, one a day, oldest first, in three blocks of 100 alike: each
// block 55 won, 25 given up and 20 left unfinished where they can no longer
// be taken up. A block ends in two runs of ten alike, six of them won, so the
// share over the last 10 games stays 60 % over the last ten marks and the
// share over the last 100 stays 55 % from the hundredth game on. The first
// win took 2分5秒, the second 10分, the others between.
struct TThreeHundred {
    std::vector<TGameSummary> Games; // newest first, as the record lists them
    std::vector<TSeen> Kinds;        // oldest first
    std::vector<int> WinSeconds;     // oldest first

    TThreeHundred()
    {
        constexpr TSeen W = TSeen::Won, G = TSeen::GivenUp, L = TSeen::Lost;
        const std::vector<TSeen> lastTen = {W, W, G, W, L, W, W, G, W, L};
        std::vector<TSeen> block;
        // The first 80 of a block: 43 won, and of the others 21 given up,
        // spread through it.
        int others = 0;
        for (int i = 0; i < 80; ++i)
            block.push_back(i * 43 % 80 < 43 ? W : (others++ * 21 % 37 < 21 ? G : L));
        for (int run = 0; run < 2; ++run)
            block.insert(block.end(), lastTen.begin(), lastTen.end());
        for (int b = 0; b < 3; ++b)
            Kinds.insert(Kinds.end(), block.begin(), block.end());

        for (int i = 0; i < 300; ++i) {
            TGameSummary game{.Id = i + 1, .StartedAt = Day(i), .Seconds = 200, .Moves = 30};
            switch (Kinds[i]) {
            case TSeen::Won: {
                const int k = static_cast<int>(WinSeconds.size());
                game.Seconds = k == 0 ? 125 : k == 1 ? 600 : 130 + k * 53 % 460;
                game.Result = TResult::Won;
                WinSeconds.push_back(game.Seconds);
                break;
            }
            case TSeen::GivenUp:
                game.Result = TResult::GivenUp;
                break;
            case TSeen::Lost:
                game.Result = TResult::NotEnded;
                break;
            }
            game.EndedAt = game.StartedAt.addSecs(game.Seconds);
            Games.insert(Games.begin(), game);
        }
    }
};

constexpr QColor clWon{0, 140, 0};
constexpr QColor clGivenUp{210, 0, 0};
constexpr QColor clLost{0, 0, 200};
constexpr QColor clShare10{230, 120, 0};
constexpr QColor clShare100{120, 0, 160};

// A pixel of this colour, or one the edge of a shape covers for the most part.
bool Near(QRgb pixel, const QColor& colour)
{
    constexpr int Tolerance = 60;
    return std::abs(qRed(pixel) - colour.red()) <= Tolerance && std::abs(qGreen(pixel) - colour.green()) <= Tolerance &&
           std::abs(qBlue(pixel) - colour.blue()) <= Tolerance;
}

// One connected patch of a colour (neighbours across corners too: a cross's
// arms run diagonally), in device pixels.
struct TBlob {
    int Left = 0, Top = 0, Right = 0, Bottom = 0; // inclusive
    int Pixels = 0;
    std::vector<bool> Mask; // over the bounding box, row by row
    int Width() const { return Right - Left + 1; }
    int Height() const { return Bottom - Top + 1; }
    double X() const { return (Left + Right) / 2.0; }
    double Y() const { return (Top + Bottom) / 2.0; }
    bool In(int x, int y) const
    {
        return x >= Left && x <= Right && y >= Top && y <= Bottom && Mask[(y - Top) * Width() + (x - Left)];
    }
    // Its pixels, a line a row, for a failure's message.
    std::string Drawn() const
    {
        std::string text;
        for (int y = Top; y <= Bottom; ++y) {
            text += '\n';
            for (int x = Left; x <= Right; ++x)
                text += In(x, y) ? '#' : '.';
        }
        return text;
    }
};

std::vector<TBlob> BlobsOf(const QImage& image, const QColor& colour)
{
    const int w = image.width();
    const int h = image.height();
    std::vector<int> label(static_cast<std::size_t>(w) * h, -1);
    const auto at = [&](int x, int y) { return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]; };
    std::vector<TBlob> blobs;
    std::vector<std::pair<int, int>> members;
    for (int y0 = 0; y0 < h; ++y0)
        for (int x0 = 0; x0 < w; ++x0) {
            if (label[y0 * w + x0] >= 0 || !Near(at(x0, y0), colour))
                continue;
            const int id = static_cast<int>(blobs.size());
            TBlob blob{.Left = x0, .Top = y0, .Right = x0, .Bottom = y0, .Pixels = 0, .Mask = {}};
            members.clear();
            std::deque<std::pair<int, int>> todo{{x0, y0}};
            label[y0 * w + x0] = id;
            while (!todo.empty()) {
                const auto [x, y] = todo.front();
                todo.pop_front();
                members.emplace_back(x, y);
                blob.Left = std::min(blob.Left, x);
                blob.Right = std::max(blob.Right, x);
                blob.Top = std::min(blob.Top, y);
                blob.Bottom = std::max(blob.Bottom, y);
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h || label[ny * w + nx] >= 0 ||
                            !Near(at(nx, ny), colour))
                            continue;
                        label[ny * w + nx] = id;
                        todo.emplace_back(nx, ny);
                    }
            }
            blob.Pixels = static_cast<int>(members.size());
            blob.Mask.assign(static_cast<std::size_t>(blob.Width()) * blob.Height(), false);
            for (const auto& [x, y] : members)
                blob.Mask[(y - blob.Top) * blob.Width() + (x - blob.Left)] = true;
            blobs.push_back(std::move(blob));
        }
    return blobs;
}

// The shape a patch has, by where it has pixels: a filled circle is full in
// its middle and along its sides but not in its corners; a hollow square is
// empty in its middle and full along its sides and in its corners; a cross
// (×) has its middle and its diagonals and nothing halfway along its sides.
enum class TShape { Circle, Square, Cross, Other };

TShape ShapeOf(const TBlob& b)
{
    const int cx = (b.Left + b.Right) / 2;
    const int cy = (b.Top + b.Bottom) / 2;
    const bool middle = b.In(cx, cy);
    const bool sides = b.In(cx, b.Top) && b.In(cx, b.Bottom) && b.In(b.Left, cy) && b.In(b.Right, cy);
    const bool noSides = !b.In(cx, b.Top) && !b.In(cx, b.Bottom) && !b.In(b.Left, cy) && !b.In(b.Right, cy);
    const bool corners =
        b.In(b.Left, b.Top) && b.In(b.Right, b.Top) && b.In(b.Left, b.Bottom) && b.In(b.Right, b.Bottom);
    const bool noCorners =
        !b.In(b.Left, b.Top) && !b.In(b.Right, b.Top) && !b.In(b.Left, b.Bottom) && !b.In(b.Right, b.Bottom);
    const double fill = static_cast<double>(b.Pixels) / (b.Width() * b.Height());
    // Both diagonals drawn, their ends aside (a line's end is cut square).
    int onDiagonals = 0;
    int diagonalPoints = 0;
    for (double t = 0.15; t <= 0.85; t += 0.05) {
        const int x = b.Left + static_cast<int>(std::lround(t * (b.Width() - 1)));
        const int y = b.Top + static_cast<int>(std::lround(t * (b.Height() - 1)));
        const int mirrored = b.Bottom - (y - b.Top);
        onDiagonals += (b.In(x, y) ? 1 : 0) + (b.In(x, mirrored) ? 1 : 0);
        diagonalPoints += 2;
    }
    const bool diagonals = onDiagonals == diagonalPoints;
    if (middle && sides && noCorners && fill > 0.65)
        return TShape::Circle;
    if (!middle && sides && corners)
        return TShape::Square;
    if (middle && noSides && diagonals)
        return TShape::Cross;
    return TShape::Other;
}

const char* NameOf(TShape shape)
{
    switch (shape) {
    case TShape::Circle:
        return "circle";
    case TShape::Square:
        return "square";
    case TShape::Cross:
        return "cross";
    case TShape::Other:
        break;
    }
    return "other";
}

QImage Picture(TGamesChart& chart)
{
    return chart.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The chart alone, wide enough that the marks of 300 games one a day stand
// apart, as high as it asks to be.
void SizeForThreeHundred(TGamesChart& chart)
{
    chart.resize(450 * chart.fontMetrics().height(), chart.sizeHint().height());
}

struct TKindCase {
    const char* Name;
    QColor Colour;
    TSeen Kind;
    TShape Shape;
    bool OnTheRow; // beneath the plot, not as high as a time
};

TEST(GamesChart, EachGameIsAMarkInTheShapeOfItsKindInTheOrderPlayedEachWinAsHighAsItsTime)
{
    const TThreeHundred record;
    TGamesChart chart;
    chart.SetGames(record.Games);
    SizeForThreeHundred(chart);
    const QImage picture = Picture(chart);
    const double scale = picture.devicePixelRatio();
    ASSERT_EQ(picture.width(), std::lround(chart.width() * scale));
    const QRectF plot = chart.PlotRect();
    const double plotBottom = plot.bottom() * scale;

    const std::vector<TKindCase> cases = {
        {"won", clWon, TSeen::Won, TShape::Circle, false},
        {"given up", clGivenUp, TSeen::GivenUp, TShape::Cross, true},
        {"lost", clLost, TSeen::Lost, TShape::Square, true},
    };
    struct TPlaced {
        double X;
        double Y;
        TSeen Kind;
    };
    std::vector<TPlaced> placed;
    for (const TKindCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<TBlob> blobs = BlobsOf(picture, c.Colour);
        const auto games = std::count(record.Kinds.begin(), record.Kinds.end(), c.Kind);
        // One mark a game, and one in the legend.
        ASSERT_EQ(static_cast<long>(blobs.size()), games + 1);
        int inChart = 0;
        for (const TBlob& blob : blobs) {
            EXPECT_EQ(ShapeOf(blob), c.Shape)
                << "a " << NameOf(ShapeOf(blob)) << " at " << blob.X() << ", " << blob.Y() << ":" << blob.Drawn();
            // All of a size, as wide as high, and large enough to be seen.
            EXPECT_LE(std::abs(blob.Width() - blobs.front().Width()), 1);
            EXPECT_LE(std::abs(blob.Width() - blob.Height()), 1);
            EXPECT_GE(blob.Width(), 6 * scale);
            const double rowTop = plotBottom;
            const double rowBottom = plotBottom + 3 * blob.Height();
            const bool onRow = blob.Y() > rowTop && blob.Y() < rowBottom;
            const bool inPlot = blob.Y() >= plot.top() * scale - 1 && blob.Y() <= plotBottom;
            if (onRow || inPlot) {
                ++inChart;
                EXPECT_EQ(onRow, c.OnTheRow) << blob.X() << ", " << blob.Y();
                placed.push_back({blob.X(), blob.Y(), c.Kind});
            }
        }
        EXPECT_EQ(inChart, games) << "the legend's mark is not in the chart";
    }

    // From left to right, the marks tell the games in the order they were played.
    std::sort(placed.begin(), placed.end(), [](const TPlaced& a, const TPlaced& b) { return a.X < b.X; });
    std::vector<TSeen> kinds;
    for (const TPlaced& p : placed)
        kinds.push_back(p.Kind);
    EXPECT_TRUE(kinds == record.Kinds);
    // The games not won on one row; each win as high as its time on the time
    // axis, whose top is the longest win, 10分.
    std::vector<double> rows;
    std::size_t win = 0;
    for (const TPlaced& p : placed) {
        if (p.Kind != TSeen::Won) {
            rows.push_back(p.Y);
            continue;
        }
        ASSERT_LT(win, record.WinSeconds.size());
        const double y = (plot.bottom() - plot.height() * record.WinSeconds[win] / 600.0) * scale;
        EXPECT_NEAR(p.Y, y, scale + 1) << "the win of " << record.WinSeconds[win] << " s";
        ++win;
    }
    ASSERT_FALSE(rows.empty());
    const auto [low, high] = std::minmax_element(rows.begin(), rows.end());
    EXPECT_LE(*high - *low, 1.0);
}

TEST(GamesChart, TheLinesOfTheShareWonEndAtTheLastTenAndTheLastHundredGames)
{
    const TThreeHundred record;
    TGamesChart chart;
    chart.SetGames(record.Games);
    SizeForThreeHundred(chart);
    const QImage picture = Picture(chart);
    const double scale = picture.devicePixelRatio();
    const QRectF plot = chart.PlotRect();

    // The last ten marks, where both shares stay as they end: the columns
    // between them, clear of the marks.
    std::vector<TBlob> marks;
    for (const QColor& colour : {clWon, clGivenUp, clLost})
        for (TBlob& blob : BlobsOf(picture, colour))
            if (blob.Y() < (plot.bottom() + 3 * plot.height()) * scale && blob.Y() > plot.top() * scale - 1)
                marks.push_back(std::move(blob));
    std::sort(marks.begin(), marks.end(), [](const TBlob& a, const TBlob& b) { return a.X() < b.X(); });
    ASSERT_GE(marks.size(), 10u);
    const int from = marks[marks.size() - 10].Left;
    const int to = marks.back().Right;
    const auto clear = [&](int x) {
        return std::none_of(marks.end() - 10, marks.end(),
                            [x](const TBlob& m) { return x >= m.Left - 1 && x <= m.Right + 1; });
    };

    struct TLineCase {
        const char* Name;
        QColor Colour;
        double Share;
    };
    for (const TLineCase& c : {TLineCase{"last 10", clShare10, 0.60}, TLineCase{"last 100", clShare100, 0.55}}) {
        SCOPED_TRACE(c.Name);
        const double expected = (plot.bottom() - plot.height() * c.Share) * scale;
        int columns = 0;
        for (int x = from; x <= to; ++x) {
            if (!clear(x))
                continue;
            bool seen = false;
            for (int y = static_cast<int>(plot.top() * scale); y < plot.bottom() * scale; ++y)
                if (Near(picture.pixel(x, y), c.Colour)) {
                    EXPECT_NEAR(y, expected, 2 * scale + 1) << "column " << x;
                    seen = true;
                }
            columns += seen ? 1 : 0;
        }
        // The short line is dashed: it shows in a good part of the columns.
        EXPECT_GT(columns, (to - from) / 4) << "of " << to - from;
    }
    // Five percent apart, the two are told apart.
    EXPECT_GT(plot.height() * 0.05 * scale, 4 * scale);
}

TEST(GamesChart, NothingIsDrawnOutsideTheChartAtTheSizeItAsksForOrAtItsLeast)
{
    const TThreeHundred record;
    TGamesChart chart;
    chart.SetGames(record.Games);
    constexpr QColor clOutside{255, 0, 255};
    for (const QSize size : {chart.sizeHint(), chart.minimumSizeHint()}) {
        SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
        chart.resize(size);
        const double scale = chart.devicePixelRatioF();
        const int margin = 40;
        QImage image(std::lround((size.width() + 2 * margin) * scale),
                     std::lround((size.height() + 2 * margin) * scale), QImage::Format_RGB32);
        image.setDevicePixelRatio(scale);
        image.fill(clOutside);
        const QRect area(QPoint(margin, margin), size);
        {
            QPainter painter(&image);
            chart.Draw(painter, area);
        }
        int outside = 0;
        int inside = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const bool in = area.contains(static_cast<int>(x / scale), static_cast<int>(y / scale));
                const bool untouched = QColor(image.pixel(x, y)) == clOutside;
                outside += !in && !untouched ? 1 : 0;
                inside += in && untouched ? 1 : 0;
            }
        EXPECT_EQ(outside, 0) << "pixels drawn outside the chart";
        EXPECT_EQ(inside, 0) << "pixels of the chart left unpainted";
        // The plot inside the chart, with room for the axes round it.
        const QRectF plot = chart.PlotRect();
        EXPECT_TRUE(QRectF(chart.rect()).contains(plot));
        EXPECT_GT(plot.width(), 4 * chart.fontMetrics().height());
        EXPECT_GT(plot.height(), 2 * chart.fontMetrics().height());
    }
}

TEST(GamesChart, AnEmptyRecordDrawsAnEmptyChartThatSaysSo)
{
    TGamesChart chart;
    chart.SetGames({});
    chart.resize(chart.sizeHint());
    const QImage picture = Picture(chart);
    const double scale = picture.devicePixelRatio();
    const QRectF plot = chart.PlotRect();
    const QRect inPlot =
        QRect((plot.topLeft() * scale).toPoint(), (plot.bottomRight() * scale).toPoint()).adjusted(3, 3, -3, -3);
    for (const QColor& colour : {clWon, clGivenUp, clLost, clShare10, clShare100}) {
        SCOPED_TRACE(Text(colour.name()));
        // The legend's sample alone.
        const std::vector<TBlob> blobs = BlobsOf(picture, colour);
        EXPECT_LE(blobs.size(), colour == clShare10 ? 3u : 1u); // a dashed sample is in pieces
        for (const TBlob& blob : blobs)
            EXPECT_GT(blob.Top, (plot.bottom() + 2) * scale);
    }
    // The sentence, written in the plot.
    int ink = 0;
    for (int y = inPlot.top(); y < inPlot.bottom(); ++y)
        for (int x = inPlot.left(); x < inPlot.right(); ++x)
            ink += qGray(picture.pixel(x, y)) < 100 ? 1 : 0;
    EXPECT_GT(ink, 20);
    EXPECT_EQ(Text(chart.accessibleDescription()), "まだゲームがありません。");
}

TGameSummary Game(qint64 id, int day, TResult result, int seconds, bool open = false, int moves = 20)
{
    return {.Id = id, .StartedAt = Day(day), .Seconds = seconds, .Moves = moves, .Result = result, .Open = open};
}

struct TSentenceCase {
    const char* Name;
    std::vector<TGameSummary> Games;
    const char* Sentence;
};

TEST(GamesChart, AScreenReaderReadsTheChartAsAChartNamedWithASentenceOfItsFigures)
{
    std::vector<TGameSummary> twelve; // two wins, then ten games given up, newest first
    for (int day = 11; day >= 0; --day)
        twelve.push_back(Game(day + 1, day, day < 2 ? TResult::Won : TResult::GivenUp, 300 + day));
    const std::vector<TSentenceCase> cases = {
        {"300 games", TThreeHundred().Games,
         "300ゲーム：勝ち165、ギブアップ75、負け60。最近10ゲームの勝率60%、最近100ゲームの勝率55%。最短の勝ち2分5秒。"},
        {"no game", {}, "まだゲームがありません。"},
        {"a game that can still be taken up, alone",
         {Game(1, 0, TResult::NotEnded, 40, true)},
         "まだ勝ち負けの決まったゲームがありません。"},
        {"won, given up, left unfinished; an open game and one without a move are not counted",
         {Game(5, 4, TResult::Won, 10, false, 0), Game(4, 3, TResult::NotEnded, 30, true),
          Game(3, 2, TResult::NotEnded, 50), Game(2, 1, TResult::GivenUp, 70), Game(1, 0, TResult::Won, 95)},
         "3ゲーム：勝ち1、ギブアップ1、負け1。最近3ゲームの勝率33%。最短の勝ち1分35秒。"},
        {"no win",
         {Game(2, 1, TResult::GivenUp, 70), Game(1, 0, TResult::GivenUp, 20)},
         "2ゲーム：勝ち0、ギブアップ2、負け0。最近2ゲームの勝率0%。"},
        {"a game the solver's demonstration finished counts as not won",
         {Game(3, 2, TResult::Demonstrated, 200), Game(2, 1, TResult::Won, 70), Game(1, 0, TResult::GivenUp, 20)},
         "3ゲーム：勝ち1、ギブアップ1、負け0、お手本1。最近3ゲームの勝率33%。最短の勝ち1分10秒。"},
        {"twelve games: the last ten all given up", twelve,
         "12ゲーム：勝ち2、ギブアップ10、負け0。最近10ゲームの勝率0%、最近12ゲームの勝率17%。最短の勝ち5分0秒。"},
    };
    for (const TSentenceCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TGamesChart chart;
        chart.SetGames(c.Games);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&chart);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->role(), QAccessible::Chart);
        EXPECT_EQ(Text(face->text(QAccessible::Name)), "成績のグラフ");
        EXPECT_EQ(Text(face->text(QAccessible::Description)), c.Sentence);
    }
}

} // namespace
