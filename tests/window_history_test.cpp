// Taking moves back and asking for hints in the window: the keys, the menu of
// the table's background, and what the cards show afterwards.
#include "HintFrame.h"
#include "TovrelApp.h"
#include "TovrelU.h"
#include "designed_table.h"
#include "window_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

using namespace rules;

namespace
{

using namespace window_test;

// What the player can see and what the table records: every card's place,
// position on screen and stacking, and every pile.
struct TTableShot {
    std::vector<TPlace> Places;
    std::vector<int> Counts;
    std::vector<std::vector<int>> Piles; // the slots in use on each pile
    std::vector<QPoint> Shown;           // each card's corner
    std::vector<int> Stacking;           // slots, back to front
    friend bool operator==(const TTableShot&, const TTableShot&) = default;
};

void PrintTo(const TTableShot& shot, std::ostream* out)
{
    *out << "stacking";
    for (int s : shot.Stacking)
        *out << ' ' << s;
    *out << "; shown";
    for (const QPoint& p : shot.Shown)
        *out << ' ' << p.x() << ',' << p.y();
    *out << "; counts";
    for (int c : shot.Counts)
        *out << ' ' << c;
}

class History : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Form = OpenForm(Clock);
        QTest::mouseClick(Form->ButtonStart, Qt::LeftButton); // the sorted deck's deal
        ASSERT_TRUE(Seam().Table().Playing());
        Form->setFocus(); // as after the rules text was clicked away
    }

    TFormSeam Seam() const { return {*Form}; }
    TCard* Card(int s) const { return Seam().Deck()->Cards[s]; }
    int Slot(const char* name) const { return SlotOf(*Form, name); }
    int Top(int p) const { return Seam().Table().PileCards(p, Seam().Table().PileCount(p)); }

    TTableShot Shot() const
    {
        TTableShot shot;
        const TTable& table = Seam().Table();
        for (int s = 0; s < SlotCount; ++s) {
            shot.Places.push_back(table.CardPlace(s));
            shot.Shown.push_back(Card(s)->pos());
        }
        for (int p = 1; p <= PileTotal; ++p) {
            shot.Counts.push_back(table.PileCount(p));
            shot.Piles.emplace_back();
            for (int k = 1; k <= table.PileCount(p); ++k)
                shot.Piles.back().push_back(table.PileCards(p, k));
        }
        for (const QObject* child : Form->ImageTable->children())
            if (const auto* card = qobject_cast<const TCard*>(child))
                shot.Stacking.push_back(card->Tag());
        return shot;
    }

    // A double-click on the card, as the player sends it to the dial.
    void DoubleClick(int s) { TMouse(*Form).DoubleClick(Card(s), QPoint(30, 30)); }
    void Keys(QKeySequence keys)
    {
        QTest::keySequence(Form.get(), keys);
        QCoreApplication::processEvents();
    }
    void Undo() { Keys(QKeySequence(Qt::CTRL | Qt::Key_Z)); }
    void Redo() { Keys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)); }

    TManualClock Clock;
    std::unique_ptr<TFormClock> Form;
};

TEST_F(History, UndoAndRedoOfAMoveRestoreTheTableExactly)
{
    const int nine = Slot("9H"); // top of pile 3; the 8 of hearts starts at eleven o'clock
    // The first click of a double-click takes the card up and puts it back
    // on top of everything; the move begins with the second.
    QTest::mouseClick(Card(nine), Qt::LeftButton, {}, QPoint(30, 30));
    const TTableShot before = Shot();
    const std::uint32_t seed = Seam().Random().Seed;
    DoubleClick(nine);
    ASSERT_EQ(Seam().Table().CardPlace(nine).Pile, 19);
    const TTableShot after = Shot();

    Undo();
    EXPECT_EQ(Shot(), before);
    EXPECT_EQ(Seam().Table().CardPlace(nine), (TPlace{3, 5}));
    Redo();
    EXPECT_EQ(Shot(), after);
    Undo();
    Keys(QKeySequence(Qt::CTRL | Qt::Key_Y));
    EXPECT_EQ(Shot(), after) << "Ctrl+Y redoes too";
    EXPECT_EQ(Seam().Random().Seed, seed) << "taking back draws no random number";

    // Nothing more to take back than was done, nor to redo.
    Undo();
    Undo();
    EXPECT_EQ(Shot(), before);
    Redo();
    Redo();
    EXPECT_EQ(Shot(), after);
}

TEST_F(History, AMoveWithItsSweepIsOneStepAndUndoStartsNoSweep)
{
    const TTableShot fresh = Shot();
    QTest::mouseClick(Form->ButtonJidou, Qt::LeftButton); // the sweep is a step of its own
    ASSERT_EQ(Form->ButtonJidou->text(), QStringLiteral("手動"));
    const TTableShot swept = Shot();
    ASSERT_NE(swept, fresh);

    // The 6 of hearts (top of pile 8 after the sweep) onto the 7 of hearts?
    // Any tableau move that frees a card for the dial: find one the rules
    // allow and whose sweep moves something.
    TTableShot beforeMove, afterMove;
    bool found = false;
    for (int from = 1; from <= TableauPiles && !found; ++from)
        for (int to = 1; to <= TableauPiles && !found; ++to) {
            if (from == to || Seam().Table().PileCount(from) == 0)
                continue;
            const int s = Top(from);
            if (!Seam().Table().CanPut(to, s))
                continue;
            beforeMove = Shot();
            // A drag with the mouse onto the pile's anchor.
            const TPoint target =
                Seam().Table().PileCount(to) == 0 ? Seam().Table().PilePos(to) : Seam().Table().CardPos(Top(to));
            TMouse(*Form).Drag(Card(s), {36, 48}, {target.x, target.y});
            afterMove = Shot();
            const int onDialBefore = std::count_if(beforeMove.Places.begin(), beforeMove.Places.end(),
                                                   [](TPlace place) { return IsDial(place.Pile); });
            const int onDialAfter = std::count_if(afterMove.Places.begin(), afterMove.Places.end(),
                                                  [](TPlace place) { return IsDial(place.Pile); });
            found = onDialAfter > onDialBefore;
            if (!found && afterMove != beforeMove)
                Undo();
        }
    ASSERT_TRUE(found) << "no tableau move of this deal frees a card for the sweep";

    Undo();
    EXPECT_EQ(Shot(), beforeMove) << "the move and its sweep went back together";
    EXPECT_TRUE(Seam().Table().AutoMode()) << "the auto button is left alone";
    EXPECT_EQ(Form->ButtonJidou->text(), QStringLiteral("手動"));
    Undo();
    EXPECT_EQ(Shot(), fresh) << "then the sweep of the auto button, and no sweep ran in between";
    Redo();
    EXPECT_EQ(Shot(), swept);
    Redo();
    EXPECT_EQ(Shot(), afterMove);
}

TEST_F(History, ANewMoveClearsRedoAndAGameStartClearsBoth)
{
    DoubleClick(Slot("9H"));
    Undo();
    ASSERT_TRUE(Seam().Table().CanRedo());
    DoubleClick(Slot("AS")); // top of pile 8, onto the King of spades at four o'clock
    EXPECT_FALSE(Seam().Table().CanRedo());
    EXPECT_TRUE(Seam().Table().CanUndo());
    QTest::mouseClick(Form->ButtonStart, Qt::LeftButton);
    EXPECT_FALSE(Seam().Table().CanUndo());
    EXPECT_FALSE(Seam().Table().CanRedo());
}

TEST_F(History, ADropBackWhereTheCardLayIsNoStep)
{
    const int ace = Slot("AS");
    QTest::mouseClick(Card(ace), Qt::LeftButton, {}, QPoint(36, 48)); // picked up and put down where it was
    EXPECT_FALSE(Seam().Table().CanUndo());
}

TEST_F(History, ARedoThatCompletesTheDialWinsTheGame)
{
    TBoxWatch boxes;
    // The winning line but its last move, with the table's own mouse handling.
    TTable& table = Seam().Table();
    for (std::size_t i = 0; i + 1 < designed::SortedDealWin.size(); ++i) {
        const auto& [name, to] = designed::SortedDealWin[i];
        const int s = Slot(name);
        ASSERT_TRUE(table.IsTopCard(s)) << name;
        if (IsDial(to)) {
            Seam().Run(table.CardMouseDown(s, true, 30, 40));
        } else {
            // Grabbed at its middle, the card rides half a card right of and below
            // the pointer: the pointer at (x, y) within it puts its corner at x, y
            // further on.
            Seam().Run(table.CardMouseDown(s, false, 36, 48));
            const TPoint at = table.CardPos(s);
            const TPoint anchor = table.PilePos(to);
            table.CardMouseMove(s, anchor.x - at.x, anchor.y - at.y, {0, 0, 960, 644});
        }
        Seam().Run(table.CardMouseUp(s));
        ASSERT_EQ(table.CardPlace(s).Pile, to) << name;
    }
    // The last card sent to the dial by the second press of a double-click:
    // the dial is complete, but the win is seen only at the release. Taken
    // back before it, the release finds no win; done again, it wins.
    const int last = Slot(designed::SortedDealWin.back().first);
    Seam().Run(table.CardMouseDown(last, true, 30, 40));
    ASSERT_EQ(table.CardPlace(last).Pile, designed::SortedDealWin.back().second);
    Undo();
    Seam().Run(table.CardMouseUp(last));
    EXPECT_TRUE(table.Playing());
    EXPECT_TRUE(boxes.Seen.empty());
    Redo();
    EXPECT_FALSE(table.Playing());
    ASSERT_EQ(boxes.Seen.size(), 1u);
    EXPECT_EQ(boxes.Seen[0].Text,
              Text(QString::fromUtf8("\n\n\n\u3000\u3000\u3000おめでとう\u3000\u3000\u3000\n\n\n")));
    EXPECT_EQ(Form->PanelTime->palette().color(QPalette::Window), QColor(255, 0, 255));
    EXPECT_FALSE(table.CanUndo()) << "a win clears the history";
    EXPECT_FALSE(table.CanRedo());
}

TEST_F(History, TheTablesMenuOffersUndoRedoAndHintWhereNoCardLies)
{
    std::vector<std::pair<std::string, bool>> seen;
    bool opened = false;
    const auto readMenu = [&] {
        QTimer::singleShot(0, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                opened = true;
                seen.clear();
                for (const QAction* action : menu->actions())
                    seen.emplace_back(Text(action->text()), action->isEnabled());
                menu->close();
            }
        });
    };
    const auto rightClickAt = [&](QPoint at) {
        opened = false;
        readMenu();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, Form->ImageTable->mapToGlobal(at));
        QWidget* target = Form->ImageTable->childAt(at);
        QApplication::sendEvent(target != nullptr ? target : Form->ImageTable, &event);
        QCoreApplication::processEvents();
    };

    rightClickAt({560, 620}); // bare table below the dial's right side
    ASSERT_TRUE(opened);
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{{"一手戻す", false},
                                                               {"やり直す", false},
                                                               {"ヒント", true},
                                                               {"中断したゲームを再開", false},
                                                               {"番号を指定して配る…", true},
                                                               {"今日の配り方", true},
                                                               {"揃えられる配り方で新しいゲーム", true},
                                                               {"どこで揃わなくなったか", true},
                                                               {"お手本を見せる", true},
                                                               {"このゲームを振り返る", true},
                                                               {"この配り方は揃えられますか", true},
                                                               {"成績…", true},
                                                               {"全画面表示", true}}));

    DoubleClick(Slot("9H"));
    rightClickAt({560, 620});
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{{"一手戻す", true},
                                                               {"やり直す", false},
                                                               {"ヒント", true},
                                                               {"中断したゲームを再開", false},
                                                               {"番号を指定して配る…", true},
                                                               {"今日の配り方", true},
                                                               {"揃えられる配り方で新しいゲーム", true},
                                                               {"どこで揃わなくなったか", true},
                                                               {"お手本を見せる", true},
                                                               {"このゲームを振り返る", true},
                                                               {"この配り方は揃えられますか", true},
                                                               {"成績…", true},
                                                               {"全画面表示", true}}));
    // The menu's entries run the same as the keys.
    Seam().UndoAction()->trigger();
    EXPECT_EQ(Seam().Table().CardPlace(Slot("9H")).Pile, 3);

    // On a card, a right press is the card's: no menu.
    rightClickAt(Card(Top(1))->geometry().center());
    EXPECT_FALSE(opened);
}

TEST_F(History, AHintFramesALegalMoveForAMoment)
{
    Keys(QKeySequence(Qt::Key_H));
    ASSERT_TRUE(Seam().Hint().isVisible());
    // The frame round the card is round a top card of the tableau, and the
    // other round where the rules let it go.
    int from = 0;
    for (int p = 1; p <= TableauPiles; ++p)
        if (Seam().Table().PileCount(p) > 0 && Card(Top(p))->geometry() == Seam().Hint().Card())
            from = p;
    ASSERT_NE(from, 0);
    const int s = Top(from);
    bool fits = false;
    for (int p = 1; p <= PileTotal; ++p) {
        const QRect where = Seam().Table().PileCount(p) == 0
                                ? QRect(QPoint(Seam().Table().PilePos(p).x, Seam().Table().PilePos(p).y), QSize(72, 96))
                                : Card(Top(p))->geometry();
        if (p != from && where == Seam().Hint().Target() && Seam().Table().CanPut(p, s))
            fits = true;
    }
    EXPECT_TRUE(fits);
    // Seen on the screen: the frame's yellow over the card's edge.
    const QImage shot = Form->grab().toImage();
    const QPoint corner = Form->ImageTable->mapTo(Form.get(), Seam().Hint().Card().topLeft());
    EXPECT_EQ(QColor(shot.pixel(corner + QPoint(-2, 20))), QColor(255, 230, 0));

    QTest::qWait(THintFrame::ShownMilliseconds + 200);
    EXPECT_FALSE(Seam().Hint().isVisible()) << "the hint goes by itself";
}

TEST_F(History, AHintInALostPositionSaysSo)
{
    // The Jack of hearts on the King of clubs and the Ace of clubs on the 10
    // of hearts, each covering the card the other needs on the dial, and no
    // empty pile: lost.
    TTable& table = Seam().Table();
    for (int p = 1; p <= PileTotal; ++p)
        while (table.PileCount(p) > 0)
            table.TakeCard(p);
    const std::vector<std::vector<const char*>> piles = {
        {"KC", "JH"}, {"TH", "AC"}, {"7S", "6H"}, {"7C"}, {"KD"}, {"JC"}, {"9D"}, {"4D"}, // tableau
        {"QC"},       {"2D"},       {"3H"},       {"4S"}, {"5C"}, {"6D"}, {"7H"}, {"8S"},
        {"9C"},       {"TD"},       {"9H"},       {"QS"}}; // dial
    for (int p = 1; p <= PileTotal; ++p)
        for (const char* name : piles[p - 1])
            table.PutCard(p, Slot(name));
    TBoxWatch boxes;
    Keys(QKeySequence(Qt::Key_H));
    QTest::qWait(50);
    ASSERT_EQ(boxes.Seen.size(), 1u);
    EXPECT_EQ(boxes.Seen[0].Text, "この局面からはもう揃いません。");
    EXPECT_EQ(boxes.Seen[0].Title, Text(ApplicationTitle(QCoreApplication::applicationFilePath())));
    EXPECT_FALSE(Seam().Hint().isVisible());
}

TEST_F(History, KeysTypedIntoTheRulesTextStillEditIt)
{
    // A move to take back (the rules text covers the card; the table plays it).
    Seam().Table().CardMouseDown(Slot("9H"), true, 30, 40);
    Seam().Table().CardMouseUp(Slot("9H"));
    ASSERT_TRUE(Seam().Table().CanUndo());
    QTest::mouseClick(Form->ButtonRule, Qt::LeftButton);
    Form->MemoRule->setFocus();
    Form->MemoRule->moveCursor(QTextCursor::Start);
    const TTableShot moved = Shot();
    QTest::keyClicks(Form->MemoRule, QStringLiteral("h"));
    EXPECT_TRUE(Form->MemoRule->toPlainText().startsWith(QStringLiteral("h"))) << "an h typed into the text";
    EXPECT_FALSE(Seam().Hint().isVisible());
    QTest::keySequence(Form->MemoRule, QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_FALSE(Form->MemoRule->toPlainText().startsWith(QStringLiteral("h"))) << "Ctrl+Z undoes the typing";
    EXPECT_EQ(Shot(), moved) << "and leaves the move alone";
}

} // namespace
