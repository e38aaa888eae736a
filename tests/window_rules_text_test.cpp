// The rules text and the keyboard focus, and drags on a scrolled table. ctest
// runs this program at two scales (QT_SCALE_FACTOR 1 and 2), since how the
// rules' lines fit their box depends on the font as the screen draws it.
#include "TovrelU.h"
#include "window_test_support.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include <memory>

namespace
{

using namespace window_test;

class RulesText : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Form = OpenForm(Clock);
        ASSERT_TRUE(Form->MemoRule->hasFocus());
    }

    QWidget* Text() const { return Form->MemoRule->viewport(); }

    TManualClock Clock;
    std::unique_ptr<TFormClock> Form;
};

TEST_F(RulesText, AllTwentyNineLinesFitTheBoxWithoutAScrollBar)
{
    QTextDocument* document = Form->MemoRule->document();
    ASSERT_EQ(document->blockCount(), 29);
    QCoreApplication::processEvents();
    EXPECT_FALSE(Form->MemoRule->verticalScrollBar()->isVisible());
    EXPECT_EQ(Form->MemoRule->verticalScrollBar()->maximum(), 0);

    // The last line with words, the double-click instruction, lies whole
    // inside the box, 19 px below the line before it.
    const QTextBlock last = document->findBlockByNumber(27);
    ASSERT_TRUE(last.text().contains(QStringLiteral("ダブルクリック")));
    const QRectF lastBox = document->documentLayout()->blockBoundingRect(last);
    const QRectF before = document->documentLayout()->blockBoundingRect(document->findBlockByNumber(26));
    EXPECT_EQ(lastBox.top() - before.top(), 19);
    EXPECT_LE(lastBox.bottom(), Text()->height());

    // On the screen: ink of that line shows in the box, in the band where it lies.
    const QImage shot = Text()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int scale = qRound(Text()->devicePixelRatioF());
    const QColor background = Form->MemoRule->palette().color(QPalette::Base);
    int inked = 0;
    for (int y = qRound(lastBox.top()) * scale; y < qRound(lastBox.bottom()) * scale; ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (QColor(shot.pixel(x, y)) != background)
                ++inked;
    EXPECT_GT(inked, 100) << "the double-click line is drawn inside the box";
}

TEST_F(RulesText, AClickIsAPressAndAReleaseOnTheText)
{
    QTest::mousePress(Text(), Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_FALSE(Form->MemoRule->isHidden()) << "a press alone leaves the text";
    QTest::mouseRelease(Text(), Qt::LeftButton, {}, QPoint(102, 101));
    EXPECT_TRUE(Form->MemoRule->isHidden());

    // A press that leaves the text before the release is no click.
    QTest::mouseClick(Form->ButtonRule, Qt::LeftButton);
    ASSERT_FALSE(Form->MemoRule->isHidden());
    QTest::mousePress(Text(), Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseRelease(Text(), Qt::LeftButton, {}, QPoint(-20, 100));
    EXPECT_FALSE(Form->MemoRule->isHidden());

    // Nor is the right button's: it opens the text's menu instead.
    QTest::mouseRelease(Text(), Qt::RightButton, {}, QPoint(100, 100));
    EXPECT_FALSE(Form->MemoRule->isHidden());
}

TEST_F(RulesText, OnceClickedAwayTheFocusStaysWithTheWindowAndKeysPressNoButton)
{
    QTest::mouseClick(Text(), Qt::LeftButton, {}, QPoint(100, 100));
    ASSERT_TRUE(Form->MemoRule->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), Form.get()) << "no button holds the focus";

    int clicks = 0;
    for (QPushButton* button : Form->PanelMain->findChildren<QPushButton*>())
        QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(QApplication::focusWidget(), key);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(Form->isVisible()) << "Space did not reach 「終了」";
    EXPECT_FALSE(TFormSeam{*Form}.Table().Playing());
}

TEST_F(RulesText, TextTypedIntoItStillEditsIt)
{
    QTest::keyClicks(Form->MemoRule, QStringLiteral("abc"));
    EXPECT_TRUE(Form->MemoRule->toPlainText().contains(QStringLiteral("abc")));
    EXPECT_FALSE(Form->MemoRule->isHidden());
}

// Once a long pile makes the table scroll, a dragged card keeps to the part of
// the table that is scrolled into view.
TEST_F(RulesText, DragsKeepToTheScrolledPartOfTheTable)
{
    QTest::mouseClick(Form->ButtonStart, Qt::LeftButton);
    GrowBottomPileToTwelve(*Form);
    TTable& table = TFormSeam{*Form}.Table();
    QScrollBar* down = Form->TableArea->verticalScrollBar();
    QScrollBar* across = Form->TableArea->horizontalScrollBar();
    ASSERT_GT(down->maximum(), 0);
    ASSERT_GT(across->maximum(), 0);
    down->setValue(down->maximum());
    across->setValue(across->maximum());
    QCoreApplication::processEvents();
    const QRect seen(across->value(), down->value(), Form->TableArea->viewport()->width(),
                     Form->TableArea->viewport()->height());

    // The top of pile 5, grabbed a little right of and below its middle (a
    // pointer at the window's corner is one QTest cannot send).
    const int s = table.PileCards(5, table.PileCount(5));
    TCard* card = TFormSeam{*Form}.Deck()->Cards[s];
    TMouse mouse(*Form);
    const QPoint grab(40, 50);
    mouse.Press(card, grab);
    const auto pointTo = [&](QPoint corner) { mouse.MoveTo(TMouse::PointerFor(corner, grab)); };
    const QPoint lowestRight(seen.right() + 1 - 72, seen.bottom() + 1 - 96);
    pointTo(lowestRight);
    EXPECT_EQ(card->pos(), lowestRight);
    pointTo(lowestRight + QPoint(1, 1));
    EXPECT_EQ(card->pos(), lowestRight) << "not past the visible part's right and bottom edges";
    pointTo(seen.topLeft());
    EXPECT_EQ(card->pos(), seen.topLeft());
    pointTo(seen.topLeft() - QPoint(1, 1));
    EXPECT_EQ(card->pos(), seen.topLeft()) << "not above or left of the scrolled view";
    mouse.Release();
    EXPECT_FALSE(table.Dragging());
}

} // namespace
