// The main window: its design, the timer (time display and idle scatter), the
// table picture, the buttons, the rules text and its focus, the end messages,
// the slide's pacing, scrolling, card dragging, the last-resort error box and
// the program's start without a display. Runs on the offscreen platform with the
// game's own application object (WindowTestMain.cpp).
#include "RunError.h"
#include "TableImage.h"
#include "TableZoom.h"
#include "TovrelApp.h"
#include "TovrelU.h"
#include "known_draws.h"
#include "window_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;
using namespace window_test;

class FormClockTest : public ::testing::Test
{
protected:
    void SetUp() override { Form = OpenForm(Time); }

    TFormSeam Seam() const { return {*Form}; }
    TCard* Card(int slot) const { return Seam().Deck()->Cards[slot]; }
    QColor PanelTimeColour() const { return Form->PanelTime->palette().color(QPalette::Window); }
    void Start() { QTest::mouseClick(Form->ButtonStart, Qt::LeftButton); }
    // The names of the tableau's cards, pile by pile, bottom to top.
    std::vector<std::vector<std::string>> TableauNames() const
    {
        std::vector<std::vector<std::string>> tableau(8);
        for (int p = 1; p <= 8; ++p)
            for (int k = 1; k <= Seam().Table().PileCount(p); ++k)
                tableau[p - 1].push_back(card_names::NameIn(*Seam().Deck(), Seam().Table().PileCards(p, k)));
        return tableau;
    }
    static std::vector<std::vector<std::string>> Names(const seed_zero::TTableau& tableau)
    {
        std::vector<std::vector<std::string>> names;
        for (const auto& pile : tableau)
            names.emplace_back(pile.begin(), pile.end());
        return names;
    }
    // Ends the game as the player would: a give-up, or a click on a dial card
    // once every hour shows its own rank (laid there as records). The end
    // message is answered; inspect runs while it is open.
    void EndGame(bool win, std::function<void(QMessageBox&)> inspect = {})
    {
        TBoxWatch answer(nullptr, std::move(inspect));
        if (win) {
            for (int p = 9; p <= 20; ++p)
                Seam().Table().PutCard(p, Seam().Deck()->SlotOf((p - 8) % 4, p - 8));
            QTest::mouseClick(Card(Seam().Deck()->SlotOf(0, 12)), Qt::LeftButton, {}, QPoint(30, 30));
        } else {
            QTest::mouseClick(Form->ButtonGiveUp, Qt::LeftButton);
        }
        ASSERT_EQ(answer.Answered(), 1);
        ASSERT_EQ(answer.Seen[0].Text,
                  win ? "\n\n\n　　　おめでとう　　　\n\n\n" : "\n\n\n　　　残念でした　　　\n\n\n");
        ASSERT_FALSE(Seam().Table().Playing());
    }
    // Moves the top card of pile from onto pile to, and returns its slot.
    int MoveTop(int from, int to)
    {
        TTable& table = Seam().Table();
        const int s = table.PileCards(from, table.PileCount(from));
        table.TakeCard(from);
        table.PutCard(to, s);
        return s;
    }

    TManualClock Time;
    std::unique_ptr<TFormClock> Form;
};

// --- the design ------------------------------------------------------------------

TEST_F(FormClockTest, ControlsStandWhereTheDesignPutsThem)
{
    struct TControl {
        const char* Name;
        const char* Parent;
        QRect Place; // within the parent
        const char* Caption;
    };
    const TControl controls[] = {
        {"ImageTable", "TFormClock", {0, 0, 960, 644}, nullptr},
        {"PanelMain", "TFormClock", {0, 644, 960, 41}, nullptr},
        {"ButtonClose", "PanelMain", {874, 11, 75, 25}, "終了"},
        {"ButtonStart", "PanelMain", {32, 12, 75, 25}, "ゲーム開始"},
        {"ButtonNew", "PanelMain", {126, 12, 75, 25}, "新しいゲーム"},
        {"ButtonGiveUp", "PanelMain", {213, 13, 75, 25}, "ギブアップ"},
        {"PanelTime", "PanelMain", {382, 12, 145, 24}, "\u3000分\u3000秒"},
        {"ButtonRule", "PanelMain", {746, 11, 75, 25}, "ルール"},
        {"ButtonJidou", "PanelMain", {586, 14, 75, 25}, "自動"},
        {"MemoRule", "TFormClock", {120, 32, 753, 569}, nullptr},
    };
    EXPECT_EQ(Text(Form->windowTitle()), "トランプソリテア\u3000ラズミナ");
    EXPECT_EQ(Form->size(), QSize(960, 685));
    EXPECT_GT(Form->maximumWidth(), 960) << "the window can be resized";
    for (const TControl& control : controls) {
        SCOPED_TRACE(control.Name);
        auto* widget = Form->findChild<QWidget*>(control.Name);
        ASSERT_NE(widget, nullptr);
        QWidget* parent = Form->objectName() == control.Parent ? Form.get() : Form->findChild<QWidget*>(control.Parent);
        ASSERT_NE(parent, nullptr);
        EXPECT_TRUE(parent->isAncestorOf(widget));
        EXPECT_EQ(QRect(widget->mapTo(parent, QPoint(0, 0)), widget->size()), control.Place);
        if (control.Caption == nullptr)
            continue;
        if (auto* button = qobject_cast<QPushButton*>(widget))
            EXPECT_EQ(Text(button->text()), control.Caption);
        else if (auto* label = qobject_cast<QLabel*>(widget))
            EXPECT_EQ(Text(label->text()), control.Caption);
        else
            ADD_FAILURE() << "a caption on a control that shows none";
    }
}

TEST_F(FormClockTest, ColoursOfTheWindowPanelsAndRulesText)
{
    EXPECT_EQ(Form->palette().color(QPalette::Window), clBtnFace);
    EXPECT_EQ(Form->PanelMain->palette().color(QPalette::Window), clBtnFace);
    EXPECT_EQ(PanelTimeColour(), clBtnFace);
    EXPECT_EQ(Form->MemoRule->palette().color(QPalette::Base), clOlive);
    // Rendered, not only asked for: the rules text's background and, before the
    // first tick made a table picture, the window's colour where the table is.
    const QImage shot = Form->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(800, 40)), clOlive);
    EXPECT_EQ(QColor(shot.pixel(40, 620)), clBtnFace);
}

TEST_F(FormClockTest, FontsAreTheDesignsJapaneseFontsAtTheirPixelHeights)
{
    struct TFontCase {
        const char* Widget;
        const char* Family;
        int Pixels;
    };
    const TFontCase cases[] = {
        {"TFormClock", "ＭＳ Ｐゴシック", 12},
        {"ButtonStart", "ＭＳ Ｐゴシック", 12},
        {"PanelTime", "ＭＳ ゴシック", 13},
        {"MemoRule", "ＭＳ 明朝", 19},
    };
    for (const TFontCase& c : cases) {
        SCOPED_TRACE(c.Widget);
        QWidget* widget = Form->objectName() == c.Widget ? Form.get() : Form->findChild<QWidget*>(c.Widget);
        ASSERT_NE(widget, nullptr);
        const QFont font = widget->font();
        EXPECT_EQ(Text(font.family()), c.Family);
        EXPECT_EQ(font.pixelSize(), c.Pixels);
        // The name stands for a Japanese font that is really installed here.
        const QStringList substitutes = QFont::substitutes(QString::fromUtf8(c.Family));
        EXPECT_TRUE(substitutes.contains(QFontInfo(font).family(), Qt::CaseInsensitive))
            << Text(QFontInfo(font).family()) << " / " << Text(substitutes.join(QLatin1Char(',')));
    }
}

TEST_F(FormClockTest, RulesTextHoldsTheTwentyNineLines)
{
    const std::vector<std::string> lines{
        "",  "  レイアウト",
        "",  "  \u3000左に時計の文字盤のように特定の１２枚のカードが置いてあります。",
        "",  "    特定の１２枚のカードは実行画面を見てください。",
        "",  "    右に残りのカードが８つの山になって置いてあります。",
        "",  "  目的",
        "",  "    文字盤のカードの上に，同じスートでランクが１大きいカードを乗せて",
        "",  "    時計のように１時から12時まで数が揃うようにします。",
        "",  "  カードの移動",
        "",  "    山のトップカード（一番上のカード）を動かすことができます。",
        "",  "    時計に移す場合，同じスートでランクが１小さいカードの上に移せます。",
        "",  "    山に移す場合，スートに関係なくランクが１大きいカードの上に移せます。",
        "",  "  操作",
        "",  "  \u3000移したいカードをドラッグします。",
        "",  "    時計に移す場合は，移したいカードをダブルクリックしても移せます。",
        " ",
    };
    std::vector<std::string> shown;
    for (const QString& line : Form->MemoRule->toPlainText().split(QLatin1Char('\n')))
        shown.push_back(Text(line));
    EXPECT_EQ(shown, lines);
    EXPECT_FALSE(Form->MemoRule->isReadOnly());
}

TEST_F(FormClockTest, TabOrderRunsFromTheRulesTextAlongThePanel)
{
    // The Tab key walks the buttons in the panel's order; leaving the rules
    // text by Tab hides it like any other loss of focus.
    ASSERT_TRUE(Form->MemoRule->hasFocus());
    const std::vector<QWidget*> expected{Form->ButtonClose, Form->ButtonStart, Form->ButtonNew,  Form->ButtonGiveUp,
                                         Form->ButtonRule,  Form->ButtonJidou, Form->ButtonClose};
    std::vector<QWidget*> visited;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(visited, expected);
    EXPECT_TRUE(Form->MemoRule->isHidden());
}

// --- the timer ---------------------------------------------------------------------

TEST(FormClockTimer, RunsFromCreationAndWorksTheFirstTickAsSoonAsItFallsDue)
{
    TManualClock time;
    TFormClock form([&time] { return time.Now; });
    EXPECT_TRUE(form.TimerSakusei->isActive()) << "the timer runs from creation";
    EXPECT_EQ(form.TimerSakusei->timerType(), Qt::PreciseTimer);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The clock stands at the creation: no tick is due, and the timer keeps
    // waking for the first one, a tick of 1 ms ahead.
    QTest::qWait(30);
    EXPECT_EQ(TFormSeam{form}.Deck(), nullptr) << "no tick was worked";
    EXPECT_EQ(form.TimerSakusei->interval(), 1);
    // A tick later it is worked: the deck made, three draws, a face stamped.
    time.Now += 1ms;
    EXPECT_TRUE(QTest::qWaitFor([&] { return TFormSeam{form}.Deck() != nullptr; }, 1000));
    form.TimerSakusei->stop();
    TRandom threeDraws;
    for (int draw = 0; draw < 3; ++draw)
        threeDraws.RandomBelow(1);
    EXPECT_EQ(TFormSeam{form}.Random().Seed, threeDraws.Seed);
    EXPECT_FALSE(form.ImageTable->Picture().isNull());
}

TEST_F(FormClockTest, TimeShownIsMinutesAndSecondsOfTheMonotonicClock)
{
    struct TClockCase {
        SteadyClock::duration Elapsed;
        const char* Shown;
    };
    const TClockCase cases[] = {
        {0s, "  0分 0秒"},          {999ms, "  0分 0秒"}, {65s, "  1分 5秒"},
        {59min + 59s, " 59分59秒"}, {1h, "  0分 0秒"},    {1h + 61s, "  1分 1秒"},
    };
    Start();
    const SteadyClock::time_point started = Time.Now;
    const std::uint32_t seed = Seam().Random().Seed;
    for (const TClockCase& c : cases) {
        Time.Now = started + c.Elapsed;
        Form->TimerSakuseiTimer();
        EXPECT_EQ(Text(Form->PanelTime->text()), c.Shown);
    }
    EXPECT_EQ(Seam().Random().Seed, seed) << "a tick during a game draws no random numbers";
}

TEST_F(FormClockTest, EachIdleTickDrawsThreeNumbersAndStampsThatFace)
{
    ASSERT_EQ(Seam().Deck(), nullptr);
    ASSERT_TRUE(Form->ImageTable->Picture().isNull());
    // Every tick centres a face on a random point of the whole client area.
    ASSERT_EQ(Form->size(), QSize(960, 685));

    // The stamps from seed 0 are known; the faces are still those of the sorted deck.
    for (std::size_t tick = 0; tick < seed_zero::IdleStamps.size(); ++tick) {
        SCOPED_TRACE(tick);
        const auto [x, y, c] = seed_zero::IdleStamps[tick];
        QImage expected;
        if (tick == 0) {
            // The first tick makes the picture, white at the designed table size.
            expected = QImage(960, 644, QImage::Format_RGB32);
            expected.fill(Qt::white);
        } else {
            expected = Form->ImageTable->Picture().convertToFormat(QImage::Format_RGB32);
        }

        Form->TimerSakuseiTimer();

        ASSERT_NE(Seam().Deck(), nullptr);
        QPainter painter(&expected);
        painter.drawImage(x, y, Card(c)->Picture());
        painter.end();
        EXPECT_TRUE(Form->ImageTable->Picture().convertToFormat(QImage::Format_RGB32) == expected);
        for (const TCard* card : Seam().Deck()->Cards)
            EXPECT_TRUE(card->isHidden());
        if (tick == 0)
            Form->DrawTable(); // from here on a teal table, so every stamp shows
    }
    EXPECT_EQ(Seam().Random().Seed, seed_zero::SeedAfterIdleStamps) << "three draws a tick, no more";
}

TEST(TableImage, StampsAPictureOfOtherColoursTooCutAtTheTablesEdge)
{
    // The game stamps faces of the card sheet; any other picture still lands
    // colour for colour, its new colours added to the table's palette.
    TTableImage table;
    table.Fill(QRect(0, 0, 960, 644), clTeal);
    QImage odd(72, 96, QImage::Format_RGB32);
    odd.fill(qRgb(10, 20, 30));
    for (int y = 0; y < 96; ++y)
        odd.setPixel(y % 72, y, qRgb(200, 100, 50));
    table.Stamp(odd, 900, -10);

    const QImage picture = table.Picture().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(picture.size(), QSize(960, 644));
    for (int y = 0; y < 86; ++y)
        for (int x = 900; x < 960; ++x)
            ASSERT_EQ(picture.pixel(x, y), odd.pixel(x - 900, y + 10)) << x << ", " << y;
    EXPECT_EQ(picture.pixel(899, 0), clTeal.rgb());
    EXPECT_EQ(picture.pixel(900, 86), clTeal.rgb());
}

TEST_F(FormClockTest, DrawTableLeavesTealWithTwentyAquaSpotsWhateverWasStamped)
{
    for (int tick = 0; tick < 300; ++tick)
        Form->TimerSakuseiTimer();
    Form->DrawTable();

    QImage expected(960, 644, QImage::Format_RGB32);
    expected.fill(clTeal);
    for (int p = 1; p <= 20; ++p)
        for (int y = Anchor[p].y(); y < Anchor[p].y() + 80; ++y)
            for (int x = Anchor[p].x(); x < Anchor[p].x() + 60; ++x)
                expected.setPixel(x, y, clAqua.rgb());
    EXPECT_TRUE(Form->ImageTable->Picture().convertToFormat(QImage::Format_RGB32) == expected);
}

TEST_F(FormClockTest, ALargerWindowZoomsTheTableAndThePanelKeepsItsPlaces)
{
    Form->TimerSakuseiTimer();
    Form->resize(1200, 800);
    QCoreApplication::processEvents();
    Form->DrawTable();
    // The table takes the largest zoom at which it fits above the panel:
    // 759 / 644 across the height, the width left over shared either side.
    const double ratio = Form->devicePixelRatioF();
    const TTableZoom& zoom = Form->ImageTable->Zoom();
    EXPECT_DOUBLE_EQ(zoom.Zoom(), 759.0 / 644);
    EXPECT_EQ(Form->ImageTable->Picture().size(), QSize(1200, 759) * ratio);
    // The panel keeps its height along the bottom; the close button keeps its
    // distance from the right edge, the others theirs from the left.
    EXPECT_EQ(Form->PanelMain->geometry(), QRect(0, 759, 1200, 41));
    EXPECT_EQ(Form->ButtonClose->geometry(), QRect(1114, 11, 75, 25));
    EXPECT_EQ(Form->ButtonStart->geometry(), QRect(32, 12, 75, 25));
    EXPECT_EQ(Form->TableArea->geometry(), QRect(0, 0, 1200, 759));
    // Teal all over, the margins too, with pile 4's spot (right of the rules
    // text) where the zoom puts it.
    const QImage shot = Form->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(QPoint(3, 700) * ratio)), clTeal);
    EXPECT_EQ(QColor(shot.pixel(QPoint(1196, 3) * ratio)), clTeal);
    EXPECT_EQ(QColor(shot.pixel(zoom.Device(Anchor[4]) + QPoint(2, 2))), clAqua);
    EXPECT_EQ(QColor(shot.pixel(zoom.Device(Anchor[4]) - QPoint(2, 2))), clTeal);
}

// --- the buttons -------------------------------------------------------------------

TEST_F(FormClockTest, StartBeforeTheFirstTickMakesTheDeckAndDealsTheSortedDeck)
{
    ASSERT_EQ(Seam().Deck(), nullptr);
    Start();
    ASSERT_NE(Seam().Deck(), nullptr);

    // Every card of the first deal in its slot, showing its face, where its
    // pile puts it.
    int cards = 0;
    for (int p = 1; p <= 20; ++p)
        for (std::size_t k = 1; k <= designed::FirstDeal[p].size(); ++k) {
            const auto [name, s] = designed::FirstDeal[p][k - 1];
            SCOPED_TRACE(testing::Message() << name << ", pile " << p << " position " << k);
            EXPECT_EQ(card_names::NameOf({Card(s)->Suit, Card(s)->Rank}), name);
            EXPECT_EQ(Card(s)->parentWidget(), Form->ImageTable);
            EXPECT_FALSE(Card(s)->isHidden());
            EXPECT_EQ(Card(s)->geometry(), QRect(Spot(p, static_cast<int>(k)), QSize(72, 96)));
            ++cards;
        }
    EXPECT_EQ(cards, 52);
    EXPECT_TRUE(Seam().Table().Playing());
    EXPECT_EQ(PanelTimeColour(), clSilver);
    EXPECT_EQ(Text(Form->ButtonJidou->text()), "自動");
}

TEST_F(FormClockTest, NewGameBeforeTheFirstTickShufflesAFreshDeckWithTheWindowsRandomSource)
{
    QTest::mouseClick(Form->ButtonNew, Qt::LeftButton);
    ASSERT_NE(Seam().Deck(), nullptr);
    EXPECT_EQ(Seam().Random().Seed, seed_zero::SeedAfterFirstShuffle);
    EXPECT_EQ(TableauNames(), Names(seed_zero::NewGameFirstDeal));
    EXPECT_TRUE(Seam().Table().Playing());
}

TEST_F(FormClockTest, StartTwiceInARowShowsTheSameDeal)
{
    for (int tick = 0; tick < 5; ++tick)
        Form->TimerSakuseiTimer();
    QTest::mouseClick(Form->ButtonNew, Qt::LeftButton);
    auto snapshot = [this] {
        std::vector<std::array<int, 4>> cards;
        for (const TCard* card : Seam().Deck()->Cards)
            cards.push_back({card->Suit, card->Rank, card->x(), card->y()});
        return cards;
    };
    Start();
    const auto first = snapshot();
    Start();
    EXPECT_EQ(snapshot(), first);
}

TEST_F(FormClockTest, GiveUpShowsTheFramedMessageWhileTheClockRunsOn)
{
    Start();
    const SteadyClock::time_point started = Time.Now;
    std::string shownWhileOpen;
    bool playingWhileOpen = false;
    Form->TimerSakusei->start();
    TBoxWatch answer(nullptr, [&](QMessageBox&) {
        Time.Now = started + 65s;
        // The box's own event loop keeps the timer waking: the panel changes
        // at its next wake, when the next whole second begins.
        // (Before that it may still show the text it had before the game.)
        (void)QTest::qWaitFor(
            [&] {
                const QString shown = Form->PanelTime->text();
                return shown != QStringLiteral("  0分 0秒") && shown != QStringLiteral("　分　秒");
            },
            1500);
        shownWhileOpen = Text(Form->PanelTime->text());
        playingWhileOpen = Seam().Table().Playing();
    });
    QTest::mouseClick(Form->ButtonGiveUp, Qt::LeftButton);
    Form->TimerSakusei->stop();

    ASSERT_EQ(answer.Answered(), 1);
    EXPECT_EQ(answer.Seen[0].Text, "\n\n\n\u3000\u3000\u3000残念でした\u3000\u3000\u3000\n\n\n");
    EXPECT_EQ(answer.Seen[0].Title, "window_form_test") << "the name of the program file";
    EXPECT_EQ(answer.Seen[0].Icon, QMessageBox::NoIcon);
    EXPECT_EQ(answer.Seen[0].Buttons, QMessageBox::Ok);
    EXPECT_EQ(answer.Seen[0].ButtonCount, 1);
    EXPECT_FALSE(answer.Seen[0].HasParent);
    EXPECT_EQ(answer.Seen[0].Centre, Form->screen()->availableGeometry().center()) << "in the middle of the screen";
    EXPECT_EQ(shownWhileOpen, "  1分 5秒");
    EXPECT_TRUE(playingWhileOpen);
    EXPECT_FALSE(Seam().Table().Playing());
    EXPECT_EQ(PanelTimeColour(), clSilver);
    // The cards stay on the table until the next tick hides them.
    EXPECT_FALSE(Card(0)->isHidden());
    Form->TimerSakuseiTimer();
    for (const TCard* card : Seam().Deck()->Cards)
        EXPECT_TRUE(card->isHidden());
}

TEST_F(FormClockTest, ReleaseOnACardAfterTheDialIsCompleteWinsWithAFuchsiaPanel)
{
    Start();
    // Lay on every hour a card of its own rank.
    for (int p = 9; p <= 20; ++p)
        Seam().Table().PutCard(p, Seam().Deck()->SlotOf((p - 8) % 4, p - 8));
    QColor colourWhileOpen;
    TBoxWatch answer(nullptr, [&](QMessageBox&) { colourWhileOpen = PanelTimeColour(); });
    // A press and release on a dial card: nothing moves, the win test runs.
    QTest::mouseClick(Card(Seam().Deck()->SlotOf(0, 12)), Qt::LeftButton, {}, QPoint(30, 30));

    ASSERT_EQ(answer.Answered(), 1);
    EXPECT_EQ(answer.Seen[0].Text, "\n\n\n\u3000\u3000\u3000おめでとう\u3000\u3000\u3000\n\n\n");
    EXPECT_EQ(answer.Seen[0].Icon, QMessageBox::NoIcon);
    EXPECT_EQ(colourWhileOpen, clFuchsia);
    EXPECT_EQ(PanelTimeColour(), clFuchsia);
    EXPECT_FALSE(Seam().Table().Playing());
}

TEST_F(FormClockTest, TimePanelKeepsItsLastValueOnceTheEndMessageCloses)
{
    for (bool win : {true, false}) {
        SCOPED_TRACE(win ? "a win" : "a give-up");
        Form = OpenForm(Time);
        Start();
        const SteadyClock::time_point started = Time.Now;
        Time.Now = started + 65s;
        Form->TimerSakuseiTimer();
        ASSERT_EQ(Text(Form->PanelTime->text()), "  1分 5秒");

        // The clock runs on while the message is open ...
        ASSERT_NO_FATAL_FAILURE(EndGame(win, [&](QMessageBox&) {
            Time.Now = started + 72s;
            Form->TimerSakuseiTimer();
        }));
        EXPECT_EQ(Text(Form->PanelTime->text()), "  1分12秒");
        // ... and stops once it is closed: the idle ticks after it leave the
        // last time shown, in the colour the game ended with.
        for (const SteadyClock::duration later :
             {SteadyClock::duration{73s}, SteadyClock::duration{10min}, SteadyClock::duration{2h}}) {
            Time.Now = started + later;
            Form->TimerSakuseiTimer();
            EXPECT_EQ(Text(Form->PanelTime->text()), "  1分12秒");
        }
        EXPECT_EQ(PanelTimeColour(), win ? clFuchsia : clSilver);
    }
}

TEST_F(FormClockTest, CardsVanishAtTheNextTickAfterAWinAsAfterAGiveUp)
{
    for (bool win : {true, false}) {
        SCOPED_TRACE(win ? "a win" : "a give-up");
        Form = OpenForm(Time);
        Start();
        ASSERT_NO_FATAL_FAILURE(EndGame(win));
        // Until the next tick the table shows the game as it ended.
        for (const TCard* card : Seam().Deck()->Cards)
            EXPECT_FALSE(card->isHidden()) << "slot " << card->Tag();
        Form->TimerSakuseiTimer();
        for (const TCard* card : Seam().Deck()->Cards)
            EXPECT_TRUE(card->isHidden()) << "slot " << card->Tag();
    }
}

TEST_F(FormClockTest, NewGameAfterAnEarlierGameShufflesTheDeckInTheOrderThatDealLeftIt)
{
    // Five idle ticks draw fifteen numbers. The start deals the sorted deck,
    // which moves the dial's starting cards into slots 51 down to 40; a move
    // and a give-up later, 「新しいゲーム」 shuffles the deck in that order,
    // not a sorted one.
    for (int tick = 0; tick < 5; ++tick)
        Form->TimerSakuseiTimer();
    Start();
    TMouse mouse(*Form);
    mouse.DoubleClick(Card(SlotOf(*Form, "AS")), {36, 48});
    ASSERT_EQ(Seam().Table().CardPlace(SlotOf(*Form, "AS")).Pile, 12);
    ASSERT_NO_FATAL_FAILURE(EndGame(false));

    QTest::mouseClick(Form->ButtonNew, Qt::LeftButton);
    EXPECT_EQ(TableauNames(), Names(seed_zero::NewGameAfterFiveTicksAndAStart));
    for (int hour = 1; hour <= 12; ++hour) {
        ASSERT_EQ(Seam().Table().PileCount(8 + hour), 1);
        EXPECT_EQ(card_names::NameIn(*Seam().Deck(), Seam().Table().PileCards(8 + hour, 1)),
                  designed::StartingCard(hour));
    }
    EXPECT_TRUE(Seam().Table().Playing());
}

TEST(FormClockAuto, SwitchingAutoOnSendsEveryFittingCardToTheDialAndReadsManual)
{
    TManualClock time;
    auto form = OpenForm(time);
    TSlideWatch slides(*form);
    QTest::mouseClick(form->ButtonStart, Qt::LeftButton);
    TTable& table = TFormSeam{*form}.Table();
    std::vector<std::string> captionsDuringSlides;
    slides.OnSlideStep = [&](int, int) { captionsDuringSlides.push_back(Text(form->ButtonJidou->text())); };

    QTest::mouseClick(form->ButtonJidou, Qt::LeftButton);

    EXPECT_TRUE(table.AutoMode());
    EXPECT_EQ(Text(form->ButtonJidou->text()), "手動");
    ASSERT_FALSE(captionsDuringSlides.empty()) << "the sorted deal has cards that fit the dial";
    for (const std::string& caption : captionsDuringSlides)
        EXPECT_EQ(caption, "手動");
    int onDial = 0;
    for (int p = 9; p <= 20; ++p)
        onDial += table.PileCount(p);
    EXPECT_GT(onDial, 12);
    // Nothing left in the tableau fits its dial pile.
    for (int p = 1; p <= 8; ++p) {
        if (table.PileCount(p) == 0)
            continue;
        const int top = table.PileCards(p, table.PileCount(p));
        const int target = table.ClockPile(top);
        EXPECT_FALSE(target != p && table.CanPut(target, top)) << "pile " << p;
    }
    // And every card stands where its pile's records put it.
    for (int p = 1; p <= 20; ++p)
        for (int k = 1; k <= table.PileCount(p); ++k) {
            const TCard* card = TFormSeam{*form}.Deck()->Cards[table.PileCards(p, k)];
            EXPECT_EQ(card->pos(), Spot(p, k)) << "pile " << p << " position " << k;
            EXPECT_FALSE(card->Transparent());
        }

    QTest::mouseClick(form->ButtonJidou, Qt::LeftButton);
    EXPECT_FALSE(table.AutoMode());
    EXPECT_EQ(Text(form->ButtonJidou->text()), "自動");
}

TEST(FormClockAuto, ACardSlidingFromTheRightHandColumnPassesUnderTheFansPutAfterIt)
{
    TManualClock time;
    auto form = OpenForm(time);
    TSlideWatch slides(*form);
    QTest::mouseClick(form->ButtonStart, Qt::LeftButton);
    ASSERT_TRUE(form->MemoRule->isHidden());
    TTable& table = TFormSeam{*form}.Table();
    TTrump& deck = *TFormSeam{*form}.Deck();
    // Pile 3 is put again card by card, so that its fan now lies over the
    // 10 of hearts on top of pile 4, which was dealt after it.
    std::vector<int> pile3;
    for (int k = 1; k <= 5; ++k)
        pile3.push_back(table.PileCards(3, k));
    for (int k = 0; k < 5; ++k)
        table.TakeCard(3);
    for (int s : pile3)
        table.PutCard(3, s);
    const int tenOfHearts = SlotOf(*form, "TH");
    const int aceOfHearts = SlotOf(*form, "AH");
    ASSERT_EQ(table.PileCards(4, 5), tenOfHearts);
    ASSERT_EQ(table.PileCards(3, 4), aceOfHearts);

    // Auto-play sends 9H from pile 3 to eleven o'clock, then 10H after it:
    // from (878, 120) to (135, 63), crossing pile 3. Its tenth step stands
    // at (804, 115), under the Ace of hearts at (794, 100) from x 804 to 865
    // and y 115 to 195.
    QImage shot;
    QPoint at;
    slides.OnSlideStep = [&](int s, int step) {
        if (s == tenOfHearts && step == 10) {
            at = deck.Cards[s]->pos();
            shot = form->grab().toImage().convertToFormat(QImage::Format_RGB32);
        }
    };
    QTest::mouseClick(form->ButtonJidou, Qt::LeftButton);
    slides.OnSlideStep = nullptr;
    ASSERT_FALSE(shot.isNull()) << "the 10 of hearts never slid";
    ASSERT_EQ(at, QPoint(804, 115));

    const QRect sliding(at, QSize(CardWidth, CardHeight));
    const QRect ace(Spot(3, 4), QSize(CardWidth, CardHeight));
    const QImage tenFace = deck.Cards[tenOfHearts]->Picture().convertToFormat(QImage::Format_RGB32);
    const QImage aceFace = deck.Cards[aceOfHearts]->Picture().convertToFormat(QImage::Format_RGB32);
    const QRgb paper = tenFace.pixel(0, CardHeight - 1) & RGB_MASK;
    int covered = 0, tenShows = 0;
    for (int y = sliding.top(); y <= sliding.bottom(); ++y)
        for (int x = sliding.left(); x <= sliding.right(); ++x) {
            const QPoint onWindow = form->ImageTable->mapTo(form.get(), QPoint(x, y));
            const QRgb seen = shot.pixel(onWindow) & RGB_MASK;
            if (ace.contains(x, y)) {
                // The fan put after it lies over the sliding card.
                ASSERT_EQ(seen, aceFace.pixel(x - ace.left(), y - ace.top()) & RGB_MASK) << x << ", " << y;
                ++covered;
            } else {
                // Elsewhere the sliding card shows, see-through over the table.
                const QRgb face = tenFace.pixel(x - sliding.left(), y - sliding.top()) & RGB_MASK;
                ASSERT_EQ(seen, face == paper ? clTeal.rgb() & RGB_MASK : face) << x << ", " << y;
                tenShows += face == paper ? 0 : 1;
            }
        }
    EXPECT_EQ(covered, 62 * 81);
    EXPECT_GT(tenShows, 0);
}

TEST(FormClockPace, ReportsTicksSlidesAndTheSweepOnlyWhenAskedTo)
{
    TManualClock time;
    auto form = OpenForm(time);
    {
        // Off by default: a sweep says nothing.
        TPaceLines quiet;
        QLoggingCategory::setFilterRules(QString());
        QTest::mouseClick(form->ButtonStart, Qt::LeftButton);
        QTest::mouseClick(form->ButtonJidou, Qt::LeftButton);
        EXPECT_TRUE(quiet.Lines.empty()) << quiet.Lines.front();
    }
    QTest::mouseClick(form->ButtonJidou, Qt::LeftButton); // back to manual

    TPaceLines pace;
    TFormSeam{*form}.SetSlidePause(SlideStepPause);
    QTest::mouseClick(form->ButtonStart, Qt::LeftButton);
    TTable& table = TFormSeam{*form}.Table();
    const auto onDial = [&] {
        int cards = 0;
        for (int p = 9; p <= 20; ++p)
            cards += table.PileCount(p);
        return cards;
    };
    const int before = onDial();
    QTest::mouseClick(form->ButtonJidou, Qt::LeftButton);
    const int slid = onDial() - before;
    ASSERT_GT(slid, 0) << "the sorted deal has cards that fit the dial";

    // One line a slide, each about 100 paced steps long; one line for the
    // sweep, counting them all.
    const auto slides = pace.Starting(QStringLiteral("slide"));
    ASSERT_EQ(static_cast<int>(slides.size()), slid);
    double total = 0;
    for (const QStringList& slide : slides) {
        ASSERT_EQ(slide.size(), 3);
        EXPECT_EQ(slide[2], QStringLiteral("ms"));
        const double ms = slide[1].toDouble();
        EXPECT_GE(ms, 100 * 2.0 - 2.0) << "each step waits at least the pause";
        total += ms;
    }
    const auto sweeps = pace.Starting(QStringLiteral("sweep"));
    ASSERT_EQ(sweeps.size(), 1U);
    ASSERT_EQ(sweeps[0].size(), 6);
    EXPECT_EQ(sweeps[0][1].toInt(), slid);
    EXPECT_EQ(sweeps[0][2], QStringLiteral("slides"));
    EXPECT_GE(sweeps[0][4].toDouble(), total);

    // The running timer reports its ticks once a second.
    form->TimerSakusei->start();
    QTest::qWait(1300);
    form->TimerSakusei->stop();
    const auto ticks = pace.Starting(QStringLiteral("ticks"));
    ASSERT_FALSE(ticks.empty());
    EXPECT_EQ(ticks[0][1], QStringLiteral("playing"));
    EXPECT_GT(ticks[0][2].toInt(), 0);
    EXPECT_GE(ticks[0][4].toDouble(), 1000.0);
}

TEST_F(FormClockTest, SlideStepsKeepABeatOfThePause)
{
    Start();
    // A card's first paint may take longer than a step, and a late step is
    // made good by the next ones: the beat is measured from a step on time.
    Card(39)->repaint();
    Seam().SetSlidePause(SlideStepPause);
    std::vector<SteadyClock::time_point> shown; // as each step has been shown
    TSlideWatch watch(*Form);
    watch.OnSlideStep = [&](int, int) { shown.push_back(SteadyClock::now()); };
    const QPoint from = Card(39)->pos();
    Seam().View().SlideCard(39, {from.x(), from.y()}, {600, 100});
    ASSERT_EQ(shown.size(), 100u);
    EXPECT_GE(shown[9] - shown[0], 8 * SlideStepPause);
    EXPECT_GE(shown[99] - shown[0], 98 * SlideStepPause);
    EXPECT_EQ(Card(39)->pos(), QPoint(600, 100));
}

TEST_F(FormClockTest, CloseButtonClosesTheWindow)
{
    QTest::mouseClick(Form->ButtonClose, Qt::LeftButton);
    EXPECT_FALSE(Form->isVisible());
}

// --- the rules text and the keyboard focus ------------------------------------------

enum class TAct { ClickText, ClickRules, ClickStart, ClickTable, ClickCard, TabToText };

struct TFocusCase {
    const char* Story;
    std::vector<TAct> Acts;
    bool Shown;
    bool Focused;
};

TEST_F(FormClockTest, RulesTextShowsAndHidesWithClicksAndFocus)
{
    const TFocusCase cases[] = {
        {"at start it is shown and has the focus", {}, true, true},
        {"a click on it hides it", {TAct::ClickText}, false, false},
        {"the rules button while it has the focus: the focus loss hides it, the toggle shows it",
         {TAct::ClickRules},
         true,
         false},
        {"the next press of the rules button hides it", {TAct::ClickRules, TAct::ClickRules}, false, false},
        {"start after that leaves it covering the table", {TAct::ClickRules, TAct::ClickStart}, true, false},
        {"start while it has the focus hides it", {TAct::ClickStart}, false, false},
        {"a click on the table leaves it and its focus", {TAct::ClickTable}, true, true},
        {"a click on a card leaves it and its focus",
         {TAct::ClickStart, TAct::ClickRules, TAct::TabToText, TAct::ClickCard},
         true,
         true},
    };
    for (const TFocusCase& c : cases) {
        SCOPED_TRACE(c.Story);
        Form = OpenForm(Time);
        for (TAct act : c.Acts) {
            switch (act) {
            case TAct::ClickText:
                QTest::mouseClick(Form->MemoRule->viewport(), Qt::LeftButton, {}, QPoint(100, 100));
                break;
            case TAct::ClickRules:
                QTest::mouseClick(Form->ButtonRule, Qt::LeftButton);
                break;
            case TAct::ClickStart:
                Start();
                break;
            case TAct::ClickTable:
                QTest::mouseClick(Form->ImageTable, Qt::LeftButton, {}, QPoint(40, 620));
                break;
            case TAct::ClickCard: // the top card of pile 8, clear of the rules text
                QTest::mouseClick(Card(39), Qt::LeftButton, {}, QPoint(40, 60));
                break;
            case TAct::TabToText:
                for (int i = 0; i < 10 && !Form->MemoRule->hasFocus(); ++i)
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                ASSERT_TRUE(Form->MemoRule->hasFocus());
                break;
            }
        }
        EXPECT_EQ(!Form->MemoRule->isHidden(), c.Shown);
        EXPECT_EQ(Form->MemoRule->hasFocus(), c.Focused);
    }
}

TEST_F(FormClockTest, RulesTextAndPanelCoverTheCards)
{
    Start();                                             // the rules text loses the focus and hides ...
    QTest::mouseClick(Form->ButtonRule, Qt::LeftButton); // ... and shows again
    ASSERT_FALSE(Form->MemoRule->isHidden());
    // A card raised under the rules text, another over the bottom panel.
    Seam().View().MoveCard(39, 790, 80);
    Seam().View().BringToFront(39);
    Seam().View().MoveCard(38, 300, 600);
    Seam().View().BringToFront(38);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Form->MemoRule->isAncestorOf(Form->childAt(820, 150)));
    EXPECT_TRUE(Form->PanelMain->isAncestorOf(Form->childAt(340, 650)) || Form->childAt(340, 650) == Form->PanelMain);
    const QImage shot = Form->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(820, 150)), clOlive);
    EXPECT_EQ(QColor(shot.pixel(340, 650)), clBtnFace);
    // Where nothing covers it, the card shows.
    EXPECT_EQ(shot.pixel(302, 620), Card(38)->Picture().pixel(2, 20));
}

// --- the table scrolls when cards reach past it ---------------------------------------

TEST_F(FormClockTest, BottomRowPileOfTwelveCardsBringsUpTheScrollBars)
{
    Start();
    QScrollBar* vertical = Form->TableArea->verticalScrollBar();
    QScrollBar* horizontal = Form->TableArea->horizontalScrollBar();
    for (int from : {1, 2, 3, 4, 6, 7})
        MoveTop(from, 5);
    QCoreApplication::processEvents();
    ASSERT_EQ(Seam().Table().PileCount(5), 11);
    EXPECT_FALSE(vertical->isVisible());
    EXPECT_FALSE(horizontal->isVisible());

    const int twelfth = MoveTop(8, 5);
    QCoreApplication::processEvents();
    EXPECT_TRUE(vertical->isVisible());
    // The bar narrows the table, so the rightmost column now reaches past it.
    EXPECT_TRUE(horizontal->isVisible());
    // Scrolled down, the twelfth card can be seen whole.
    vertical->setValue(vertical->maximum());
    QCoreApplication::processEvents();
    EXPECT_EQ(Card(twelfth)->visibleRegion().boundingRect(), Card(twelfth)->rect());

    // Once the cards are hidden the table fits the window again.
    TBoxWatch answer;
    QTest::mouseClick(Form->ButtonGiveUp, Qt::LeftButton);
    Form->TimerSakuseiTimer();
    QCoreApplication::processEvents();
    EXPECT_FALSE(vertical->isVisible());
    EXPECT_FALSE(horizontal->isVisible());
}

// --- dragging cards ---------------------------------------------------------------------

TEST_F(FormClockTest, EveryMouseButtonDragsACard)
{
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(button);
        Start();
        TMouse mouse(*Form);
        // Grabbed at its middle, the card's corner follows the pointer.
        mouse.Press(Card(39), QPoint(36, 48), button);
        EXPECT_TRUE(Seam().Table().Dragging());
        mouse.MoveTo({700, 200});
        EXPECT_EQ(Card(39)->pos(), QPoint(700, 200));
        mouse.MoveTo({705, 210});
        EXPECT_EQ(Card(39)->pos(), QPoint(705, 210));
        mouse.Release();
        EXPECT_FALSE(Seam().Table().Dragging());
    }
}

TEST_F(FormClockTest, DragsStayInsideTheVisiblePartOfTheTable)
{
    struct TStep {
        QPoint To;       // where the pointer asks the card's corner to go
        QPoint Expected; // where it stands then
    };
    auto drag = [&](int slot, const std::vector<TStep>& steps) {
        TMouse mouse(*Form);
        mouse.Press(Card(slot), QPoint(36, 48), Qt::LeftButton);
        for (const TStep& step : steps) {
            mouse.MoveTo(step.To);
            EXPECT_EQ(Card(slot)->pos(), step.Expected) << "to " << step.To.x() << ", " << step.To.y();
        }
        mouse.Release();
    };

    Start();
    // The whole designed table shows: 960 x 644 less a card. A move past an
    // edge leaves that axis where it was.
    drag(33, {{{888, 100}, {888, 100}},
              {{889, 110}, {888, 110}},
              {{300, 548}, {300, 548}},
              {{310, 549}, {310, 548}},
              {{0, 5}, {0, 5}},
              {{-1, 4}, {0, 4}}});

    // With scroll bars up, only the part inside them counts, so a drag alone
    // never scrolls the table.
    for (int from : {1, 2, 3, 4, 6, 7, 8})
        MoveTop(from, 5);
    QCoreApplication::processEvents();
    const int top = Seam().Table().PileCards(6, Seam().Table().PileCount(6));
    const QSize seen = Form->TableArea->viewport()->size();
    ASSERT_LT(seen.height(), 644);
    const int lowest = seen.height() - 96;
    const int rightmost = seen.width() - 72;
    drag(top, {{{rightmost, lowest}, {rightmost, lowest}}, {{rightmost + 1, lowest + 1}, {rightmost, lowest}}});
}

TEST_F(FormClockTest, DoubleClickSendsACardToItsDialPile)
{
    Start();
    // Pile 8's top is the Ace of spades; the King of spades starts at four o'clock.
    ASSERT_EQ(Card(39)->Suit, 3);
    ASSERT_EQ(Card(39)->Rank, 1);
    QTest::mouseDClick(Form->windowHandle(), Qt::LeftButton, {}, Card(39)->mapTo(Form.get(), QPoint(20, 20)));
    EXPECT_EQ(Card(39)->pos(), Anchor[12]);
    EXPECT_EQ(Seam().Table().CardPlace(39).Pile, 12);
}

// --- the program --------------------------------------------------------------------------

TEST(ApplicationTitle, CutsTheProgramNameAtItsFirstDotAndLowersAllButTheFirstCharacter)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/local/bin/TovrelP", "Tovrelp"}, {"TovrelP", "Tovrelp"},      {"/games/A.b.exe", "A"}, {"a.b.exe", "a"},
        {"/x.y/SOLITAIRE.EXE", "Solitaire"},   {"/opt/tovrel/.hidden", ""},
    };
    for (const auto& [file, title] : cases)
        EXPECT_EQ(Text(ApplicationTitle(QString::fromUtf8(file))), title) << file;
}

// Throws from its event handler whatever it is given.
class TFaultyObject : public QObject
{
public:
    std::function<void()> Raise;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::User)
            Raise();
        return QObject::event(event);
    }
};

TEST(ErrorHandler, AnExceptionEscapingAnyEventHandlerIsShownAndTheProgramGoesOn)
{
    struct TErrorCase {
        std::function<void()> Raise;
        const char* Shown;
    };
    const TErrorCase cases[] = {
        {[] { throw ERangeError(); }, "範囲チェックエラー."},
        {[] { CheckRange<int>(18, 0, 17); }, "範囲チェックエラー."},
    };
    for (const TErrorCase& c : cases) {
        SCOPED_TRACE(c.Shown);
        int reached = 0;
        // Once from a timer's slot, once from an object's own event handler.
        QTimer::singleShot(0, [&] {
            c.Raise();
            ++reached; // never reached: the rest of the handler is abandoned
        });
        TFaultyObject faulty;
        faulty.Raise = [&] {
            c.Raise();
            ++reached;
        };
        QCoreApplication::postEvent(&faulty, new QEvent(QEvent::User));
        TBoxWatch answer;
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer.Answered() == 2; }, 5000));

        for (const TBoxWatch::TSeen& seen : answer.Seen) {
            EXPECT_EQ(seen.Text, c.Shown);
            EXPECT_EQ(seen.Icon, QMessageBox::Critical);
            EXPECT_EQ(seen.Buttons, QMessageBox::Ok);
            EXPECT_EQ(seen.ButtonCount, 1);
            EXPECT_EQ(seen.Title, "window_form_test");
        }
        EXPECT_EQ(reached, 0);
        // The program goes on: the next event is handled as usual.
        bool handled = false;
        QTimer::singleShot(0, [&handled] { handled = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return handled; }, 5000));
    }
}

TEST_F(FormClockTest, RangeErrorInTheGameIsShownAndPlayGoesOn)
{
    Start();
    // Pile 5 at its capacity of 17 cards, a 2 of clubs on top; the Ace of
    // spades on pile 8 fits on it, but there is no room for an eighteenth card.
    for (int s = 40; s <= 51; ++s)
        if (s != 47)
            Seam().Table().PutCard(5, s);
    Seam().Table().PutCard(5, 47);
    ASSERT_EQ(Seam().Table().PileCount(5), 17);
    ASSERT_EQ(Card(39)->Rank, 1);

    TBoxWatch answer;
    TMouse mouse(*Form);
    mouse.Drag(Card(39), {36, 48}, {630, 400});

    ASSERT_EQ(answer.Answered(), 1);
    EXPECT_EQ(answer.Seen[0].Text, "範囲チェックエラー.");
    EXPECT_EQ(answer.Seen[0].Icon, QMessageBox::Critical);
    EXPECT_EQ(answer.Seen[0].Buttons, QMessageBox::Ok);
    EXPECT_FALSE(Seam().Table().Dragging());
    EXPECT_EQ(Seam().Table().PileCount(5), 17);
    // The window still answers the player.
    mouse.Carry(Card(38), {36, 48}, {700, 200});
    EXPECT_EQ(Card(38)->pos(), QPoint(700, 200));
    mouse.Release();
    QTest::mouseClick(Form->ButtonRule, Qt::LeftButton);
    EXPECT_FALSE(Form->MemoRule->isHidden());
}

TEST(Program, WithoutADisplayEndsWithOneSentence)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":9876"));
    QProcess game;
    game.setProcessEnvironment(environment);
    game.start(QStringLiteral(TOVRELP_FILE), {});
    ASSERT_TRUE(game.waitForFinished(60000));
    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(game.exitCode(), 1);
    EXPECT_EQ(game.readAllStandardOutput().toStdString(), "");
    EXPECT_EQ(game.readAllStandardError().toStdString(),
              "TovrelP needs a graphical desktop: no display could be opened (DISPLAY is ':9876').\n");
}

} // namespace
