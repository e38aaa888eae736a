// The window on screens that magnify. ctest runs this program twice, with
// QT_SCALE_FACTOR 1 and 2: at each scale, screenshots of the window show every
// card, the scattered faces and the table pixel for pixel as drawn for that
// scale (the large card sheet on the 2x screen, not the small one enlarged),
// while every place and size the game works with stays in the window's own
// pixels.
#include "TovrelU.h"
#include "known_draws.h"
#include "picture_difference.h"
#include "window_test_support.h"

#include <gtest/gtest.h>

#include <QTest>

#include <memory>
#include <string>

using namespace rules;

namespace
{

using namespace window_test;

class WindowAtScale : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Form = std::make_unique<TFormClock>([this] { return Clock.Now; });
        Form->TimerSakusei->stop();
        TFormSeam{*Form}.SetSlidePause({});
        Form->MemoRule->hide();
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        Scale = qRound(Form->devicePixelRatioF());
    }

    // The window as it shows on the screen, in screen pixels.
    QImage Screenshot() const { return Form->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // The face of this identity, cut from the sheet drawn for `scale`.
    static QImage Cell(int suit, int rank, int scale)
    {
        return CardSheet(scale)
            .copy((rank - 1) * CardWidth * scale, suit * CardHeight * scale, CardWidth * scale, CardHeight * scale)
            .convertToFormat(QImage::Format_RGB32);
    }

    // The card-sized part of a screenshot at window pixel (left, top).
    QImage Seen(const QImage& shot, QPoint topLeft) const
    {
        return shot.copy(topLeft.x() * Scale, topLeft.y() * Scale, CardWidth * Scale, CardHeight * Scale);
    }

    TManualClock Clock;
    std::unique_ptr<TFormClock> Form;
    int Scale = 1;
};

TEST_F(WindowAtScale, RunsAtTheScaleItWasStartedWith)
{
    const int asked =
        qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR") ? 1 : qEnvironmentVariableIntValue("QT_SCALE_FACTOR");
    EXPECT_EQ(Scale, asked);
    // The window keeps its designed size in its own pixels, and the screenshot
    // has the screen's.
    EXPECT_EQ(Form->size(), QSize(960, 685));
    EXPECT_EQ(Screenshot().size(), QSize(960, 685) * Scale);
}

TEST_F(WindowAtScale, DealtCardsShowTheFacesOfTheSheetDrawnForTheScreen)
{
    Form->ButtonStartClick();
    const QImage shot = Screenshot();
    TTable& table = TFormSeam{*Form}.Table();
    for (int p = 1; p <= PileTotal; ++p) {
        const int s = table.PileCards(p, table.PileCount(p));
        const TCard* card = TFormSeam{*Form}.Deck()->Cards[static_cast<std::size_t>(s)];
        // The game's geometry: a top card stands where the rules put it, at the
        // card's size in window pixels, whatever the screen.
        const QPoint at = card->mapTo(Form.get(), QPoint(0, 0));
        EXPECT_EQ(at, Spot(p, table.PileCount(p))) << "pile " << p;
        EXPECT_EQ(card->size(), QSize(CardWidth, CardHeight));

        const QImage seen = Seen(shot, at);
        EXPECT_EQ(FirstDifference(seen, Cell(card->Suit, card->Rank, Scale)), "") << "top card of pile " << p;
        if (Scale == 2) {
            // Crisp, not blown up: the large sheet has detail the small one enlarged lacks.
            const QImage enlarged = Cell(card->Suit, card->Rank, 1).scaled(seen.size());
            EXPECT_NE(FirstDifference(seen, enlarged), "") << "top card of pile " << p << " is the small face enlarged";
        }
    }
}

TEST_F(WindowAtScale, ScatteredFacesAreStampedFromTheSheetDrawnForTheScreen)
{
    // The second tick from seed 0 stamps the face of slot 34 wholly on the
    // table picture (the first reaches past its corner), in window pixels
    // whatever the screen: the window keeps its designed size.
    const auto [x, y, c] = seed_zero::IdleStamps[1];
    ASSERT_EQ(Form->size(), QSize(960, 685));
    Form->TimerSakuseiTimer();
    Form->TimerSakuseiTimer();
    const TCard* card = TFormSeam{*Form}.Deck()->Cards[static_cast<std::size_t>(c)];
    const QImage face = Cell(card->Suit, card->Rank, Scale);

    const QImage& picture = Form->ImageTable->Picture();
    EXPECT_EQ(picture.size(), QSize(960, 644) * Scale);
    EXPECT_EQ(FirstDifference(
                  picture.copy(x * Scale, y * Scale, face.width(), face.height()).convertToFormat(QImage::Format_RGB32),
                  face),
              "")
        << "the table picture at (" << x << ", " << y << ")";
    EXPECT_EQ(FirstDifference(Seen(Screenshot(), {x, y}), face), "") << "the screen at (" << x << ", " << y << ")";
}

TEST_F(WindowAtScale, PileSpotsHaveSharpEdgesOnTheTable)
{
    Form->ButtonStartClick();
    Form->DrawTable();
    const QImage& picture = Form->ImageTable->Picture();
    const QRgb teal = clTeal.rgb() & RGB_MASK;
    const QRgb aqua = clAqua.rgb() & RGB_MASK;
    const auto at = [&](int x, int y) { return picture.pixel(x, y) & RGB_MASK; };
    for (int p = 1; p <= PileTotal; ++p) {
        // In screen pixels, the spot starts and ends exactly on the scaled
        // anchor: no pixel of the edge is a blend.
        const int left = Anchor[p].x() * Scale, top = Anchor[p].y() * Scale;
        const int right = left + PileSpotWidth * Scale, bottom = top + PileSpotHeight * Scale;
        EXPECT_EQ(at(left, top), aqua) << "pile " << p;
        EXPECT_EQ(at(right - 1, bottom - 1), aqua) << "pile " << p;
        EXPECT_EQ(at(left - 1, top), teal) << "pile " << p;
        EXPECT_EQ(at(right, bottom - 1), teal) << "pile " << p;
        EXPECT_EQ(at(left, bottom), teal) << "pile " << p;
    }
}

TEST_F(WindowAtScale, SeeThroughCardShowsTheTableWhereItsFaceIsWhite)
{
    Form->ButtonStartClick();
    TTable& table = TFormSeam{*Form}.Table();
    const int s = table.PileCards(1, table.PileCount(1));
    TCard* card = TFormSeam{*Form}.Deck()->Cards[static_cast<std::size_t>(s)];
    card->move(300, 300); // over bare teal table
    card->SetTransparent(true);
    const QImage seen = Seen(Screenshot(), {300, 300});
    const QImage face = Cell(card->Suit, card->Rank, Scale);
    const QRgb paper = face.pixel(0, face.height() - 1) & RGB_MASK;
    int white = 0, ink = 0;
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x) {
            const QRgb expected =
                (face.pixel(x, y) & RGB_MASK) == paper ? (clTeal.rgb() & RGB_MASK) : (face.pixel(x, y) & RGB_MASK);
            ASSERT_EQ(seen.pixel(x, y) & RGB_MASK, expected) << "pixel (" << x << ", " << y << ")";
            ++((face.pixel(x, y) & RGB_MASK) == paper ? white : ink);
        }
    EXPECT_GT(white, 0);
    EXPECT_GT(ink, 0);
}

} // namespace
