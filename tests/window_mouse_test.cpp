// Playing with the mouse on the real window. Every press, move, release and
// double-click is sent to the window's QWindow at window coordinates, so Qt
// picks the card under the pointer and keeps the pressed card as the receiver
// of the moves and the release, exactly as for a player's mouse. Runs on the
// offscreen platform with the game's own application object
// (WindowTestMain.cpp).
#include "TableZoom.h"
#include "TovrelApp.h"
#include "TovrelU.h"
#include "designed_table.h"
#include "window_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <array>
#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace
{

using namespace std::chrono_literals;
using namespace window_test;

// Which card received which mouse event, in order.
class TMouseLog : public QObject
{
public:
    explicit TMouseLog(const TTrump& deck)
    {
        for (TCard* card : deck.Cards)
            card->installEventFilter(this);
    }
    std::vector<std::pair<int, QEvent::Type>> Seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            Seen.emplace_back(static_cast<TCard*>(watched)->Tag(), event->type());
            break;
        default:
            break;
        }
        return false;
    }
};

// Everything a press could change: the cards' places on screen and in the
// stacking order, and the table's records.
struct TTableShot {
    std::vector<QRect> Geometry;
    std::vector<bool> Shown;
    std::vector<const QObject*> Stacking;
    std::vector<int> Counts;
    std::vector<TPlace> Places;
    friend bool operator==(const TTableShot&, const TTableShot&) = default;
};

class MouseTest : public ::testing::Test
{
protected:
    void SetUp() override { Open(); }

    // A fresh window on screen whose timer the test drives by hand and whose
    // slides run unpaced.
    void Open()
    {
        Boxes.reset();
        Watch.reset();
        Form = OpenForm(Time);
        Watch = std::make_unique<TSlideWatch>(*Form);
        Mouse = std::make_unique<TMouse>(*Form);
        Boxes = std::make_unique<TBoxWatch>(Form->PanelTime);
    }
    // The start button deals the sorted deck; the rules text loses the focus
    // and gets out of the way.
    void Deal()
    {
        Mouse->Click(Form->ButtonStart);
        ASSERT_TRUE(Seam().Table().Playing());
        ASSERT_TRUE(Form->MemoRule->isHidden());
        Watch->Slides.clear();
    }

    TFormSeam Seam() const { return {*Form}; }
    TTable& Table() const { return Seam().Table(); }
    TCard* Card(int s) const { return Seam().Deck()->Cards.at(s); }
    int Slot(const std::string& name) const { return SlotOf(*Form, name); }
    TCard* Card(const std::string& name) const { return Card(Slot(name)); }
    QColor PanelTimeColour() const { return Form->PanelTime->palette().color(QPalette::Window); }

    // Lays the top card of pile from on pile to, as records only: no rule is asked.
    void MoveTop(int from, int to)
    {
        const int s = Table().PileCards(from, Table().PileCount(from));
        Table().TakeCard(from);
        Table().PutCard(to, s);
    }

    void ExpectLiesOn(int s, int p, int k)
    {
        EXPECT_EQ(Table().CardPlace(s), Place(p, k));
        EXPECT_EQ(Table().PileCards(p, k), s);
        EXPECT_EQ(Card(s)->geometry(), QRect(Spot(p, k), QSize(72, 96)));
        EXPECT_TRUE(Card(s)->isVisible());
    }
    // The card is the one seen at its middle: nothing lies over it.
    void ExpectInFront(int s) { EXPECT_EQ(Form->ImageTable->childAt(Card(s)->geometry().center()), Card(s)); }

    TTableShot Shot() const
    {
        TTableShot shot;
        for (const TCard* card : Seam().Deck()->Cards) {
            shot.Geometry.push_back(card->geometry());
            shot.Shown.push_back(card->isVisible());
        }
        for (const QObject* child : Form->ImageTable->children())
            shot.Stacking.push_back(child);
        for (int p = 1; p <= 20; ++p)
            shot.Counts.push_back(Table().PileCount(p));
        for (int s = 0; s < 52; ++s)
            shot.Places.push_back(Table().CardPlace(s));
        return shot;
    }

    TManualClock Time;
    std::unique_ptr<TFormClock> Form;
    std::unique_ptr<TSlideWatch> Watch; // every slide the window makes
    std::unique_ptr<TMouse> Mouse;
    std::unique_ptr<TBoxWatch> Boxes;
};

// The tests start from the first deal of the sorted deck, which
// designed_table.h writes out pile by pile.

// --- dropping a dragged card -------------------------------------------------------

TEST_F(MouseTest, LegalDragPutsTheCardOnTheTargetPile)
{
    struct TCase {
        const char* Story;
        const char* Card;
        QPoint Grab;
        QPoint Corner; // where the card's corner is let go
        int From;
        int To;
        int Pos; // its position there
    };
    const TCase cases[] = {
        {"9H onto TH of pile 4, carried over TH", "9H", {20, 30}, {880, 140}, 3, 4, 6},
        {"AS onto KS at four o'clock, let go over the middle of the dial", "AS", {50, 15}, {300, 300}, 8, 12, 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Story);
        Deal();
        const int s = Slot(c.Card);
        const int onTarget = Table().PileCount(c.To);

        Mouse->Carry(Card(s), c.Grab, c.Corner);
        EXPECT_TRUE(Table().Dragging());
        EXPECT_EQ(Table().GrabX(), c.Grab.x());
        EXPECT_EQ(Table().GrabY(), c.Grab.y());
        EXPECT_EQ(Table().PileCount(c.From), 4) << "the card is in the hand";
        EXPECT_EQ(Card(s)->pos(), c.Corner);
        ExpectInFront(s);
        Mouse->Release();

        EXPECT_FALSE(Table().Dragging());
        EXPECT_EQ(Table().PileCount(c.From), 4);
        EXPECT_EQ(Table().PileCount(c.To), onTarget + 1);
        ExpectLiesOn(s, c.To, c.Pos);
        ExpectInFront(s);
        EXPECT_TRUE(Boxes->Seen.empty());
    }
}

TEST_F(MouseTest, IllegalDropJumpsBackToTheExactPlace)
{
    struct TCase {
        const char* Story;
        const char* Card;
        QPoint Grab;
        QPoint Corner;
        int Pile;
    };
    const TCase cases[] = {
        {"7H onto 3S of pile 2", "7H", {30, 40}, {720, 100}, 1},
        {"3S over the dial while 2S is still in the tableau", "3S", {60, 90}, {100, 100}, 2},
        {"JS onto AS of pile 8", "JS", {5, 70}, {880, 400}, 6},
        {"JH onto 7H of pile 1", "JH", {36, 48}, {640, 100}, 5},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Story);
        Deal();
        const int s = Slot(c.Card);
        const QRect before = Card(s)->geometry();
        const TTableShot shot = Shot();

        Mouse->Carry(Card(s), c.Grab, c.Corner);
        ASSERT_EQ(Card(s)->pos(), c.Corner);
        Mouse->Release();

        EXPECT_FALSE(Table().Dragging());
        EXPECT_EQ(Card(s)->geometry(), before);
        ExpectLiesOn(s, c.Pile, 5);
        ExpectInFront(s);
        TTableShot after = Shot();
        EXPECT_EQ(after.Geometry, shot.Geometry);
        EXPECT_EQ(after.Counts, shot.Counts);
        EXPECT_EQ(after.Places, shot.Places);
    }
}

// --- cards that do not move ------------------------------------------------------------

TEST_F(MouseTest, PressOnADialOrCoveredCardMovesNothing)
{
    struct TCase {
        const char* Story;
        const char* Card;
        QPoint At; // within the card, on its visible part
    };
    const TCase cases[] = {
        {"TC at one o'clock", "TC", {36, 48}},         {"9S at twelve o'clock", "9S", {10, 80}},
        {"9C, second card of pile 1", "9C", {30, 10}}, {"QD, fourth card of pile 1", "QD", {60, 15}},
        {"2S at the bottom of pile 2", "2S", {40, 5}},
    };
    Deal();
    const TTableShot dealt = Shot();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Story);
        const TCard* card = Card(c.Card);
        // A press, a drag across the table, a release; then a double-click.
        Mouse->Press(card, c.At);
        EXPECT_FALSE(Table().Dragging());
        Mouse->MoveTo({300, 300});
        Mouse->MoveTo({700, 500});
        Mouse->Release();
        Mouse->DoubleClick(card, c.At);

        EXPECT_FALSE(Table().Dragging());
        EXPECT_TRUE(Shot() == dealt) << "nothing moved, rose or changed in the records";
        EXPECT_TRUE(Table().Playing());
    }
    EXPECT_TRUE(Boxes->Seen.empty());
}

TEST_F(MouseTest, ReleaseOnADialOrCoveredCardTestsForTheWin)
{
    // The tops of the tableau laid on the hours of their own ranks, as records
    // only, until every hour shows its rank; the King of hearts goes on pile 1 to
    // free the 5 of hearts below it. Nothing has looked for a win yet.
    const std::pair<int, int> toCompleteTheDial[] = {{1, 15}, {2, 11}, {3, 17}, {4, 18}, {5, 19}, {8, 9}, {8, 14},
                                                     {8, 20}, {4, 10}, {4, 12}, {8, 16}, {7, 1},  {7, 13}};
    struct TCase {
        const char* Story;
        const char* Card;
        QPoint At;
    };
    const TCase cases[] = {
        {"the Queen of spades on top at twelve o'clock", "QS", {36, 48}},
        {"the 9 of clubs under three cards of pile 1", "9C", {30, 10}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Story);
        Open();
        Deal();
        for (const auto& [from, to] : toCompleteTheDial)
            MoveTop(from, to);
        for (int p = 9; p <= 20; ++p)
            ASSERT_EQ(Seam().Deck()->Rank(Table().PileCards(p, Table().PileCount(p))), p - 8);
        ASSERT_TRUE(Table().Playing());
        const TTableShot laid = Shot();

        Mouse->Press(Card(c.Card), c.At);
        Mouse->MoveTo({200, 200});
        ASSERT_TRUE(Boxes->Seen.empty()) << "the press and the move look for no win";
        Mouse->Release();

        ASSERT_EQ(Boxes->Seen.size(), 1u);
        EXPECT_EQ(Boxes->Seen[0].Text, "\n\n\n\u3000\u3000\u3000おめでとう\u3000\u3000\u3000\n\n\n");
        EXPECT_EQ(Boxes->Seen[0].PanelColour, clFuchsia);
        EXPECT_FALSE(Table().Playing());
        EXPECT_TRUE(Shot() == laid) << "no card moved";
    }
}

// --- where a card is dropped -------------------------------------------------------------

TEST_F(MouseTest, DropPileFollowsTheCardsCornerAtTheEdgesOfTheRegions)
{
    struct TCase {
        const char* Story;
        std::vector<std::pair<int, int>> Before; // tops laid elsewhere first, as records
        const char* Card;
        QPoint Grab;
        QPoint Corner;
        int Pile;
        int Pos;
    };
    const TCase cases[] = {
        {"left edge 611 is over the dial: AS goes to its hour", {}, "AS", {10, 20}, {611, 300}, 12, 2},
        {"the far bottom-left corner is over the dial too", {}, "AS", {60, 80}, {0, 548}, 12, 2},
        {"left edge 612, top 0 is pile 1, which refuses AS", {}, "AS", {50, 70}, {612, 0}, 8, 5},
        {"left edge 612, top 0 is pile 1, which takes 6H", {{8, 12}}, "6H", {50, 70}, {612, 0}, 1, 6},
        {"the far corner 888, 548 is pile 8, which takes 5H", {{8, 12}, {7, 11}}, "5H", {36, 48}, {888, 548}, 8, 5},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Story);
        Deal();
        for (const auto& [from, to] : c.Before)
            MoveTop(from, to);
        const int s = Slot(c.Card);

        Mouse->Carry(Card(s), c.Grab, c.Corner);
        ASSERT_EQ(Card(s)->pos(), c.Corner);
        Mouse->Release();

        EXPECT_FALSE(Table().Dragging());
        ExpectLiesOn(s, c.Pile, c.Pos);
    }
}

TEST_F(MouseTest, TopRowCardsBelowTheRowBoundaryDropInPlaceOntoThePileBeneath)
{
    Deal();
    // Pile 1 grows to its capacity of 17 cards: all of piles 2 and 6, then 9H
    // and TH, as records. Its 16th and 17th cards lie at tops 340 and 360, past
    // the row boundary at 330; its 15th, 6S, at 320.
    for (int from : {2, 2, 2, 2, 2, 6, 6, 6, 6, 6, 3, 4})
        MoveTop(from, 1);
    ASSERT_EQ(Table().PileCount(1), 17);
    ASSERT_EQ(Card("TH")->pos(), QPoint(626, 360));
    ASSERT_EQ(Card("9H")->pos(), QPoint(626, 340));
    ASSERT_EQ(Card("6S")->pos(), QPoint(626, 320));

    // Pressed and released without a move: the 17th lands on JH of pile 5 ...
    Mouse->ClickInPlace(Card("TH"), {36, 10});
    ExpectLiesOn(Slot("TH"), 5, 6);
    // ... the 16th, on top now, follows it there ...
    Mouse->ClickInPlace(Card("9H"), {36, 10});
    ExpectLiesOn(Slot("9H"), 5, 7);
    // ... and the 15th stays on its own pile.
    Mouse->ClickInPlace(Card("6S"), {36, 10});
    ExpectLiesOn(Slot("6S"), 1, 15);
    EXPECT_EQ(Table().PileCount(1), 15);
    EXPECT_FALSE(Table().Dragging());
}

TEST_F(MouseTest, DragBeyondTheTableKeepsThatAxisWhileTheOtherFollows)
{
    struct TStep {
        QPoint Wanted; // where the pointer asks the corner to go
        QPoint Stands; // where it is then
    };
    const TStep steps[] = {
        {{888, 100}, {888, 100}}, // the right limit is still inside
        {{893, 140}, {888, 140}}, // beyond it: the left stays, the top follows
        {{950, 200}, {888, 200}}, //   not pushed to the edge either
        {{700, 549}, {700, 200}}, // below the bottom: the top stays, the left follows
        {{890, 600}, {700, 200}}, // beyond both: the card stays
        {{760, 250}, {760, 250}},
    };
    Deal();
    const int s = Slot("7H");
    const QPoint grab(20, 30);
    Mouse->Press(Card(s), grab);
    for (const TStep& step : steps) {
        Mouse->MoveTo(TMouse::PointerFor(step.Wanted, grab));
        EXPECT_EQ(Card(s)->pos(), step.Stands) << "asked for " << step.Wanted.x() << ", " << step.Wanted.y();
    }
    Mouse->Release();
    // Let go over pile 2, whose 3S does not take it: back to pile 1.
    ExpectLiesOn(s, 1, 5);
}

// --- double-click ----------------------------------------------------------------------

TEST_F(MouseTest, DoubleClickSendsAFittingCardToTheDialAndReturnsAnUnfittingOne)
{
    struct TCase {
        const char* Story;
        const char* Card;
        Qt::MouseButton Button;
        int Pile;
        int Pos;
    };
    const TCase cases[] = {
        {"AS fits KS at four o'clock", "AS", Qt::LeftButton, 12, 2},
        {"KH fits QH at three o'clock, double-clicked with the middle button", "KH", Qt::MiddleButton, 11, 2},
        {"7H has no hour to go to while 6H is in the tableau", "7H", Qt::LeftButton, 1, 5},
        {"JS has none either, double-clicked with the right button", "JS", Qt::RightButton, 6, 5},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Story);
        Deal();
        const int s = Slot(c.Card);
        TMouseLog log(*Seam().Deck());

        Mouse->DoubleClick(Card(s), {30, 40}, c.Button);

        EXPECT_FALSE(Table().Dragging());
        ExpectLiesOn(s, c.Pile, c.Pos);
        ExpectInFront(s);
        // The second press reaches the card as a double-click.
        const std::vector<std::pair<int, QEvent::Type>> expected{{s, QEvent::MouseButtonPress},
                                                                 {s, QEvent::MouseButtonRelease},
                                                                 {s, QEvent::MouseButtonDblClick},
                                                                 {s, QEvent::MouseButtonRelease}};
        EXPECT_EQ(log.Seen, expected);
    }
}

// --- an enlarged window ------------------------------------------------------------------

TEST_F(MouseTest, OnAnEnlargedWindowADragKeepsToTheDesignedTableAndEveryDropLandsOnAPile)
{
    Form->resize(1400, 900);
    QCoreApplication::processEvents();
    Deal();
    const TTableZoom zoom = Form->ImageTable->Zoom();
    ASSERT_GT(zoom.Zoom(), 1.3) << "the table zooms to fill the window";
    // A point of the table, in the window's logical pixels.
    const auto onWindow = [&](QPoint table) {
        const QPointF logical = (QPointF(zoom.Device(table)) + QPointF(0.5, 0.5)) / zoom.Ratio();
        return Form->ImageTable->mapTo(Form.get(), logical.toPoint());
    };
    QWindow* window = Form->windowHandle();
    // TH carried towards the margins round the designed table: right of it,
    // below it, to the far corner. It stops at the designed table's edge
    // (888 across, 548 down), and let go there it lands on a pile.
    const QPoint corners[] = {{1000, 100}, {640, 700}, {1320, 750}};
    const int s = Slot("TH");
    for (const QPoint& corner : corners) {
        SCOPED_TRACE(testing::PrintToString(corner));
        const TPoint at = Table().CardPos(s);
        QTest::mousePress(window, Qt::LeftButton, {}, onWindow(QPoint(at.x, at.y) + QPoint(36, 48)));
        QTest::mouseMove(window, onWindow(corner + QPoint(36, 48)));
        ASSERT_TRUE(Table().Dragging());
        EXPECT_LE(Table().CardPos(s).x, 888);
        EXPECT_LE(Table().CardPos(s).y, 548);
        QTest::mouseRelease(window, Qt::LeftButton, {}, onWindow(corner + QPoint(36, 48)));
        EXPECT_FALSE(Table().Dragging());
        EXPECT_TRUE(Table().CardPlace(s).Pile >= 1 && Table().CardPlace(s).Pile <= 8);
        EXPECT_TRUE(Boxes->Seen.empty());
        // Back where it came from, for the next try.
        if (Table().CardPlace(s) != Place(4, 5))
            TFormSeam{*Form}.UndoAction()->trigger();
    }
    // The next drag works: TH onto JH of pile 5.
    const TPoint at = Table().CardPos(s);
    QTest::mousePress(window, Qt::LeftButton, {}, onWindow(QPoint(at.x, at.y) + QPoint(36, 48)));
    QTest::mouseMove(window, onWindow(QPoint(640, 420) + QPoint(36, 48)));
    QTest::mouseRelease(window, Qt::LeftButton, {}, onWindow(QPoint(640, 420) + QPoint(36, 48)));
    EXPECT_EQ(Table().CardPlace(s), Place(5, 6));
    EXPECT_EQ(Card(s)->FaceRect(), zoom.DeviceCard(Spot(5, 6)));
    EXPECT_EQ(Table().PileCount(4), 4);
}

// --- the buttons and the grab ------------------------------------------------------------

TEST_F(MouseTest, EveryButtonDragsAndOnlyThePressedCardHearsTheDrag)
{
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(button);
        Deal();
        const int s = Slot("TH");
        TMouseLog log(*Seam().Deck());

        // Grabbed near its corner, the card rides away from the pointer, which
        // passes over 7H, then is let go over JH, the card it is dropped on.
        const QPoint grab(10, 10);
        Mouse->Carry(Card(s), grab, {700, 200}, button);
        ASSERT_TRUE(Table().Dragging());
        ASSERT_EQ(Form->ImageTable->childAt(TMouse::PointerFor({700, 200}, grab)), Card("7H"));
        EXPECT_EQ(Card(s)->pos(), QPoint(700, 200));
        Mouse->MoveTo(TMouse::PointerFor({660, 460}, grab));
        ASSERT_EQ(Form->ImageTable->childAt(TMouse::PointerFor({660, 460}, grab)), Card("JH"));
        EXPECT_EQ(Card(s)->pos(), QPoint(660, 460));
        Mouse->Release(button);

        EXPECT_FALSE(Table().Dragging());
        ExpectLiesOn(s, 5, 6);
        ExpectLiesOn(Slot("JH"), 5, 5);
        ExpectLiesOn(Slot("7H"), 1, 5);
        EXPECT_EQ(Table().PileCount(4), 4);
        ASSERT_FALSE(log.Seen.empty());
        for (const auto& [slot, type] : log.Seen)
            EXPECT_EQ(slot, s) << "event " << type << " reached another card";
        EXPECT_EQ(log.Seen.front().second, QEvent::MouseButtonPress);
        EXPECT_EQ(log.Seen.back().second, QEvent::MouseButtonRelease);
    }
}

TEST_F(MouseTest, SecondButtonPressedDuringADragTakesNoSecondCard)
{
    // Whichever button is let go first drops the card; the other's release finds
    // no drag and changes nothing.
    for (bool firstButtonFirst : {true, false}) {
        SCOPED_TRACE(firstButtonFirst ? "left let go first" : "right let go first");
        Deal();
        const int s = Slot("TH");
        const int js = Slot("JS");
        TMouseLog log(*Seam().Deck());

        const QPoint grab(10, 10);
        // Carried until the pointer is over JS, the top of pile 6, where the
        // right button goes down.
        Mouse->Carry(Card(s), grab, {760, 480});
        ASSERT_EQ(Form->ImageTable->childAt(TMouse::PointerFor({760, 480}, grab)), Card(js));
        Mouse->Press(Card(js), Card(js)->mapFrom(Form->ImageTable, TMouse::PointerFor({760, 480}, grab)),
                     Qt::RightButton);

        EXPECT_TRUE(Table().Dragging());
        EXPECT_EQ(Table().GrabX(), 10);
        EXPECT_EQ(Table().GrabY(), 10);
        EXPECT_EQ(Table().PileCount(6), 5) << "JS stays on its pile";
        ExpectLiesOn(js, 6, 5);
        // TH still rides with the pointer as grabbed.
        Mouse->MoveTo(TMouse::PointerFor({640, 440}, grab));
        EXPECT_EQ(Card(s)->pos(), QPoint(640, 440));

        Mouse->Release(firstButtonFirst ? Qt::LeftButton : Qt::RightButton);
        EXPECT_FALSE(Table().Dragging());
        ExpectLiesOn(s, 5, 6);
        const TTableShot dropped = Shot();
        Mouse->Release(firstButtonFirst ? Qt::RightButton : Qt::LeftButton);
        EXPECT_TRUE(Shot() == dropped);
        ExpectLiesOn(js, 6, 5);
        for (const auto& [slot, type] : log.Seen)
            EXPECT_EQ(slot, s) << "event " << type << " reached another card";
    }
}

TEST_F(MouseTest, StartFromTheKeyboardDuringADragPutsTheCardBackAndDealsAfresh)
{
    // A game under way: the Ace of spades went to four o'clock. Then 10H is
    // held over JH of pile 5, where it would fit, and the player, who tabbed to
    // 「ゲーム開始」, presses Space before letting go.
    Deal();
    Mouse->DoubleClick(Card("AS"), {36, 48});
    ASSERT_EQ(Table().CardPlace(Slot("AS")).Pile, 12);
    const int s = Slot("TH");
    Mouse->Carry(Card(s), {36, 48}, {640, 420});
    ASSERT_TRUE(Table().Dragging());
    ASSERT_EQ(Card(s)->pos(), QPoint(640, 420));

    Form->ButtonStart->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Form->ButtonStart, Qt::Key_Space);
    EXPECT_FALSE(Table().Dragging()) << "the deal ended the drag";
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << "the card let go of the mouse";

    // The rest of the gesture moves and drops nothing.
    Mouse->MoveTo(TMouse::PointerFor({300, 300}, {36, 48}));
    Mouse->Release();
    EXPECT_FALSE(Table().Dragging());

    // The fresh deal: every card once, on its pile of the first deal.
    int cards = 0;
    for (int p = 1; p <= 20; ++p) {
        ASSERT_EQ(Table().PileCount(p), static_cast<int>(designed::FirstDeal[p].size())) << "pile " << p;
        for (int k = 1; k <= Table().PileCount(p); ++k) {
            SCOPED_TRACE(testing::Message() << "pile " << p << " position " << k);
            const int dealt = designed::FirstDeal[p][k - 1].Slot;
            ExpectLiesOn(dealt, p, k);
            EXPECT_EQ(card_names::NameOf({Card(dealt)->Suit, Card(dealt)->Rank}), designed::FirstDeal[p][k - 1].Name);
            ++cards;
        }
    }
    EXPECT_EQ(cards, 52);
    EXPECT_TRUE(Table().Playing());
    EXPECT_TRUE(Boxes->Seen.empty());
}

// --- auto-play -------------------------------------------------------------------------

TEST_F(MouseTest, WithAutoPlayOnASuccessfulDropSweepsBeforeTheDragEnds)
{
    Deal();
    Mouse->Click(Form->ButtonJidou);
    ASSERT_TRUE(Table().AutoMode());
    // The sweep at the switch left piles 2 to 5 topped by 3S, 6D, 4S and KC.
    ASSERT_EQ(Table().PileCards(4, Table().PileCount(4)), Slot("4S"));
    Watch->Slides.clear();

    // 3S onto 4S frees KD, which fits the Queen at two o'clock, and so on until
    // piles 2 to 5 are empty, 3S itself going to four o'clock on the way.
    Mouse->Drag(Card("3S"), {36, 48}, {878, 40});

    std::vector<std::string> slid;
    for (const TSlideWatch::TSlide& slide : Watch->Slides) {
        const TCard* card = Card(slide.Slot);
        slid.push_back(card_names::NameOf({card->Suit, card->Rank}));
        EXPECT_TRUE(slide.WhileDragging) << slid.back() << " slid after the drag had ended";
    }
    const std::vector<std::string> expected{"KD", "5D", "6D", "TS", "JC", "JS", "QS", "2S",
                                            "3C", "3S", "4S", "QC", "KC", "4C", "5C"};
    EXPECT_EQ(slid, expected);
    EXPECT_FALSE(Table().Dragging());
    for (int p = 2; p <= 5; ++p)
        EXPECT_EQ(Table().PileCount(p), 0) << "pile " << p;
    ExpectLiesOn(Slot("3S"), 12, 4);
    ExpectLiesOn(Slot("5C"), 13, 4);
    for (const TCard* card : Seam().Deck()->Cards)
        EXPECT_FALSE(card->Transparent());
    EXPECT_TRUE(Boxes->Seen.empty());
}

// --- a whole game ----------------------------------------------------------------------

TEST_F(MouseTest, WholeGameFromTheSortedDealWonWithTheMouseAlone)
{
    Mouse->Click(Form->ButtonStart);
    ASSERT_TRUE(Table().Playing());
    ASSERT_EQ(PanelTimeColour(), clSilver);

    // Moves onto the tableau are drags to the pile's place, moves to the dial
    // double-clicks.
    for (std::size_t i = 0; i < designed::SortedDealWin.size(); ++i) {
        const auto& [name, to] = designed::SortedDealWin[i];
        SCOPED_TRACE(testing::Message() << "move " << i + 1 << ": " << name << " to pile " << to);
        const int s = Slot(name);
        ASSERT_TRUE(Table().IsTopCard(s));
        const int pos = Table().PileCount(to) + 1;
        if (to <= 8)
            Mouse->Drag(Card(s), {40, 12}, Anchor[to]);
        else
            Mouse->DoubleClick(Card(s), {36, 48});
        ASSERT_EQ(Table().CardPlace(s), Place(to, pos));
        ASSERT_EQ(Card(s)->pos(), Spot(to, pos));
        ASSERT_FALSE(Table().Dragging());
        if (i + 1 < designed::SortedDealWin.size()) {
            ASSERT_TRUE(Boxes->Seen.empty()) << "won before the last move";
        }
    }

    for (int p = 1; p <= 8; ++p)
        EXPECT_EQ(Table().PileCount(p), 0);
    ASSERT_EQ(Boxes->Seen.size(), 1u);
    const TBoxWatch::TSeen& box = Boxes->Seen[0];
    EXPECT_EQ(box.Text, "\n\n\n\u3000\u3000\u3000おめでとう\u3000\u3000\u3000\n\n\n");
    EXPECT_EQ(box.Icon, QMessageBox::NoIcon);
    EXPECT_EQ(box.Buttons, QMessageBox::Ok);
    EXPECT_EQ(box.Title, "window_mouse_test");
    EXPECT_EQ(box.PanelColour, clFuchsia) << "the panel turns before the message shows";
    EXPECT_EQ(PanelTimeColour(), clFuchsia);
    EXPECT_FALSE(Table().Playing());
}

} // namespace
