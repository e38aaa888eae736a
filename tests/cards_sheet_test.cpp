// The card sheet: the drawing program in tools/ must reproduce the committed
// picture exactly, and the picture (as committed and as compiled into the game)
// must have the geometry and the properties the game relies on.
#include "Card.h"

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{

constexpr int Columns = 13;
constexpr int FaceRows = 4;
constexpr QRgb FaceWhite = 0xfffcfefc; // red 252, green 254, blue 252

const QString SourceDir = QStringLiteral(TOVREL_SOURCE_DIR);
const QString CommittedSheet = SourceDir + QStringLiteral("/resources/cards.png");
const QString CommittedDouble = SourceDir + QStringLiteral("/docs/cards-x2.png");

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

QImage Cell(const QImage& sheet, int column, int row)
{
    return sheet.copy(column * CardWidth, row * CardHeight, CardWidth, CardHeight);
}

// The first pixel where two pictures differ, or an empty text when none does.
std::string FirstDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return "sizes differ";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (Opaque(a.pixel(x, y)) != Opaque(b.pixel(x, y)))
                return "first difference at (" + std::to_string(x) + ", " + std::to_string(y) +
                       "): " + QColor(a.pixel(x, y)).name().toStdString() + " against " +
                       QColor(b.pixel(x, y)).name().toStdString();
    return {};
}

// Runs the drawing program into a fresh directory; returns the sheet and its double.
struct TDrawn {
    QImage Sheet;
    QImage Double;
};

TDrawn RunDrawingProgram(const QTemporaryDir& dir)
{
    const QString sheetPath = dir.filePath(QStringLiteral("cards.png"));
    const QString doublePath = dir.filePath(QStringLiteral("cards-x2.png"));
    QProcess tool;
    tool.start(QStringLiteral(TOVREL_DRAWSHEET), {sheetPath, doublePath});
    EXPECT_TRUE(tool.waitForFinished(60000)) << "the drawing program did not finish";
    EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    return {QImage(sheetPath), QImage(doublePath)};
}

TEST(CardSheetDrawing, RegeneratedSheetMatchesTheCommittedOnePixelForPixel)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const TDrawn drawn = RunDrawingProgram(dir);
    ASSERT_FALSE(drawn.Sheet.isNull()) << "the drawing program wrote no readable sheet";
    const QImage committed(CommittedSheet);
    ASSERT_FALSE(committed.isNull()) << "cannot read " << CommittedSheet.toStdString();

    EXPECT_EQ(FirstDifference(drawn.Sheet, committed), "")
        << "resources/cards.png is not what tools/ draws: run tovrel_drawsheet and commit its output";
    // Indexed, with the sixteen-colour palette.
    EXPECT_EQ(drawn.Sheet.format(), QImage::Format_Indexed8);
    EXPECT_EQ(drawn.Sheet.colorCount(), 16);
    EXPECT_EQ(committed.format(), QImage::Format_Indexed8);
    EXPECT_LE(committed.colorCount(), 16);
}

TEST(CardSheetDrawing, DoubleSizeSheetIsTheSheetInTwoByTwoBlocksAndMatchesTheCommittedOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const TDrawn drawn = RunDrawingProgram(dir);
    ASSERT_FALSE(drawn.Sheet.isNull());
    ASSERT_EQ(drawn.Double.size(), drawn.Sheet.size() * 2);
    for (int y = 0; y < drawn.Double.height(); ++y)
        for (int x = 0; x < drawn.Double.width(); ++x)
            ASSERT_EQ(Opaque(drawn.Double.pixel(x, y)), Opaque(drawn.Sheet.pixel(x / 2, y / 2)))
                << "at (" << x << ", " << y << ")";
    const QImage committed(CommittedDouble);
    ASSERT_FALSE(committed.isNull()) << "cannot read " << CommittedDouble.toStdString();
    EXPECT_EQ(FirstDifference(drawn.Double, committed), "") << "docs/cards-x2.png is out of date";
}

// The same checks apply to the sheet file in the source tree and to the copy the
// game loads from its resources.
struct TSheetSource {
    const char* Name;
    std::function<QImage()> Load;
};

class CardSheetPicture : public ::testing::TestWithParam<TSheetSource>
{
protected:
    void SetUp() override
    {
        Sheet = GetParam().Load().convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(Sheet.isNull());
    }
    QImage Sheet;
};

TEST_P(CardSheetPicture, HasTheCellGeometryAndAtMostSixteenColours)
{
    EXPECT_EQ(Sheet.width(), 13 * 72);
    EXPECT_EQ(Sheet.height(), 5 * 96);
    QSet<QRgb> colours;
    for (int y = 0; y < Sheet.height(); ++y)
        for (int x = 0; x < Sheet.width(); ++x)
            colours.insert(Opaque(Sheet.pixel(x, y)));
    EXPECT_LE(colours.size(), 16);
    EXPECT_TRUE(colours.contains(FaceWhite));
}

TEST_P(CardSheetPicture, EveryFaceHasWhiteBottomRowAndRightColumnAndInkInside)
{
    for (int row = 0; row < FaceRows; ++row)
        for (int column = 0; column < Columns; ++column) {
            SCOPED_TRACE("face in column " + std::to_string(column) + ", row " + std::to_string(row));
            const QImage face = Cell(Sheet, column, row);
            int badEdge = 0;
            for (int x = 0; x < CardWidth; ++x)
                badEdge += Opaque(face.pixel(x, CardHeight - 1)) != FaceWhite;
            for (int y = 0; y < CardHeight; ++y)
                badEdge += Opaque(face.pixel(CardWidth - 1, y)) != FaceWhite;
            EXPECT_EQ(badEdge, 0) << "the bottom row and right column must be the face's white";
            EXPECT_EQ(Opaque(face.pixel(0, CardHeight - 1)), FaceWhite);

            int ink = 0;
            for (int y = 0; y < CardHeight; ++y)
                for (int x = 0; x < CardWidth; ++x)
                    ink += Opaque(face.pixel(x, y)) != FaceWhite;
            // The edge alone is about 330 pixels; a face has an index and pips or a figure besides.
            EXPECT_GT(ink, 450) << "the face looks blank";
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
            const QImage face = Cell(Sheet, column, row.Suit);
            int red = 0;
            int black = 0;
            for (int y = 0; y < CardHeight; ++y)
                for (int x = 0; x < CardWidth; ++x) {
                    red += IsRedInk(face.pixel(x, y));
                    black += Opaque(face.pixel(x, y)) == 0xff000000;
                }
            if (row.Red) {
                EXPECT_GT(red, 60) << "suit " << row.Suit << ", rank " << column + 1;
            } else {
                EXPECT_EQ(red, 0) << "suit " << row.Suit << ", rank " << column + 1;
                EXPECT_GT(black, 60) << "suit " << row.Suit << ", rank " << column + 1;
            }
        }
}

TEST_P(CardSheetPicture, AllFiftyTwoFacesDiffer)
{
    std::vector<QImage> faces;
    for (int row = 0; row < FaceRows; ++row)
        for (int column = 0; column < Columns; ++column)
            faces.push_back(Cell(Sheet, column, row));
    for (std::size_t a = 0; a < faces.size(); ++a)
        for (std::size_t b = a + 1; b < faces.size(); ++b)
            EXPECT_NE(faces[a], faces[b]) << "faces " << a << " and " << b << " (suit * 13 + rank - 1) are the same";
}

TEST_P(CardSheetPicture, LastRowHoldsABackAGreenCardAndBlankCells)
{
    const QImage back = Cell(Sheet, 0, 4);
    const QImage green = Cell(Sheet, 1, 4);
    int patterned = 0;
    for (int y = 0; y < CardHeight; ++y)
        for (int x = 0; x < CardWidth; ++x)
            patterned += Opaque(back.pixel(x, y)) != FaceWhite;
    EXPECT_GT(patterned, CardWidth * CardHeight / 2) << "the back is covered by its pattern";
    const QRgb middle = green.pixel(CardWidth / 2, CardHeight / 2);
    EXPECT_GT(qGreen(middle), qRed(middle) + 60);
    EXPECT_GT(qGreen(middle), qBlue(middle) + 30);
    for (int column = 2; column < Columns; ++column) {
        const QImage cell = Cell(Sheet, column, 4);
        for (int y = 0; y < CardHeight; ++y)
            for (int x = 0; x < CardWidth; ++x)
                ASSERT_EQ(Opaque(cell.pixel(x, y)), FaceWhite) << "blank cell in column " << column;
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, CardSheetPicture,
                         ::testing::Values(TSheetSource{"CommittedFile", [] { return QImage(CommittedSheet); }},
                                           TSheetSource{"CompiledIntoTheGame", [] { return CardSheet(); }}),
                         [](const ::testing::TestParamInfo<TSheetSource>& info) {
                             return std::string(info.param.Name);
                         });

} // namespace
