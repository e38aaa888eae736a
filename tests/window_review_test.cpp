// The review window on its own, fed games played on tables of the test's own:
// the steps and their verdicts as the player reads them, the step that lost
// the game, the picture of the table after the selected step read back pixel
// by pixel, the keys, playing on from a step, what a screen reader reads, and
// closing while the verdicts are still being worked out. ctest runs it on a
// plain screen and on one that Qt magnifies twice.
#include "GameHistory.h"
#include "ReviewWindow.h"

#include "Card.h"
#include "CardSheets.h"
#include "CardSize.h"
#include "DealtTable.h"
#include "TovrelU.h"

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

#include "widget_lookup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

std::string Text(const QString& text)
{
    return text.toStdString();
}

// A numbered deal played through the table's keys: "64" takes the top card of
// pile 6 and drops it on pile 4, "3c" sends the top card of pile 3 to the dial,
// "A" presses the auto button. Every command must make a step.
TReviewGame Played(std::int64_t deal, const std::string& commands)
{
    TReviewGame game{NumberedOrder(deal), {}};
    TDealtTable dealt(game.Order);
    TTable& table = dealt.Table;
    std::istringstream in(commands);
    std::string c;
    while (in >> c) {
        const int before = table.History().Length();
        if (c == "A") {
            table.ToggleAutoMode();
        } else {
            table.KeyPile(c.at(0) - '0');
            if (c.at(1) == 'c')
                table.KeyClock();
            else
                table.KeyPile(c.at(1) - '0');
        }
        EXPECT_EQ(table.History().Length(), before + 1) << "deal " << deal << ": " << c << " made no step";
    }
    for (int i = 1; i <= table.History().Length(); ++i)
        game.Moves.push_back(table.History().Move(i));
    return game;
}

// A long game of plain random play on numbered deals (a generator of the
// test's own, the same everywhere): each step a top card of the tableau put
// on a pile that takes it, until steps are made; the first deal that lasts.
TReviewGame LongGame(int steps)
{
    std::uint64_t state = 12345;
    const auto below = [&](int n) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return static_cast<int>((state >> 33) % static_cast<std::uint64_t>(n));
    };
    for (std::int64_t deal = 1;; ++deal) {
        TReviewGame game{NumberedOrder(deal), {}};
        TDealtTable dealt(game.Order);
        TTable& table = dealt.Table;
        while (static_cast<int>(game.Moves.size()) < steps) {
            std::vector<TTableMove> legal;
            for (int p = 1; p <= 8; ++p) {
                if (table.PileCount(p) == 0)
                    continue;
                const int s = table.PileCards(p, table.PileCount(p));
                for (int q = 1; q <= 20; ++q)
                    if (q != p && table.CanPut(q, s))
                        legal.push_back({TTableMove::TKind::Card, s, q, false});
            }
            if (legal.empty())
                break;
            const TTableMove move = legal[static_cast<std::size_t>(below(static_cast<int>(legal.size())))];
            if (table.ReplayStep(move))
                game.Moves.push_back(move);
        }
        if (static_cast<int>(game.Moves.size()) == steps)
            return game;
    }
}

// Deal 29's first move 6→4 loses a deal that could be won; deal 19 is lost at
// its 9th step; deal 85 cannot be won from the deal (the README's cases).
constexpr const char* Deal29 = "64";
constexpr const char* Deal19 = "83 37 73 51 37 5c 73 5c 75 35 53 35 53 35";
constexpr const char* Deal85 = "1c 15";

QTreeWidget& ListOf(QWidget& window)
{
    auto* list = window.findChild<QTreeWidget*>();
    EXPECT_NE(list, nullptr);
    return *list;
}

TReviewTable& PictureOf(QWidget& window)
{
    auto* picture = window.findChild<TReviewTable*>();
    EXPECT_NE(picture, nullptr);
    return *picture;
}

// Waits, the events handled, until every verdict has come.
bool Reviewed(TReviewWindow& window)
{
    for (int i = 0; i < 3000 && !window.Reviewed(); ++i)
        QTest::qWait(10);
    return window.Reviewed();
}

struct TPlays {
    std::vector<std::pair<TReviewGame, int>> Calls;
    TReviewAccess Access()
    {
        return {.PlayFrom = [this](const TReviewGame& game, int position) { Calls.emplace_back(game, position); }};
    }
};

// --- the steps and their verdicts -------------------------------------------------

struct TKnownGame {
    std::int64_t Deal;
    const char* Commands;
    int LostStep; // 0: none marked
    const char* Summary;
};

TEST(ReviewSteps, TheRowsNameEveryStepAndTheVerdictsMarkTheStepThatLostTheGame)
{
    const TKnownGame games[] = {
        {29, Deal29, 1, "1手目（"},
        {19, Deal19, 9, "9手目（"},
        {85, Deal85, 0, "この配り方は、配ったときから揃えられません。"},
    };
    for (const TKnownGame& known : games) {
        SCOPED_TRACE(known.Deal);
        const TReviewGame game = Played(known.Deal, known.Commands);
        TPlays plays;
        TReviewWindow window(game, plays.Access());
        window.show();
        EXPECT_EQ(Text(window.windowTitle()), "振り返り");
        QTreeWidget& list = ListOf(window);
        ASSERT_EQ(list.topLevelItemCount(), static_cast<int>(game.Moves.size()) + 1);
        EXPECT_EQ(Text(list.topLevelItem(0)->text(TReviewWindow::StepColumn)), "0");
        EXPECT_EQ(Text(list.topLevelItem(0)->text(TReviewWindow::MoveColumn)), "配ったとき");

        // Each step in the player's words: the card the table moved, by its
        // identity in the dealt deck, and where it went.
        TDealtTable again(game.Order);
        for (int i = 1; i <= static_cast<int>(game.Moves.size()); ++i) {
            const TTableMove& move = game.Moves[static_cast<std::size_t>(i - 1)];
            ASSERT_EQ(move.Kind, TTableMove::TKind::Card);
            const TIdentity card = again.Deck.Identity(move.Slot);
            const QString where = move.To <= 8 ? QStringLiteral("%1番目の山").arg(move.To)
                                               : QStringLiteral("文字盤の%1時").arg(move.To - 8);
            EXPECT_EQ(Text(list.topLevelItem(i)->text(TReviewWindow::MoveColumn)),
                      Text(CardName(card.Suit, card.Rank) + QStringLiteral("を") + where + QStringLiteral("へ")))
                << "step " << i;
            EXPECT_EQ(Text(list.topLevelItem(i)->text(TReviewWindow::StepColumn)), std::to_string(i));
        }

        ASSERT_TRUE(Reviewed(window));
        EXPECT_FALSE(window.Reviewing());
        for (int i = 0; i < list.topLevelItemCount(); ++i) {
            const bool lost = known.LostStep == 0 || i >= known.LostStep;
            EXPECT_EQ(Text(list.topLevelItem(i)->text(TReviewWindow::VerdictColumn)), lost ? "揃わない" : "揃えられる")
                << "position " << i;
            EXPECT_EQ(Text(list.topLevelItem(i)->text(TReviewWindow::MarkColumn)),
                      i == known.LostStep && i > 0 ? "ここで揃わなくなりました" : "")
                << "position " << i;
        }
        if (known.LostStep > 0) {
            EXPECT_EQ(window.LostStep(), known.LostStep);
            EXPECT_EQ(window.Position(), known.LostStep) << "the lost step is selected";
        } else {
            EXPECT_FALSE(window.LostStep());
            EXPECT_EQ(window.Position(), 0);
        }
        bool found = false;
        for (QLabel* label : window.findChildren<QLabel*>())
            found = found || label->text().startsWith(QString::fromUtf8(known.Summary));
        EXPECT_TRUE(found) << "no sentence starting " << known.Summary;
    }
}

TEST(ReviewSteps, ThePlayersOwnChoiceOfStepIsNotTakenAwayByTheVerdicts)
{
    const TReviewGame game = Played(19, Deal19);
    TPlays plays;
    TReviewWindow window(game, plays.Access());
    window.show();
    // Before any verdict has been heard (the events are not handled yet).
    QTest::keyClick(&ListOf(window), Qt::Key_End);
    ASSERT_TRUE(Reviewed(window));
    EXPECT_EQ(window.LostStep(), 9);
    EXPECT_EQ(window.Position(), static_cast<int>(game.Moves.size()));
}

// --- the picture ------------------------------------------------------------------

// What the picture must show at a position, made from a table of the test's
// own played to it and the sheet of the picture's scale: the teal table, the
// spots, every card's face where that table puts it, in its stacking order,
// and the moved card framed. Counts the device pixels of the table area that
// differ from the grab.
int PixelsUnlike(const QImage& grab, const TReviewTable& picture, const TReviewGame& game, int position, QColor ink)
{
    TDealtTable table(game.Order);
    for (int i = 0; i < position; ++i)
        EXPECT_TRUE(table.Table.ReplayStep(game.Moves[static_cast<std::size_t>(i)]));
    const double scale = picture.Scale();
    const QPoint corner = picture.Corner();
    const auto dots = [&](int length) { return static_cast<int>(std::lround(length * scale)); };
    const auto at = [&](TPoint p) { return corner + QPoint(dots(p.x), dots(p.y)); };
    const TSheet sheet = WaitForSheet(scale);
    const QSize face(SheetDots(scale, CardWidth), SheetDots(scale, CardHeight));
    EXPECT_EQ(sheet.Scale, scale);
    EXPECT_EQ(sheet.Picture.size(), QSize(13 * face.width(), 5 * face.height())) << scale;

    QImage expected(grab.size(), QImage::Format_RGB32);
    expected.fill(Qt::black);
    const QRect area(corner, QSize(dots(TTableZoom::TableWidth), dots(TTableZoom::TableHeight)));
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            expected.setPixel(x, y, qRgb(0, 128, 128));
    for (int p = 1; p <= 20; ++p) {
        const QRect spot(at(table.Table.PilePos(p)), QSize(dots(PileSpotWidth), dots(PileSpotHeight)));
        for (int y = spot.top(); y <= spot.bottom(); ++y)
            for (int x = spot.left(); x <= spot.right(); ++x)
                expected.setPixel(x, y, qRgb(0, 255, 255));
    }
    const TTableMove moved = position > 0 ? game.Moves[static_cast<std::size_t>(position - 1)] : TTableMove{};
    const int framed = position > 0 && moved.Kind == TTableMove::TKind::Card ? moved.Slot : -1;
    const int frame = std::max(1, dots(3));
    for (const std::uint8_t s : table.Table.State().Stacking) {
        const TIdentity card = table.Deck.Identity(s);
        const QPoint from((card.Rank - 1) * face.width(), card.Suit * face.height());
        const QPoint to = at(table.Table.CardPos(s));
        for (int y = 0; y < face.height(); ++y)
            for (int x = 0; x < face.width(); ++x) {
                const bool edge = x < frame || y < frame || x >= face.width() - frame || y >= face.height() - frame;
                expected.setPixel(to.x() + x, to.y() + y,
                                  s == framed && edge ? ink.rgb() : sheet.Picture.pixel(from.x() + x, from.y() + y));
            }
    }
    int unlike = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            unlike += (grab.pixel(x, y) & RGB_MASK) != (expected.pixel(x, y) & RGB_MASK);
    return unlike;
}

QImage Grab(TReviewTable& picture)
{
    (void)WaitForSheet(picture.Scale());
    QCoreApplication::processEvents();
    return picture.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(ReviewPicture, ThePictureIsTheTableAfterTheSelectedStepAndFollowsTheArrows)
{
    const TReviewGame game = Played(19, Deal19);
    TPlays plays;
    TReviewWindow window(game, plays.Access());
    window.show();
    ASSERT_TRUE(Reviewed(window));
    TReviewTable& picture = PictureOf(window);
    QTreeWidget& list = ListOf(window);
    ASSERT_EQ(window.Position(), 9);

    // The designed table fills the picture one way and is centred the other.
    const QImage first = Grab(picture);
    const QSize table(static_cast<int>(std::lround(960 * picture.Scale())),
                      static_cast<int>(std::lround(644 * picture.Scale())));
    EXPECT_LE(table.width(), first.width());
    EXPECT_LE(table.height(), first.height());
    EXPECT_TRUE(first.width() - table.width() <= 1 || first.height() - table.height() <= 1);
    EXPECT_LE(std::abs(2 * picture.Corner().x() + table.width() - first.width()), 1);
    EXPECT_LE(std::abs(2 * picture.Corner().y() + table.height() - first.height()), 1);

    const QColor ink = picture.palette().color(QPalette::Highlight);
    EXPECT_EQ(PixelsUnlike(first, picture, game, 9, ink), 0);
    EXPECT_TRUE(picture.Sharp());

    // Up, Down, Home and End step, with the keyboard on the list or on a button.
    struct TKey {
        QWidget* To;
        Qt::Key Key;
        int Position;
    };
    QPushButton* play = Button(window, QStringLiteral("この局面から遊ぶ"));
    const int last = static_cast<int>(game.Moves.size());
    const TKey keys[] = {{&list, Qt::Key_Down, 10}, {&list, Qt::Key_Up, 9},  {&list, Qt::Key_Home, 0},
                         {&list, Qt::Key_Down, 1},  {play, Qt::Key_Down, 2}, {play, Qt::Key_End, last}};
    for (const TKey& key : keys) {
        key.To->setFocus();
        QTest::keyClick(key.To, key.Key);
        ASSERT_EQ(window.Position(), key.Position);
        const TTableMove moved =
            key.Position > 0 ? game.Moves[static_cast<std::size_t>(key.Position - 1)] : TTableMove{};
        EXPECT_EQ(picture.FramedCard(), key.Position > 0 ? moved.Slot : -1);
        EXPECT_EQ(PixelsUnlike(Grab(picture), picture, game, key.Position, ink), 0) << "position " << key.Position;
        const QString words = list.topLevelItem(key.Position)->text(TReviewWindow::MoveColumn);
        EXPECT_EQ(Text(picture.accessibleDescription()),
                  key.Position == 0 ? "配ったとき" : Text(QStringLiteral("%1手目のあと：").arg(key.Position) + words));
    }
}

// --- the keyboard, the buttons and the screen reader --------------------------------

TEST(ReviewKeys, EnterPlaysOnFromTheSelectedStepAndEscapeCloses)
{
    const TReviewGame game = Played(19, Deal19);
    {
        TPlays plays;
        TReviewWindow window(game, plays.Access());
        window.show();
        ASSERT_TRUE(Reviewed(window));
        QTreeWidget& list = ListOf(window);
        EXPECT_TRUE(list.hasFocus());
        EXPECT_EQ(Text(list.accessibleName()), "手の一覧");
        EXPECT_EQ(Text(Accessible(&PictureOf(window), QAccessible::Name)), "この手のあとのテーブル");
        EXPECT_EQ(Text(Accessible(&PictureOf(window), QAccessible::Description)),
                  Text(QStringLiteral("9手目のあと：") + list.topLevelItem(9)->text(TReviewWindow::MoveColumn)));
        QPushButton* play = Button(window, QStringLiteral("この局面から遊ぶ"));
        EXPECT_TRUE(play->isDefault());
        // Tab: the list, then the buttons; the picture takes no keyboard.
        QTest::keyClick(&list, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), play);
        QTest::keyClick(&list, Qt::Key_Up);
        list.setFocus();
        QTest::keyClick(&list, Qt::Key_Up);
        QTest::keyClick(&list, Qt::Key_Return);
        ASSERT_EQ(plays.Calls.size(), 1u);
        EXPECT_EQ(plays.Calls[0].second, 7);
        EXPECT_EQ(plays.Calls[0].first.Order, game.Order);
        EXPECT_EQ(plays.Calls[0].first.Moves, game.Moves);
        EXPECT_FALSE(window.isVisible());
    }
    {
        TPlays plays;
        TReviewWindow window(game, plays.Access());
        window.show();
        QTest::keyClick(&ListOf(window), Qt::Key_Escape);
        EXPECT_FALSE(window.isVisible());
        EXPECT_FALSE(window.Reviewing());
        EXPECT_TRUE(plays.Calls.empty());
    }
}

TEST(ReviewLayout, TheListShowsItsColumnsWholeAndThePictureItsTable)
{
    const TReviewGame game = Played(19, Deal19);
    TPlays plays;
    TReviewWindow window(game, plays.Access());
    window.show();
    ASSERT_TRUE(Reviewed(window));
    window.resize(window.sizeHint());
    QCoreApplication::processEvents();
    QTreeWidget& list = ListOf(window);
    for (int c = 0; c < TReviewWindow::ColumnCount; ++c)
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            EXPECT_GT(list.header()->sectionSize(c),
                      list.fontMetrics().horizontalAdvance(list.topLevelItem(i)->text(c)))
                << "column " << c << " row " << i;
    EXPECT_FALSE(list.horizontalScrollBar()->isVisible());
    TReviewTable& picture = PictureOf(window);
    EXPECT_GE(picture.height(), picture.minimumSizeHint().height());
    EXPECT_GE(picture.width(), picture.minimumSizeHint().width());
}

// --- the verdicts' thread ----------------------------------------------------------

TEST(ReviewThread, ClosingOrDestroyingTheWindowWhileVerdictsComeLeavesNoThread)
{
    const TReviewGame game = LongGame(200);
    ASSERT_EQ(game.Moves.size(), 200u);
    for (int end = 0; end < 3; ++end) {
        SCOPED_TRACE(end);
        TPlays plays;
        auto window = std::make_unique<TReviewWindow>(game, plays.Access());
        window->show();
        EXPECT_EQ(ListOf(*window).topLevelItemCount(), 201);
        QCoreApplication::processEvents(); // a few verdicts in, perhaps
        switch (end) {
        case 0:
            window->reject();
            EXPECT_FALSE(window->Reviewing());
            break;
        case 1:
            QTest::keyClick(&ListOf(*window), Qt::Key_Return);
            EXPECT_FALSE(window->Reviewing());
            EXPECT_EQ(plays.Calls.size(), 1u);
            break;
        default:
            break; // destroyed as it stands
        }
        window.reset();
        // What the thread queued for the window goes with it.
        QTest::qWait(20);
    }
}

} // namespace
