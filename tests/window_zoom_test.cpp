// The table at every size and on every screen. ctest runs this program on a
// plain screen and on screens that magnify 1.25, 1.5 and 3 times; on each, the
// window is opened at the designed size and at sizes whose table zooms 0.75,
// 1.5 and 2.25 times. At each: the cards stand where the table puts them times
// the zoom, their faces on screen are the sheet the drawing program draws for
// that scale pixel for pixel, and a drag, a drop and a double-click given in
// screen pixels land as they do on the designed table.
#include "CardSheets.h"
#include "Sheet.h"
#include "TableZoom.h"
#include "TovrelU.h"
#include "picture_difference.h"
#include "window_test_support.h"

#include <QAccessible>
#include <QProcess>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

using namespace rules;
using namespace window_test;

namespace
{

int Round(double value)
{
    return static_cast<int>(std::lround(value));
}

// The window whose table area is the designed table times zoom; the panel
// keeps its height.
QSize WindowFor(double zoom)
{
    return {Round(960 * zoom), Round(644 * zoom) + 41};
}

// The sheet the drawing program draws for a scale, read from the file it
// wrote: once for each scale a run asks for.
const QImage& ToolSheet(double scale)
{
    static std::map<double, QImage> drawn;
    auto found = drawn.find(scale);
    if (found != drawn.end())
        return found->second;
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("sheet.png"));
    QProcess tool;
    tool.start(QStringLiteral(TOVREL_DRAWSHEET), {QStringLiteral("--scale"), QString::number(scale, 'g', 17), out});
    EXPECT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    return drawn[scale] = QImage(out).convertToFormat(QImage::Format_RGB32);
}

struct TZoomCase {
    const char* Name;
    double Zoom;
};

void PrintTo(const TZoomCase& c, std::ostream* out)
{
    *out << c.Name;
}

class TableAtZoom : public ::testing::TestWithParam<TZoomCase>
{
protected:
    void SetUp() override
    {
        Form = OpenForm(Clock);
        Form->MemoRule->hide();
        Form->resize(WindowFor(GetParam().Zoom));
        QCoreApplication::processEvents();
        Ratio = Form->devicePixelRatioF();
        Zoom = TTableZoom(Form->TableArea->size(), Ratio);
        // A window that large on a screen that magnifies that much would be
        // larger than any screen made (the faces are drawn up to MaxSheetScale).
        if (Zoom.Scale() > MaxSheetScale)
            GTEST_SKIP() << "a table of " << Zoom.Scale() << " device pixels a pixel is larger than any screen";
    }

    TFormSeam Seam() const { return TFormSeam{*Form}; }
    TTable& Table() const { return Seam().Table(); }
    TCard* Card(int s) const { return Seam().Deck()->Cards[static_cast<std::size_t>(s)]; }
    double Scale() const { return Zoom.Scale(); }

    // Deals the sorted deck, and waits for the faces of the scale to be drawn.
    void Deal()
    {
        Form->ButtonStartClick();
        WaitForSheet(Scale());
        QTest::qWait(0); // the word that the sheet is ready comes through the event loop
        QCoreApplication::processEvents();
    }

    // The window as it shows, in device pixels.
    QImage Screenshot() const { return Form->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // The face the drawing program draws for this card at the scale.
    QImage ToolFace(const TCard* card) const
    {
        const int width = SheetDots(Scale(), CardWidth);
        const int height = SheetDots(Scale(), CardHeight);
        return ToolSheet(Scale()).copy((card->Rank - 1) * width, card->Suit * height, width, height);
    }

    // A point of the table (table pixels) in the window's logical pixels: the
    // middle of the device pixel it starts on.
    QPoint OnWindow(QPoint table) const
    {
        const QPoint device = Zoom.Device(table);
        const QPointF logical = (QPointF(device) + QPointF(0.5, 0.5)) / Ratio;
        return Form->TableArea->mapTo(
            Form.get(), QPoint(static_cast<int>(std::floor(logical.x())), static_cast<int>(std::floor(logical.y()))));
    }
    // Where the card lies, in table pixels, by its widget: what the screen shows.
    QPoint ShownAt(const TCard* card) const
    {
        const QPointF table = Zoom.TableAt(QPointF(card->FaceAt()));
        return {Round(table.x()), Round(table.y())};
    }

    // A top tableau card that may go onto the top card of another tableau
    // pile, and that pile; none when the deal has no such move.
    std::optional<std::pair<int, int>> TableauMove() const
    {
        for (int from = 1; from <= 8; ++from)
            for (int to = 1; to <= 8; ++to) {
                if (to == from || Table().PileCount(from) == 0 || Table().PileCount(to) == 0)
                    continue;
                const int s = Table().PileCards(from, Table().PileCount(from));
                if (Table().CanPut(to, s))
                    return std::pair{s, to};
            }
        return std::nullopt;
    }

    TManualClock Clock;
    std::unique_ptr<TFormClock> Form;
    double Ratio = 1;
    TTableZoom Zoom;
};

TEST_P(TableAtZoom, TheTableFillsTheAreaAtTheLargestZoomThatFits)
{
    EXPECT_NEAR(Zoom.Zoom(), GetParam().Zoom, 1e-12);
    EXPECT_EQ(Form->ImageTable->Zoom(), Zoom) << "the table shows at the zoom its area asks for";
    EXPECT_EQ(Form->PanelMain->height(), 41) << "the panel keeps its designed height";
    Deal();
    // The picture covers the area in device pixels: teal, an aqua spot where
    // each empty pile's place is, edge to edge on whole device pixels.
    const QImage& picture = Form->ImageTable->Picture();
    EXPECT_EQ(picture.size(), Zoom.DeviceArea());
    const QRect spot = Zoom.DeviceEdges(QRect(Anchor[9].x(), Anchor[9].y(), PileSpotWidth, PileSpotHeight));
    const auto at = [&](QPoint p) { return QColor(picture.pixel(p)); };
    EXPECT_EQ(at(spot.topLeft()), clAqua);
    EXPECT_EQ(at(spot.bottomRight()), clAqua);
    EXPECT_EQ(at(spot.topLeft() - QPoint(1, 0)), clTeal);
    EXPECT_EQ(at(spot.bottomRight() + QPoint(1, 0)), clTeal);
    EXPECT_EQ(at(spot.bottomRight() + QPoint(0, 1)), clTeal);
}

TEST_P(TableAtZoom, CardsStandWhereTheTablePutsThemTimesTheZoomWithTheDrawnFaces)
{
    Deal();
    const QImage shot = Screenshot();
    for (int p = 1; p <= PileTotal; ++p) {
        SCOPED_TRACE("pile " + std::to_string(p));
        const int s = Table().PileCards(p, Table().PileCount(p));
        const TCard* card = Card(s);
        const TPoint corner = Table().CardPos(s);
        const QRect device = Zoom.DeviceCard({corner.x, corner.y});
        EXPECT_EQ(card->FaceRect(), device);
        EXPECT_EQ(device.size(), QSize(Round(72 * Scale()), Round(96 * Scale())));
        EXPECT_TRUE(card->Sharp());
        // The table area lies at the window's corner: its device pixels are the screenshot's.
        EXPECT_EQ(FirstDifference(shot.copy(device), ToolFace(card)), "");
        // The widget holds the face, and no more than a logical pixel beyond it.
        const QRect held(QPoint(Round(card->x() * Ratio), Round(card->y() * Ratio)),
                         QSize(Round(card->width() * Ratio), Round(card->height() * Ratio)));
        EXPECT_TRUE(held.adjusted(-1, -1, 1, 1).contains(device));
        EXPECT_LE(held.width() - device.width(), 2 * std::ceil(Ratio));
    }
    // A covered card shows its top strip, round(20 S) device pixels of it.
    const int covered = Table().PileCards(1, 4);
    const int top = Table().CardPos(covered).y;
    const QRect strip(
        Card(covered)->FaceRect().topLeft(),
        QSize(Card(covered)->FaceRect().width(), Zoom.Device({0, top + 20}).y() - Zoom.Device({0, top}).y()));
    EXPECT_EQ(FirstDifference(shot.copy(strip), ToolFace(Card(covered)).copy(QRect(QPoint(), strip.size()))), "");
}

TEST_P(TableAtZoom, ADragGivenInScreenPixelsLandsAsOnTheDesignedTable)
{
    Deal();
    const auto move = TableauMove();
    ASSERT_TRUE(move) << "the sorted deal offers a move between tableau piles";
    const auto [s, to] = *move;
    const int from = Table().CardPlace(s).Pile;
    const TPoint corner = Table().CardPos(s);
    const QPoint grab(10, 12);
    QWindow* window = Form->windowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, OnWindow(QPoint(corner.x, corner.y) + grab));
    ASSERT_TRUE(Table().Dragging());
    // The grab point is counted in the designed card's pixels: the one under
    // the pointer's device pixel (at a zoom below 1 a device pixel shows more
    // than one of them).
    const double slack = 1 + 1 / Scale();
    EXPECT_NEAR(Table().GrabX(), grab.x(), slack);
    EXPECT_NEAR(Table().GrabY(), grab.y(), slack);
    // Onto the target pile's top card, where a player would let go of it.
    const int k = Table().PileCount(to) + 1;
    const QPoint target = Spot(to, k);
    QTest::mouseMove(window, OnWindow(TMouse::PointerFor(target, grab)));
    EXPECT_NEAR(ShownAt(Card(s)).x(), target.x(), 2 * slack) << "the card rides with the pointer, at the zoom";
    EXPECT_NEAR(ShownAt(Card(s)).y(), target.y(), 2 * slack);
    QTest::mouseRelease(window, Qt::LeftButton, {}, OnWindow(TMouse::PointerFor(target, grab)));
    EXPECT_FALSE(Table().Dragging());
    EXPECT_EQ(Table().CardPlace(s), Place(to, k)) << "from pile " << from;
    EXPECT_EQ(Card(s)->FaceRect(), Zoom.DeviceCard(target));
}

TEST_P(TableAtZoom, ADropOverTheDialAndADoubleClickSendTheCardToItsHour)
{
    Deal();
    QWindow* window = Form->windowHandle();
    // The Nine of hearts goes to eleven o'clock (the Eight lies there), dropped
    // anywhere left of the dial's edge.
    const int nine = SlotOf(*Form, "9H");
    const TPoint nineAt = Table().CardPos(nine);
    const QPoint grab(30, 40);
    QTest::mousePress(window, Qt::LeftButton, {}, OnWindow(QPoint(nineAt.x, nineAt.y) + grab));
    QTest::mouseMove(window, OnWindow(TMouse::PointerFor({300, 300}, grab)));
    QTest::mouseRelease(window, Qt::LeftButton, {}, OnWindow(TMouse::PointerFor({300, 300}, grab)));
    EXPECT_EQ(Table().CardPlace(nine), Place(19, 2));
    EXPECT_EQ(Card(nine)->FaceRect(), Zoom.DeviceCard(Spot(19, 1)));
    // The Ten after it by a double-click.
    const int ten = SlotOf(*Form, "TH");
    const TPoint tenAt = Table().CardPos(ten);
    QTest::mouseDClick(window, Qt::LeftButton, {}, OnWindow(QPoint(tenAt.x, tenAt.y) + QPoint(36, 60)));
    EXPECT_EQ(Table().CardPlace(ten), Place(19, 3));
}

TEST_P(TableAtZoom, ThePanelsControlsKeepTheirPlacesAndNeverOverlap)
{
    const QRect close = Form->ButtonClose->geometry();
    if (Form->width() >= 960) {
        EXPECT_EQ(Form->ButtonStart->geometry(), QRect(32, 12, 75, 25));
        EXPECT_EQ(Form->PanelTime->geometry(), QRect(382, 12, 145, 24));
        EXPECT_EQ(Form->width() - close.right() - 1, 11) << "「終了」 keeps its distance from the right edge";
    }
    const QList<QWidget*> controls{Form->ButtonStart, Form->ButtonNew,  Form->ButtonGiveUp, Form->PanelTime,
                                   Form->ButtonJidou, Form->ButtonRule, Form->ButtonClose};
    for (qsizetype i = 0; i < controls.size(); ++i) {
        EXPECT_EQ(controls[i]->size(), i == 3 ? QSize(145, 24) : QSize(75, 25)) << i;
        EXPECT_TRUE(Form->PanelMain->rect().contains(controls[i]->geometry())) << i;
        if (i > 0) {
            EXPECT_LT(controls[i - 1]->geometry().right(), controls[i]->geometry().left()) << i;
        }
    }
}

TEST_P(TableAtZoom, AScreenReaderFindsCardsPanelAndTableWhereTheyShow)
{
    Deal();
    const QPoint corner = Form->mapToGlobal(QPoint());
    const auto extent = [](QObject* object) {
        QAccessibleInterface* item = QAccessible::queryAccessibleInterface(object);
        return item != nullptr ? item->rect() : QRect();
    };
    // A card's extent is the widget that holds its face at the zoom: within a
    // logical pixel of the face's device pixels.
    for (int p : {1, 8, 9, 20}) {
        SCOPED_TRACE("pile " + std::to_string(p));
        TCard* card = Card(Table().PileCards(p, Table().PileCount(p)));
        const QRect seen = extent(card);
        const QRectF face(QPointF(card->FaceRect().topLeft()) / Ratio, QSizeF(card->FaceRect().size()) / Ratio);
        EXPECT_LE(std::abs(seen.left() - corner.x() - face.left()), 1.0);
        EXPECT_LE(std::abs(seen.top() - corner.y() - face.top()), 1.0);
        EXPECT_LE(std::abs(seen.width() - face.width()), 2.0);
        EXPECT_LE(std::abs(seen.height() - face.height()), 2.0);
    }
    EXPECT_EQ(extent(Form->ImageTable), QRect(Form->ImageTable->mapToGlobal(QPoint()), Form->ImageTable->size()));
    EXPECT_EQ(extent(Form->PanelMain).topLeft(), corner + QPoint(0, Form->height() - 41));
    if (Form->width() >= 960) {
        EXPECT_EQ(extent(Form->ButtonClose).right(), corner.x() + Form->width() - 12)
            << "「終了」 keeps to the right edge";
    } else {
        EXPECT_LT(extent(Form->ButtonClose).right(), corner.x() + Form->width()) << "「終了」 stays inside the window";
    }
}

TEST_P(TableAtZoom, ALongPileCanBeScrolledTo)
{
    Deal();
    GrowBottomPileToTwelve(*Form);
    const int bottom = Table().PileCards(5, 12);
    QScrollBar* down = Form->TableArea->verticalScrollBar();
    // Its twelfth card ends at 646, past the table's 644: the table scrolls.
    if (Zoom.Margin().y() < Zoom.Dots(646) - Zoom.Dots(644)) {
        EXPECT_GT(down->maximum(), 0);
    }
    Form->TableArea->ensureWidgetVisible(Card(bottom), 0, 0);
    QCoreApplication::processEvents();
    const QRect seen = Form->TableArea->viewport()->rect();
    const QRect card(Card(bottom)->mapTo(Form->TableArea->viewport(), QPoint()), Card(bottom)->size());
    EXPECT_TRUE(seen.contains(card)) << "the bottom card comes into sight";
    // Scrolled on a screen between whole pixels, the faces still stand on whole ones.
    const QImage shot = Screenshot();
    const QPoint viewport = Form->TableArea->viewport()->mapTo(Form.get(), QPoint());
    const QPointF corner = QPointF(Form->ImageTable->mapTo(Form.get(), QPoint())) * Ratio;
    const QPoint origin(Round(corner.x()), Round(corner.y()));
    (void)viewport;
    EXPECT_EQ(FirstDifference(shot.copy(Card(bottom)->FaceRect().translated(origin)), ToolFace(Card(bottom))), "");
}

INSTANTIATE_TEST_SUITE_P(Zooms, TableAtZoom,
                         ::testing::Values(TZoomCase{"Designed", 1.0}, TZoomCase{"ThreeQuarters", 0.75},
                                           TZoomCase{"OneAndAHalf", 1.5}, TZoomCase{"TwoAndAQuarter", 2.25}),
                         [](const ::testing::TestParamInfo<TZoomCase>& info) { return std::string(info.param.Name); });

// --- sizes that do not fit the table's shape -------------------------------------

class WindowOfAnotherShape : public ::testing::Test
{
protected:
    std::unique_ptr<TFormClock> Open(QSize size)
    {
        auto form = OpenForm(Clock);
        form->MemoRule->hide();
        form->resize(size);
        QCoreApplication::processEvents();
        return form;
    }
    TManualClock Clock;
};

TEST_F(WindowOfAnotherShape, AWiderWindowCentresTheTableOnItsGround)
{
    const auto form = Open({1600, 685});
    const double ratio = form->devicePixelRatioF();
    const TTableZoom zoom = form->ImageTable->Zoom();
    EXPECT_DOUBLE_EQ(zoom.Zoom(), 1.0) << "the height decides";
    EXPECT_EQ(zoom.Margin().x(), (Round(1600 * ratio) - Round(960 * ratio)) / 2);
    // Before the first game the ground is white, margins too; after, teal.
    const auto marginColours = [&] {
        QSet<QRgb> colours;
        const QImage& picture = form->ImageTable->Picture();
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < zoom.Margin().x(); ++x)
                colours.insert(picture.pixel(x, y) & RGB_MASK);
        return colours;
    };
    form->TimerSakuseiTimer(); // one face scattered: most of the margin stays bare
    EXPECT_TRUE(marginColours().contains(qRgb(255, 255, 255) & RGB_MASK));
    form->ButtonStartClick();
    EXPECT_EQ(marginColours(), QSet<QRgb>{clTeal.rgb() & RGB_MASK});
    const QPoint spot = zoom.Device(Anchor[1]);
    EXPECT_EQ(TFormSeam{*form}.Deck()->Cards[0]->FaceRect().topLeft(), spot) << "the Ace of clubs on pile 1";
}

TEST_F(WindowOfAnotherShape, ADraggedCardKeepsToTheDesignedTable)
{
    const auto form = Open({1600, 685});
    form->ButtonStartClick();
    TTable& table = TFormSeam{*form}.Table();
    const int s = table.PileCards(4, 5);
    const TPoint at = table.CardPos(s);
    table.CardMouseDown(s, false, 10, 10);
    // Far to the right, into the margin: the card stops where the designed
    // table ends (888), as on the designed window.
    // The card rides half a card right of the grab: x 10 - 36 + d puts its
    // corner d pixels right of where it lay.
    TCard* card = TFormSeam{*form}.Deck()->Cards[static_cast<std::size_t>(s)];
    ASSERT_EQ(at.x, 878);
    form->CardMouseMove(card, {}, 10 - 36 + 11, 10 - 48);
    EXPECT_EQ(table.CardPos(s).x, at.x) << "a move past the edge is not made";
    form->CardMouseMove(card, {}, 10 - 36 + 10, 10 - 48);
    EXPECT_EQ(table.CardPos(s).x, 888) << "right up to the edge is";
    table.CardMouseUp(s);
}

TEST_F(WindowOfAnotherShape, ANarrowWindowShrinksThePanelsGapsAndTheTable)
{
    const auto form = Open({640, 500});
    EXPECT_EQ(form->size(), QSize(640, 500));
    const TTableZoom zoom = form->ImageTable->Zoom();
    EXPECT_DOUBLE_EQ(zoom.Zoom(), 640.0 / 960);
    const QList<QWidget*> controls{form->ButtonStart, form->ButtonNew,  form->ButtonGiveUp, form->PanelTime,
                                   form->ButtonJidou, form->ButtonRule, form->ButtonClose};
    for (qsizetype i = 1; i < controls.size(); ++i)
        EXPECT_LT(controls[i - 1]->geometry().right(), controls[i]->geometry().left()) << i;
    EXPECT_LE(form->ButtonClose->geometry().right(), form->PanelMain->width() - 1);
    // The window goes no smaller than its panel holds, nor than half a table.
    form->resize(100, 100);
    QCoreApplication::processEvents();
    EXPECT_GE(form->width(), 595);
    EXPECT_GE(form->height(), 322 + 41);
    EXPECT_GE(form->ImageTable->Zoom().Zoom(), TTableZoom::MinZoom);
}

} // namespace
