// The card art at any scale (tools/, the library tovrel_art, which the game
// draws its faces with): the sheet's geometry, its sixteen inks and the
// properties the game relies on at every scale from 0.5 to 4; each face the same
// card as at the ordinary size; the drawing safe from two threads at once; and
// the command line of the drawing program, tovrel_drawsheet.
#include "Palette.h"
#include "Sheet.h"
#include "picture_difference.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{

constexpr int Columns = 13;
constexpr int Rows = 5;
constexpr int FaceRows = 4;
constexpr uchar Paper = static_cast<uchar>(TInk::Paper);
constexpr uchar Border = static_cast<uchar>(TInk::Border);
constexpr uchar Black = static_cast<uchar>(TInk::Black);
constexpr uchar Red = static_cast<uchar>(TInk::Red);

const QString SourceDir = QStringLiteral(TOVREL_SOURCE_DIR);
const QString CommittedSheet = SourceDir + QStringLiteral("/resources/cards.png");
const QString CommittedSheet2x = SourceDir + QStringLiteral("/resources/cards@2x.png");

// The scales the game asks for besides the committed 1 and 2: below and above
// the ordinary size, halves and quarters, a ratio of no simple fraction, and the
// ends of the range.
const std::vector<double> Scales = {0.5, 0.75, 1.25, 1.5, 1.6149, 2.25, 3, 4};

int Dots(double scale, int pixels)
{
    return static_cast<int>(std::lround(pixels * scale));
}

// A sheet at a scale, drawn once for all the tests that look at it.
struct TDrawnSheet {
    double Scale;
    QImage Sheet;
    int CellWide;
    int CellHigh;

    uchar Ink(int column, int row, int x, int y) const
    {
        return Sheet.constScanLine(row * CellHigh + y)[column * CellWide + x];
    }
    QImage Cell(int column, int row) const { return Sheet.copy(column * CellWide, row * CellHigh, CellWide, CellHigh); }
};

const TDrawnSheet& DrawnAt(double scale)
{
    // A deque, so the sheets drawn before stay where they are.
    static std::deque<TDrawnSheet> drawn;
    for (const TDrawnSheet& sheet : drawn)
        if (sheet.Scale == scale)
            return sheet;
    drawn.push_back({scale, SheetImage(scale), Dots(scale, 72), Dots(scale, 96)});
    return drawn.back();
}

// The cells with a drawing: the 52 faces, the back and the green card.
std::vector<std::pair<int, int>> DrawnCells()
{
    std::vector<std::pair<int, int>> cells;
    for (int row = 0; row < FaceRows; ++row)
        for (int column = 0; column < Columns; ++column)
            cells.emplace_back(column, row);
    cells.emplace_back(0, FaceRows);
    cells.emplace_back(1, FaceRows);
    return cells;
}

std::string Name(std::pair<int, int> cell)
{
    return "cell in column " + std::to_string(cell.first) + ", row " + std::to_string(cell.second);
}

class CardArtAtScale : public ::testing::TestWithParam<double>
{
protected:
    const TDrawnSheet& Drawn() const { return DrawnAt(GetParam()); }
};

std::string ScaleName(const ::testing::TestParamInfo<double>& info)
{
    std::string name = "Scale" + std::to_string(info.param);
    while (name.back() == '0')
        name.pop_back();
    for (char& c : name)
        if (c == '.')
            c = '_';
    if (name.back() == '_')
        name.pop_back();
    return name;
}

TEST_P(CardArtAtScale, SheetAndCellsHaveTheirSizeInDots)
{
    const double scale = GetParam();
    const TDrawnSheet& drawn = Drawn();
    EXPECT_EQ(DotsAt(scale, 72), drawn.CellWide);
    EXPECT_EQ(DotsAt(scale, 96), drawn.CellHigh);
    EXPECT_EQ(drawn.Sheet.width(), Columns * drawn.CellWide);
    EXPECT_EQ(drawn.Sheet.height(), Rows * drawn.CellHigh);
    EXPECT_EQ(drawn.Sheet.devicePixelRatio(), 1.0);
    // Every drawn card starts at its cell's corner: its edge runs along the
    // cell's first dot row and column, and ends where the card's last pixel
    // does (short of the cell's last dots, which are paper).
    const int cardWide = std::min(Dots(scale, 71), drawn.CellWide - 1);
    const int cardHigh = std::min(Dots(scale, 95), drawn.CellHigh - 1);
    for (const auto& [column, row] : DrawnCells()) {
        SCOPED_TRACE(Name({column, row}));
        EXPECT_EQ(drawn.Ink(column, row, drawn.CellWide / 2, 0), Border);
        EXPECT_EQ(drawn.Ink(column, row, 0, drawn.CellHigh / 2), Border);
        EXPECT_EQ(drawn.Ink(column, row, drawn.CellWide / 2, cardHigh - 1), Border);
        EXPECT_EQ(drawn.Ink(column, row, cardWide - 1, drawn.CellHigh / 2), Border);
    }
    for (int column = 2; column < Columns; ++column)
        for (int y = 0; y < drawn.CellHigh; ++y)
            for (int x = 0; x < drawn.CellWide; ++x)
                ASSERT_EQ(drawn.Ink(column, FaceRows, x, y), Paper) << "blank cell in column " << column;
}

TEST_P(CardArtAtScale, IsDrawnInTheSixteenInksOnly)
{
    const QImage& sheet = Drawn().Sheet;
    ASSERT_EQ(sheet.format(), QImage::Format_Indexed8);
    ASSERT_EQ(sheet.colorCount(), InkCount);
    for (int i = 0; i < InkCount; ++i)
        EXPECT_EQ(sheet.color(i), InkColours[static_cast<std::size_t>(i)]) << "ink " << i;
    std::vector<int> used(256, 0);
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x)
            ++used[sheet.constScanLine(y)[x]];
    for (int index = InkCount; index < 256; ++index)
        EXPECT_EQ(used[static_cast<std::size_t>(index)], 0) << "colour index " << index << " is no ink";
    // Every ink is used somewhere: nothing is lost at this size.
    for (int index = 0; index < InkCount; ++index)
        EXPECT_GT(used[static_cast<std::size_t>(index)], 0) << "ink " << index << " is missing";
}

TEST_P(CardArtAtScale, EveryCellKeepsItsBottomRowAndRightColumnPaper)
{
    const TDrawnSheet& drawn = Drawn();
    for (const auto& [column, row] : DrawnCells()) {
        int bad = 0;
        for (int x = 0; x < drawn.CellWide; ++x)
            bad += drawn.Ink(column, row, x, drawn.CellHigh - 1) != Paper;
        for (int y = 0; y < drawn.CellHigh; ++y)
            bad += drawn.Ink(column, row, drawn.CellWide - 1, y) != Paper;
        EXPECT_EQ(bad, 0) << Name({column, row});
        EXPECT_EQ(drawn.Ink(column, row, 0, drawn.CellHigh - 1), Paper) << Name({column, row});
    }
}

TEST_P(CardArtAtScale, RedSuitsUseRedInkAndBlackSuitsNone)
{
    const TDrawnSheet& drawn = Drawn();
    const double area = GetParam() * GetParam();
    for (int row = 0; row < FaceRows; ++row)
        for (int column = 0; column < Columns; ++column) {
            int red = 0;
            int black = 0;
            for (int y = 0; y < drawn.CellHigh; ++y)
                for (int x = 0; x < drawn.CellWide; ++x) {
                    red += drawn.Ink(column, row, x, y) == Red;
                    black += drawn.Ink(column, row, x, y) == Black;
                }
            const bool redSuit = row == 1 || row == 2;
            SCOPED_TRACE("suit " + std::to_string(row) + ", rank " + std::to_string(column + 1));
            if (redSuit) {
                EXPECT_GT(red, 60 * area);
            } else {
                EXPECT_EQ(red, 0);
                EXPECT_GT(black, 60 * area);
            }
        }
}

TEST_P(CardArtAtScale, AllFiftyTwoFacesDiffer)
{
    std::vector<QImage> faces;
    for (int row = 0; row < FaceRows; ++row)
        for (int column = 0; column < Columns; ++column)
            faces.push_back(Drawn().Cell(column, row));
    for (std::size_t a = 0; a < faces.size(); ++a)
        for (std::size_t b = a + 1; b < faces.size(); ++b)
            EXPECT_NE(faces[a], faces[b]) << "faces " << a << " and " << b << " (suit * 13 + rank - 1) are the same";
}

// A cell at another scale and a cell of the ordinary sheet, seen on the
// coarser of their two grids: above scale 1, for every pixel of the ordinary
// cell the dot under its centre; below it, for every dot the ink that covers
// most of its square of the ordinary cell.
struct TSeen {
    int W;
    int H;
    std::vector<uchar> Inks;
};

TSeen Seen(const TDrawnSheet& drawn, std::pair<int, int> cell, bool ordinary)
{
    const TDrawnSheet& one = DrawnAt(1);
    const bool onPixels = drawn.Scale >= 1;
    TSeen seen{onPixels ? 72 : drawn.CellWide, onPixels ? 96 : drawn.CellHigh, {}};
    for (int y = 0; y < seen.H; ++y)
        for (int x = 0; x < seen.W; ++x) {
            if (onPixels && ordinary) {
                seen.Inks.push_back(one.Ink(cell.first, cell.second, x, y));
            } else if (onPixels) {
                const int dx = std::min(drawn.CellWide - 1, static_cast<int>((x + 0.5) * drawn.Scale));
                const int dy = std::min(drawn.CellHigh - 1, static_cast<int>((y + 0.5) * drawn.Scale));
                seen.Inks.push_back(drawn.Ink(cell.first, cell.second, dx, dy));
            } else if (ordinary) {
                // The ink that covers most of the dot's square of pixels.
                std::vector<double> cover(InkCount, 0);
                const double left = x / drawn.Scale;
                const double top = y / drawn.Scale;
                const double right = std::min(72.0, (x + 1) / drawn.Scale);
                const double bottom = std::min(96.0, (y + 1) / drawn.Scale);
                for (int py = static_cast<int>(top); py < bottom; ++py)
                    for (int px = static_cast<int>(left); px < right; ++px) {
                        const double wide = std::min<double>(right, px + 1) - std::max<double>(left, px);
                        const double high = std::min<double>(bottom, py + 1) - std::max<double>(top, py);
                        cover[one.Ink(cell.first, cell.second, px, py)] += wide * high;
                    }
                seen.Inks.push_back(static_cast<uchar>(std::max_element(cover.begin(), cover.end()) - cover.begin()));
            } else {
                seen.Inks.push_back(drawn.Ink(cell.first, cell.second, x, y));
            }
        }
    return seen;
}

// Whether the dot differs from one of its four neighbours.
bool IsDetail(const TSeen& seen, int x, int y)
{
    const uchar ink = seen.Inks[static_cast<std::size_t>(y * seen.W + x)];
    for (const auto& [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}})
        if (nx >= 0 && ny >= 0 && nx < seen.W && ny < seen.H &&
            seen.Inks[static_cast<std::size_t>(ny * seen.W + nx)] != ink)
            return true;
    return false;
}

// The share of dots with the same ink in both, among those where either has
// detail: plain areas agree whatever went wrong and would only water it down.
double Agreement(const TSeen& a, const TSeen& b)
{
    int detail = 0;
    int agreeing = 0;
    for (int y = 0; y < a.H; ++y)
        for (int x = 0; x < a.W; ++x)
            if (IsDetail(a, x, y) || IsDetail(b, x, y)) {
                ++detail;
                const auto i = static_cast<std::size_t>(y * a.W + x);
                agreeing += a.Inks[i] == b.Inks[i];
            }
    return detail == 0 ? 1.0 : static_cast<double>(agreeing) / detail;
}

// How many dots differ in ink.
int Differences(const TSeen& a, const TSeen& b)
{
    int differing = 0;
    for (std::size_t i = 0; i < a.Inks.size(); ++i)
        differing += a.Inks[i] != b.Inks[i];
    return differing;
}

// The same sheet with every face moved by a whole dot (a pixel's worth of dots
// at least), right and down: a picture of the right kind in the wrong place.
TDrawnSheet Moved(const TDrawnSheet& drawn, int right, int down)
{
    QImage moved = drawn.Sheet.copy();
    moved.fill(Paper);
    for (int y = std::max(0, down); y < moved.height() + std::min(0, down); ++y)
        for (int x = std::max(0, right); x < moved.width() + std::min(0, right); ++x)
            moved.scanLine(y)[x] = drawn.Sheet.constScanLine(y - down)[x - right];
    return {drawn.Scale, moved, drawn.CellWide, drawn.CellHigh};
}

TEST_P(CardArtAtScale, EveryCellIsTheSameCardAsAtTheOrdinarySize)
{
    // Measured when the art was made, the lowest agreement of any cell: 0.58 at
    // 0.5, where a dot covers four pixels and the details of a pixel's width
    // come and go, 0.74 at 0.75, 0.89 to 0.93 from 1.25 to 2.25, 0.95 and more
    // at 3 and 4. The same faces moved by a pixel's worth of dots score at
    // most 0.68 at any scale from 0.75 up.
    const double scale = GetParam();
    const double least = scale < 0.75 ? 0.5 : scale < 1 ? 0.7 : 0.8;
    const int shift = std::max(1, Dots(scale, 1));
    std::vector<TDrawnSheet> moved;
    for (const auto& [right, down] : {std::pair{shift, 0}, {-shift, 0}, {0, shift}, {0, -shift}})
        moved.push_back(Moved(Drawn(), right, down));
    for (const auto& cell : DrawnCells()) {
        const TSeen ordinary = Seen(Drawn(), cell, true);
        const double agreement = Agreement(ordinary, Seen(Drawn(), cell, false));
        EXPECT_GE(agreement, least) << Name(cell);
        // And it agrees better in its place than moved, which at 0.5 is what
        // tells the two apart.
        for (const TDrawnSheet& away : moved)
            EXPECT_GT(agreement, Agreement(ordinary, Seen(away, cell, false))) << Name(cell);
        // (The plain green card, all edge, keeps half its edge when moved.)
        if (scale >= 0.75 && cell != std::pair{1, FaceRows}) {
            for (const TDrawnSheet& away : moved)
                EXPECT_LT(Agreement(ordinary, Seen(away, cell, false)), least) << Name(cell) << " passes moved";
        }
    }
}

TEST_P(CardArtAtScale, EveryCellResemblesItsOwnCellAtTheOrdinarySizeMostClosely)
{
    // A face in the wrong cell, or two faces drawn alike, would differ from
    // another card's ordinary face no more than from its own. Measured when the
    // art was made: the own face differs in at most 0.83 times as many dots as
    // the closest other (0.97 at 0.75, where a pip is ten dots across). At 0.5 a
    // pip is seven dots across and the club's and the spade's differ in a few
    // dots, as much as the ways of shrinking them do: there a face is only
    // asked to be nearest its own among the cards of other ranks or colours.
    const auto cells = DrawnCells();
    std::vector<TSeen> ordinary;
    for (const auto& cell : cells)
        ordinary.push_back(Seen(Drawn(), cell, true));
    const auto sameRankBlack = [](std::pair<int, int> a, std::pair<int, int> b) {
        const auto black = [](int row) { return row == 0 || row == 3; };
        return a.first == b.first && a.second < FaceRows && b.second < FaceRows && black(a.second) && black(b.second);
    };
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const TSeen seen = Seen(Drawn(), cells[i], false);
        const int own = Differences(ordinary[i], seen);
        for (std::size_t j = 0; j < cells.size(); ++j) {
            if (j == i || (GetParam() < 0.75 && sameRankBlack(cells[i], cells[j])))
                continue;
            EXPECT_LT(own, Differences(ordinary[j], seen)) << Name(cells[i]) << " looks more like " << Name(cells[j]);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, CardArtAtScale, ::testing::ValuesIn(Scales), ScaleName);

TEST(CardArt, TheWholeScalesAreTheCommittedSheets)
{
    EXPECT_EQ(FirstDifference(SheetImage(1), QImage(CommittedSheet)), "");
    EXPECT_EQ(FirstDifference(SheetImage(2), QImage(CommittedSheet2x)), "");
}

TEST(CardArt, TheSameDotsCountTheSameAtEveryScale)
{
    EXPECT_EQ(DotsAt(1, 72), 72);
    EXPECT_EQ(DotsAt(2, 96), 192);
    EXPECT_EQ(DotsAt(1.5, 72), 108);
    EXPECT_EQ(DotsAt(1.6149, 72), 116); // 116.27
    EXPECT_EQ(DotsAt(1.6149, 96), 155); // 155.03
    EXPECT_EQ(DotsAt(1.25, 2), 3);      // 2.5: halves away from zero
    EXPECT_EQ(DotsAt(0.5, 71), 36);     // 35.5
    EXPECT_EQ(MinSheetScale, 0.5);
    EXPECT_EQ(MaxSheetScale, 4.0);
}

TEST(CardArt, AScaleOutsideTheRangeIsRefused)
{
    for (const double scale :
         {0.0, 0.49, 4.01, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        EXPECT_THROW(SheetImage(scale), std::invalid_argument) << scale;
    EXPECT_NO_THROW(SheetImage(MinSheetScale));
}

TEST(CardArt, TwoThreadsDrawingAtOnceDrawWhatOneDraws)
{
    // The game draws its sheets off the GUI thread, two scales at once when the
    // window moves between screens.
    const QImage alone15 = SheetImage(1.5);
    const QImage alone225 = SheetImage(2.25);
    std::vector<QImage> first(3);
    std::vector<QImage> second(3);
    std::thread a([&first] {
        for (QImage& sheet : first)
            sheet = SheetImage(1.5);
    });
    std::thread b([&second] {
        for (QImage& sheet : second)
            sheet = SheetImage(2.25);
    });
    a.join();
    b.join();
    for (const QImage& sheet : first)
        EXPECT_EQ(sheet, alone15);
    for (const QImage& sheet : second)
        EXPECT_EQ(sheet, alone225);
}

// --- The drawing program's command line.

struct TRun {
    int Exit = -1;
    std::string Out;
    std::string Err;
};

TRun RunTool(const QStringList& arguments, const QString& directory)
{
    QProcess tool;
    tool.setWorkingDirectory(directory);
    tool.start(QStringLiteral(TOVREL_DRAWSHEET), arguments);
    EXPECT_TRUE(tool.waitForFinished(60000)) << "the drawing program did not finish";
    EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
    return {tool.exitCode(), tool.readAllStandardOutput().toStdString(), tool.readAllStandardError().toStdString()};
}

QStringList FilesIn(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

TEST(DrawSheetCommandLine, HelpPrintsTheUsageAndWritesNothing)
{
    for (const QString& option : {QStringLiteral("--help"), QStringLiteral("-h")}) {
        SCOPED_TRACE(option.toStdString());
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const TRun run = RunTool({option}, dir.path());
        EXPECT_EQ(run.Exit, 0);
        EXPECT_NE(run.Out.find("usage: tovrel_drawsheet"), std::string::npos) << run.Out;
        EXPECT_NE(run.Out.find("--scale"), std::string::npos) << run.Out;
        EXPECT_EQ(run.Err, "");
        EXPECT_EQ(FilesIn(dir), QStringList());
    }
}

TEST(DrawSheetCommandLine, AMistakeIsOneLineOnStandardErrorExitTwoAndNoFile)
{
    struct Row {
        const char* Why;
        QStringList Arguments;
    };
    const std::vector<Row> rows = {
        {"an unknown option", {QStringLiteral("--frobnicate"), QStringLiteral("cards.png")}},
        {"an unknown short option", {QStringLiteral("-x"), QStringLiteral("cards.png")}},
        {"a scale that is no number", {QStringLiteral("--scale"), QStringLiteral("abc"), QStringLiteral("cards.png")}},
        {"a scale below the range", {QStringLiteral("--scale"), QStringLiteral("0.4"), QStringLiteral("cards.png")}},
        {"a scale above the range", {QStringLiteral("--scale"), QStringLiteral("4.5"), QStringLiteral("cards.png")}},
        {"a negative scale", {QStringLiteral("--scale=-1"), QStringLiteral("cards.png")}},
        {"a scale of nan", {QStringLiteral("--scale"), QStringLiteral("nan"), QStringLiteral("cards.png")}},
        {"a scale and no file", {QStringLiteral("--scale"), QStringLiteral("1.5")}},
        {"a scale with no number", {QStringLiteral("--scale")}},
        {"no file at all", {}},
        {"two files with a scale",
         {QStringLiteral("--scale"), QStringLiteral("1.5"), QStringLiteral("a.png"), QStringLiteral("b.png")}},
        {"three files", {QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("c.png")}},
        {"a scale given twice",
         {QStringLiteral("--scale"), QStringLiteral("1"), QStringLiteral("--scale"), QStringLiteral("2"),
          QStringLiteral("a.png")}},
        {"a file named like an option", {QStringLiteral("cards.png"), QStringLiteral("--scale2")}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Why);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const TRun run = RunTool(row.Arguments, dir.path());
        EXPECT_EQ(run.Exit, 2);
        EXPECT_EQ(run.Out, "");
        ASSERT_FALSE(run.Err.empty());
        EXPECT_EQ(run.Err.find('\n'), run.Err.size() - 1) << "one line: " << run.Err;
        EXPECT_EQ(FilesIn(dir), QStringList()) << "nothing is written";
    }
}

TEST(DrawSheetCommandLine, AFileThatCannotBeWrittenExitsOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const TRun run =
        RunTool({QStringLiteral("--scale"), QStringLiteral("1.5"), dir.filePath("missing/cards.png")}, dir.path());
    EXPECT_EQ(run.Exit, 1);
    EXPECT_NE(run.Err.find("cannot write"), std::string::npos) << run.Err;
    EXPECT_EQ(FilesIn(dir), QStringList());
}

TEST(DrawSheetCommandLine, ScalesOneAndTwoDrawTheCommittedSheets)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto& [scale, committed] :
         {std::pair{QStringLiteral("1"), CommittedSheet}, std::pair{QStringLiteral("2"), CommittedSheet2x}}) {
        SCOPED_TRACE("--scale " + scale.toStdString());
        const QString out = dir.filePath(QStringLiteral("sheet-%1.png").arg(scale));
        const TRun run = RunTool({QStringLiteral("--scale"), scale, out}, dir.path());
        ASSERT_EQ(run.Exit, 0) << run.Err;
        const QImage drawn(out);
        ASSERT_FALSE(drawn.isNull());
        EXPECT_EQ(drawn.format(), QImage::Format_Indexed8);
        EXPECT_EQ(FirstDifference(drawn, QImage(committed)), "");
    }
}

TEST(DrawSheetCommandLine, AnyScaleWritesTheSheetAtThatSize)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto& [written, scale] :
         {std::pair{QStringLiteral("--scale"), 1.5}, {QStringLiteral("--scale="), 0.75}}) {
        const QString out = dir.filePath(QStringLiteral("sheet-%1.png").arg(scale));
        const QStringList arguments = written == QStringLiteral("--scale")
                                          ? QStringList{written, QString::number(scale), out}
                                          : QStringList{written + QString::number(scale), out};
        const TRun run = RunTool(arguments, dir.path());
        ASSERT_EQ(run.Exit, 0) << run.Err;
        const QImage drawn(out);
        ASSERT_FALSE(drawn.isNull());
        EXPECT_EQ(drawn.size(), QSize(13 * Dots(scale, 72), 5 * Dots(scale, 96)));
        EXPECT_EQ(drawn.format(), QImage::Format_Indexed8);
        EXPECT_EQ(FirstDifference(drawn, SheetImage(scale)), "") << "the program draws what SheetImage draws";
    }
}

} // namespace
