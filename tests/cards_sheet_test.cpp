// The card sheet, at its ordinary size and at twice the size: the drawing
// program in tools/ must reproduce the committed pictures exactly, the two sizes
// must show the same drawing, and each picture (as committed and as compiled
// into the game) must have the geometry and the properties the game relies on.
#include "Card.h"
#include "picture_difference.h"

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace
{

constexpr int Columns = 13;
constexpr int FaceRows = 4;
constexpr QRgb FaceWhite = 0xfffcfefc; // red 252, green 254, blue 252

const QString SourceDir = QStringLiteral(TOVREL_SOURCE_DIR);
const QString CommittedSheet = SourceDir + QStringLiteral("/resources/cards.png");
const QString CommittedSheet2x = SourceDir + QStringLiteral("/resources/cards@2x.png");

QRgb Opaque(QRgb colour)
{
    return colour | 0xff000000;
}

// Red ink: strongly red, little green or blue. Skin, gold and the pale rose of
// the court figures do not count.
bool IsRedInk(QRgb c)
{
    return qRed(c) >= 160 && qGreen(c) < 100 && qBlue(c) < 100;
}

// A cell of a sheet drawn at the given scale (1 or 2).
QImage Cell(const QImage& sheet, int column, int row, int scale)
{
    const int width = CardWidth * scale;
    const int height = CardHeight * scale;
    return sheet.copy(column * width, row * height, width, height);
}

// Runs the drawing program into a fresh directory; returns both sheets.
struct TDrawn {
    QImage Sheet;
    QImage Sheet2x;
};

TDrawn RunDrawingProgram(const QTemporaryDir& dir)
{
    const QString sheetPath = dir.filePath(QStringLiteral("cards.png"));
    const QString sheet2xPath = dir.filePath(QStringLiteral("cards@2x.png"));
    QProcess tool;
    tool.start(QStringLiteral(TOVREL_DRAWSHEET), {sheetPath, sheet2xPath});
    EXPECT_TRUE(tool.waitForFinished(60000)) << "the drawing program did not finish";
    EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    return {QImage(sheetPath), QImage(sheet2xPath)};
}

TEST(CardSheetDrawing, RegeneratedSheetsMatchTheCommittedOnesPixelForPixel)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const TDrawn drawn = RunDrawingProgram(dir);
    struct Row {
        const char* File;
        QString Committed;
        QImage Drawn;
    };
    for (const Row& row : {Row{"resources/cards.png", CommittedSheet, drawn.Sheet},
                           Row{"resources/cards@2x.png", CommittedSheet2x, drawn.Sheet2x}}) {
        SCOPED_TRACE(row.File);
        ASSERT_FALSE(row.Drawn.isNull()) << "the drawing program wrote no readable sheet";
        const QImage committed(row.Committed);
        ASSERT_FALSE(committed.isNull()) << "cannot read the committed sheet";
        EXPECT_EQ(FirstDifference(row.Drawn, committed), "")
            << row.File << " is not what tools/ draws: run tovrel_drawsheet and commit its output";
        // Indexed, with the sixteen-colour palette.
        EXPECT_EQ(row.Drawn.format(), QImage::Format_Indexed8);
        EXPECT_EQ(row.Drawn.colorCount(), 16);
        EXPECT_EQ(committed.format(), QImage::Format_Indexed8);
        EXPECT_LE(committed.colorCount(), 16);
    }
    EXPECT_EQ(drawn.Sheet2x.colorTable(), drawn.Sheet.colorTable()) << "both sizes are drawn in the same sixteen inks";
}

// The sheet at twice the size against the ordinary one. Every pixel of the
// ordinary sheet covers a block of 2 x 2 dots of the larger one; where the
// drawing has detail the block may differ inside (curves sampled finer, glyphs
// smoothed), but its ink should mostly be the pixel's.
class CardSheetTwiceSize : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        One = QImage(CommittedSheet).convertToFormat(QImage::Format_RGB32);
        Two = QImage(CommittedSheet2x).convertToFormat(QImage::Format_RGB32);
    }
    void SetUp() override
    {
        ASSERT_FALSE(One.isNull());
        ASSERT_EQ(Two.size(), One.size() * 2);
    }

    // The cells with a drawing: the 52 faces, the back and the green card.
    static std::vector<std::pair<int, int>> DrawnCells()
    {
        std::vector<std::pair<int, int>> cells;
        for (int row = 0; row < FaceRows; ++row)
            for (int column = 0; column < Columns; ++column)
                cells.emplace_back(column, row);
        cells.emplace_back(0, FaceRows);
        cells.emplace_back(1, FaceRows);
        return cells;
    }

    static QRgb Pixel(int column, int row, int x, int y)
    {
        return reinterpret_cast<const QRgb*>(One.constScanLine(row * CardHeight + y))[column * CardWidth + x];
    }
    static QRgb Dot(int column, int row, int x, int y)
    {
        return reinterpret_cast<const QRgb*>(Two.constScanLine(row * CardHeight * 2 + y))[column * CardWidth * 2 + x];
    }

    // How many of the 2 x 2 dots under pixel (x, y) of cell1 in cell2 have the pixel's ink.
    static int DotsOfThePixelsInk(std::pair<int, int> cell1, std::pair<int, int> cell2, int x, int y)
    {
        const QRgb ink = Pixel(cell1.first, cell1.second, x, y);
        int same = 0;
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx)
                same += Dot(cell2.first, cell2.second, 2 * x + dx, 2 * y + dy) == ink;
        return same;
    }

    static bool BlockIsOneInk(std::pair<int, int> cell, int x, int y)
    {
        const QRgb first = Dot(cell.first, cell.second, 2 * x, 2 * y);
        return Dot(cell.first, cell.second, 2 * x + 1, 2 * y) == first &&
               Dot(cell.first, cell.second, 2 * x, 2 * y + 1) == first &&
               Dot(cell.first, cell.second, 2 * x + 1, 2 * y + 1) == first;
    }

    // The share of blocks of cell2 (at twice the size) whose pixel in cell1 (at
    // the ordinary size) has the ink of at least three of the four dots. Only
    // blocks where the drawing has detail count: the pixel differs from one of
    // its neighbours or the block is not of one ink. Plain areas agree whatever
    // went wrong and would only water the share down.
    static double Agreement(std::pair<int, int> cell1, std::pair<int, int> cell2)
    {
        int detail = 0;
        int agreeing = 0;
        for (int y = 0; y < CardHeight; ++y)
            for (int x = 0; x < CardWidth; ++x) {
                const QRgb ink = Pixel(cell1.first, cell1.second, x, y);
                bool edge = !BlockIsOneInk(cell2, x, y);
                for (const auto& [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}})
                    edge = edge || (nx >= 0 && ny >= 0 && nx < CardWidth && ny < CardHeight &&
                                    Pixel(cell1.first, cell1.second, nx, ny) != ink);
                if (!edge)
                    continue;
                ++detail;
                agreeing += DotsOfThePixelsInk(cell1, cell2, x, y) >= 3;
            }
        return detail == 0 ? 1.0 : static_cast<double>(agreeing) / detail;
    }

    static std::string Name(std::pair<int, int> cell)
    {
        return "cell in column " + std::to_string(cell.first) + ", row " + std::to_string(cell.second);
    }

    static inline QImage One;
    static inline QImage Two;
};

TEST_F(CardSheetTwiceSize, EveryCellAgreesWithTheOrdinarySheetBlockByBlock)
{
    // Measured when the sheets were drawn: 0.911 at the lowest (the Ace of
    // spades, whose ring and big sign are all sampled curves), 0.95 to 1 for
    // most cells. The same drawing moved by one dot scores at most 0.71 in any
    // cell, and turned mirror-wise at most 0.57; 0.85 leaves room both ways.
    for (const auto& cell : DrawnCells())
        EXPECT_GE(Agreement(cell, cell), 0.85) << Name(cell);
}

TEST_F(CardSheetTwiceSize, EveryCellResemblesItsOwnCellMostClosely)
{
    // A face put in the wrong cell can still agree well with the ordinary one
    // there (the 2 and 3 of clubs differ in one pip and a glyph: 0.94), so the
    // share alone would not notice. But every cell resembles its own more than
    // any other: the closest pair, the Jacks of clubs and spades, which differ
    // only in their suit signs, stay 0.02 apart.
    const auto cells = DrawnCells();
    for (const auto& cell : cells) {
        const double own = Agreement(cell, cell);
        for (const auto& other : cells) {
            if (other != cell) {
                EXPECT_LT(Agreement(cell, other), own) << Name(cell) << " looks more like " << Name(other);
            }
        }
    }
}

TEST_F(CardSheetTwiceSize, FacesGainDetailRatherThanDoublingTheirPixels)
{
    // A pixel-doubled sheet has every block of one ink. The card's four rounded
    // corners alone give 40 blocks that are not; with the index, the pips or the
    // figure every face has at least 184.
    for (int row = 0; row < FaceRows; ++row)
        for (int column = 0; column < Columns; ++column) {
            int split = 0;
            for (int y = 0; y < CardHeight; ++y)
                for (int x = 0; x < CardWidth; ++x)
                    split += !BlockIsOneInk({column, row}, x, y);
            EXPECT_GE(split, 120) << Name({column, row});
        }
}

// The same checks apply to both sizes of the sheet, to the files in the source
// tree and to the copy the game loads from its resources. At twice the size
// every length doubles and every area grows four times.
struct TSheetSource {
    const char* Name;
    int Scale;
    std::function<QImage()> Load;
};

void PrintTo(const TSheetSource& source, std::ostream* out)
{
    *out << source.Name << " (scale " << source.Scale << ")";
}

class CardSheetPicture : public ::testing::TestWithParam<TSheetSource>
{
protected:
    void SetUp() override
    {
        Scale = GetParam().Scale;
        Width = CardWidth * Scale;
        Height = CardHeight * Scale;
        Sheet = GetParam().Load().convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(Sheet.isNull());
    }
    QImage Face(int column, int row) const { return Cell(Sheet, column, row, Scale); }

    int Scale = 1;
    int Width = CardWidth;   // of a cell
    int Height = CardHeight; // of a cell
    QImage Sheet;
};

TEST_P(CardSheetPicture, HasTheCellGeometryAndAtMostSixteenColours)
{
    EXPECT_EQ(Sheet.width(), 13 * 72 * Scale);
    EXPECT_EQ(Sheet.height(), 5 * 96 * Scale);
    QSet<QRgb> colours;
    for (int y = 0; y < Sheet.height(); ++y)
        for (int x = 0; x < Sheet.width(); ++x)
            colours.insert(Opaque(Sheet.pixel(x, y)));
    EXPECT_LE(colours.size(), 16);
    EXPECT_TRUE(colours.contains(FaceWhite));
}

TEST_P(CardSheetPicture, EveryFaceHasWhiteBottomRowAndRightColumnAndInkInside)
{
    // The ordinary sheet's last pixel row and column: Scale rows and columns here.
    for (int row = 0; row < FaceRows; ++row)
        for (int column = 0; column < Columns; ++column) {
            SCOPED_TRACE("face in column " + std::to_string(column) + ", row " + std::to_string(row));
            const QImage face = Face(column, row);
            int badEdge = 0;
            for (int margin = 1; margin <= Scale; ++margin) {
                for (int x = 0; x < Width; ++x)
                    badEdge += Opaque(face.pixel(x, Height - margin)) != FaceWhite;
                for (int y = 0; y < Height; ++y)
                    badEdge += Opaque(face.pixel(Width - margin, y)) != FaceWhite;
            }
            EXPECT_EQ(badEdge, 0) << "the bottom rows and right columns must be the face's white";
            EXPECT_EQ(Opaque(face.pixel(0, Height - 1)), FaceWhite);

            int ink = 0;
            for (int y = 0; y < Height; ++y)
                for (int x = 0; x < Width; ++x)
                    ink += Opaque(face.pixel(x, y)) != FaceWhite;
            // The edge alone is about 330 pixels; a face has an index and pips or a figure besides.
            EXPECT_GT(ink, 450 * Scale * Scale) << "the face looks blank";
        }
}

TEST_P(CardSheetPicture, RedSuitsUseRedInkAndBlackSuitsNone)
{
    struct Row {
        int Suit;
        bool Red;
    };
    for (const Row row : {Row{0, false}, Row{1, true}, Row{2, true}, Row{3, false}})
        for (int column = 0; column < Columns; ++column) {
            const QImage face = Face(column, row.Suit);
            int red = 0;
            int black = 0;
            for (int y = 0; y < Height; ++y)
                for (int x = 0; x < Width; ++x) {
                    red += IsRedInk(face.pixel(x, y));
                    black += Opaque(face.pixel(x, y)) == 0xff000000;
                }
            if (row.Red) {
                EXPECT_GT(red, 60 * Scale * Scale) << "suit " << row.Suit << ", rank " << column + 1;
            } else {
                EXPECT_EQ(red, 0) << "suit " << row.Suit << ", rank " << column + 1;
                EXPECT_GT(black, 60 * Scale * Scale) << "suit " << row.Suit << ", rank " << column + 1;
            }
        }
}

TEST_P(CardSheetPicture, AllFiftyTwoFacesDiffer)
{
    std::vector<QImage> faces;
    for (int row = 0; row < FaceRows; ++row)
        for (int column = 0; column < Columns; ++column)
            faces.push_back(Face(column, row));
    for (std::size_t a = 0; a < faces.size(); ++a)
        for (std::size_t b = a + 1; b < faces.size(); ++b)
            EXPECT_NE(faces[a], faces[b]) << "faces " << a << " and " << b << " (suit * 13 + rank - 1) are the same";
}

TEST_P(CardSheetPicture, CourtCardsReadTheSameEitherWayUp)
{
    // The figure's lower half is its upper half turned about the card's centre,
    // the divider and the index included, so the card proper (all but the
    // cell's last row and column) equals itself turned half a circle.
    for (int row = 0; row < FaceRows; ++row)
        for (int column = 10; column < Columns; ++column) {
            const QImage card = Face(column, row).copy(0, 0, Width - Scale, Height - Scale);
            EXPECT_EQ(FirstDifference(card, card.mirrored(true, true)), "")
                << "suit " << row << ", rank " << column + 1;
        }
}

TEST_P(CardSheetPicture, LastRowHoldsABackAGreenCardAndBlankCells)
{
    const QImage back = Face(0, 4);
    const QImage green = Face(1, 4);
    int patterned = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            patterned += Opaque(back.pixel(x, y)) != FaceWhite;
    EXPECT_GT(patterned, Width * Height / 2) << "the back is covered by its pattern";
    const QRgb middle = green.pixel(Width / 2, Height / 2);
    EXPECT_GT(qGreen(middle), qRed(middle) + 60);
    EXPECT_GT(qGreen(middle), qBlue(middle) + 30);
    for (int column = 2; column < Columns; ++column) {
        const QImage cell = Face(column, 4);
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                ASSERT_EQ(Opaque(cell.pixel(x, y)), FaceWhite) << "blank cell in column " << column;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sources, CardSheetPicture,
    ::testing::Values(TSheetSource{"CommittedFile", 1, [] { return QImage(CommittedSheet); }},
                      TSheetSource{"CompiledIntoTheGame", 1, [] { return CardSheet(); }},
                      TSheetSource{"CommittedFileTwiceTheSize", 2, [] { return QImage(CommittedSheet2x); }},
                      TSheetSource{"CompiledIntoTheGameTwiceTheSize", 2, [] { return CardSheet(2); }}),
    [](const ::testing::TestParamInfo<TSheetSource>& info) { return std::string(info.param.Name); });

} // namespace
