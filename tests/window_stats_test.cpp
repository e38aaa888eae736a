// The statistics window on its own, fed hand-made games through its access:
// the figures and the list as the player reads them, playing a deal again,
// asking whether a deal can be won, clearing the record, the keyboard, what a
// screen reader reads, the picture of the games beside the list, and the
// window's room for its texts. ctest runs it on a
// plain screen and on one that Qt magnifies twice.
#include "StatsWindow.h"

#include "GamesChart.h"

#include <QAccessible>
#include <QApplication>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "widget_lookup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace
{

// toStdString gives UTF-8, so results compare directly with the plain Japanese literals below and
// a failed check prints readable text.
std::string Text(const QString& text)
{
    return text.toStdString();
}

// The games' times are written in UTC and shown in local time: here Japan's,
// which has no summer time.
const bool InJapan = [] {
    // This runs while the program's statics are set up, before main and so before a test turns a
    // time into local time. POSIX counts the offset westwards, so "JST-9" is nine hours ahead of
    // UTC: 09:30 UTC reads 18:30.
    qputenv("TZ", "JST-9");
    // Makes the C library take up the changed TZ.
    tzset();
    return true;
}();

// The time is tagged as UTC, so showing it as local time moves it nine hours on and may change the
// date: Utc(2026, 12, 14, 23, 5) is listed as 2026/12/15 08:05.
QDateTime Utc(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
}

// Seven games, newest first: four won, one given up, one left unfinished where
// it can no longer be resumed, and one that still can. In the order they were
// started: won, won, won, lost, given up, won, open.
std::vector<TGameSummary> SevenGames()
{
    // The values sit on edges. 15:00 UTC on 31 December 2025 is midnight of 1 January 2026 in
    // Japan, while 14:59 on 30 November stays on that day. The shortest time (30 s) and the fewest
    // moves (3) belong to a game not won, so they must not become the bests. Among the wins the
    // quickest (95 s, game 3) is not the one with the fewest moves (52, game 2). Game 3 used undo
    // and game 2 a hint, which leaves two wins without help.
    return {
        {.Id = 7,
         .Dealt = TDealt::New,
         .StartedAt = Utc(2026, 12, 15, 9, 30),
         .Seconds = 30,
         .Moves = 3,
         .Result = TResult::NotEnded,
         .Open = true},
        {.Id = 6,
         .Dealt = TDealt::Number,
         .DealNumber = 12345,
         .StartedAt = Utc(2026, 12, 14, 23, 5),
         .Seconds = 400,
         .Moves = 58,
         .Result = TResult::Won},
        {.Id = 5,
         .Dealt = TDealt::Start,
         .DealNumber = 777,
         .StartedAt = Utc(2026, 12, 14, 12, 0),
         .Seconds = 200,
         .Moves = 20,
         .Result = TResult::GivenUp},
        {.Id = 4,
         .Dealt = TDealt::Start,
         .StartedAt = Utc(2026, 12, 13, 15, 59),
         .Seconds = 61,
         .Moves = 7,
         .Result = TResult::NotEnded},
        {.Id = 3,
         .Dealt = TDealt::Number,
         .DealNumber = 2147483647,
         .StartedAt = Utc(2026, 12, 12, 8, 0),
         .Seconds = 95,
         .Moves = 60,
         .Result = TResult::Won,
         .UndoUsed = true},
        {.Id = 2,
         .Dealt = TDealt::New,
         .StartedAt = Utc(2026, 11, 30, 14, 59),
         .Seconds = 125,
         .Moves = 52,
         .Result = TResult::Won,
         .HintUsed = true},
        {.Id = 1,
         .Dealt = TDealt::Start,
         .StartedAt = Utc(2025, 12, 31, 15, 0),
         .Seconds = 3700,
         .Moves = 70,
         .Result = TResult::Won},
    };
}

// Three wins, a give-up and an open game, newest first.
std::vector<TGameSummary> FiveGames()
{
    std::vector<TGameSummary> games;
    // Counting down gives the newest-first order the window expects, and the id doubles as the day
    // of the month. Game 5 is open, 2 is given up, and 4, 3 and 1 are won in 104, 103 and 101
    // seconds. That makes 3 wins of 4 ended games, with the give-up splitting the wins into runs
    // of one and two.
    for (qint64 id = 5; id >= 1; --id)
        games.push_back({.Id = id,
                         .Dealt = TDealt::New,
                         .StartedAt = Utc(2026, 1, static_cast<int>(id), 12, 0),
                         .Seconds = 100 + static_cast<int>(id),
                         .Moves = 40 + static_cast<int>(id),
                         .Result = id == 5   ? TResult::NotEnded
                                   : id == 2 ? TResult::GivenUp
                                             : TResult::Won,
                         .Open = id == 5});
    return games;
}

// The record as the window sees it: games read, cleared, played again and judged.
struct TRecordFake {
    // No value stands for a record that cannot be read, an empty vector for a record without
    // games. The window must tell the two apart, so a test has to choose the right one.
    std::optional<std::vector<TGameSummary>> Games;
    // Handed back by Clear. The clearing test looks for this path in the message that follows.
    QString KeptAt = QStringLiteral("/home/player/.local/share/TovrelP/record.sqlite.cleared-20261215-183000");
    QString Verdict = QStringLiteral("揃えられます");
    int Clears = 0;
    int Imports = 0;
    std::vector<TGameSummary> Reviewed{};
    // Import hands this back unchanged and leaves Games alone, so a test that wants an import to
    // add games sets Games itself.
    std::optional<QString> ImportSaid{}; // what an import says; nothing: no file chosen
    std::vector<TGameSummary> Played{};
    std::vector<TGameSummary> Judged{};
    // Stays empty if no override cursor was set at the moment Judge was called.
    std::optional<Qt::CursorShape> CursorWhileJudging{};

    // The functions capture this object by pointer, so it must outlive the window and stay where
    // it is. The tests declare the record before the window, which destroys the window first.
    TStatsWindow::TAccess Access()
    {
        // Games is copied out at the moment of the call. A test can therefore change the field
        // later, and the window shows the change only once it asks again.
        return {
            .Games = [this] { return Games; },
            .Clear =
                [this] {
                    ++Clears;
                    // Leaves an empty record, not an unreadable one: the figures must then read 0,
                    // not a dash.
                    Games = std::vector<TGameSummary>{};
                    return std::optional(KeptAt);
                },
            .PlayAgain = [this](const TGameSummary& game) { Played.push_back(game); },
            .Judge =
                [this](const TGameSummary& game) {
                    Judged.push_back(game);
                    // Judge is called from inside the window's own handler, so this is the one
                    // place where a cursor set just for the length of the judging can be seen.
                    const QCursor* cursor = QApplication::overrideCursor();
                    CursorWhileJudging = cursor != nullptr ? std::optional(cursor->shape()) : std::nullopt;
                    return Verdict;
                },
            .Import =
                [this] {
                    ++Imports;
                    return ImportSaid;
                },
            .Review = [this](const TGameSummary& game) { Reviewed.push_back(game); },
        };
    }
};

// The label a screen reader knows by this name.
QLabel* Named(QWidget& window, const QString& name)
{
    // The search goes through nested widgets and takes in hidden labels too, so finding one does
    // not prove that it shows; callers check isVisible themselves.
    for (QLabel* label : window.findChildren<QLabel*>())
        if (label->accessibleName() == name)
            return label;
    // ADD_FAILURE records the failure and carries on, so the null result is there for the caller's
    // ASSERT_NE to stop on.
    ADD_FAILURE() << "no label named " << Text(name);
    return nullptr;
}

// The value shown beside this caption (the caption's label leads to it).
QLabel* ValueOf(QWidget& window, const QString& caption)
{
    // Follows QLabel's buddy link from the caption to the value. A label with the same text but no
    // label as its buddy is passed over, so the check also proves that the two are linked.
    for (QLabel* label : window.findChildren<QLabel*>())
        if (label->text() == caption)
            if (auto* value = qobject_cast<QLabel*>(label->buddy()))
                return value;
    ADD_FAILURE() << "no value beside the caption " << Text(caption);
    return nullptr;
}

QTreeWidget& ListOf(QWidget& window)
{
    // Finds the list by its type alone, which relies on the window holding a single QTreeWidget.
    auto* list = window.findChild<QTreeWidget*>();
    EXPECT_NE(list, nullptr);
    return *list;
}

// Every row of the list, each its column texts.
std::vector<std::vector<std::string>> Rows(QTreeWidget& list)
{
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < list.topLevelItemCount(); ++r) {
        // The reference holds for this pass only, as the next emplace_back may move the rows.
        std::vector<std::string>& row = rows.emplace_back();
        for (int c = 0; c < list.columnCount(); ++c)
            row.push_back(Text(list.topLevelItem(r)->text(c)));
    }
    return rows;
}

// The window on screen and active, as the game opens it.
void Open(TStatsWindow& window)
{
    // ASSERT_TRUE needs a function that returns void, so this helper cannot hand anything back.
    window.show();
    window.activateWindow();
    // The window system activates a window some time after it is asked to. Without the wait, the
    // focus checks and key presses that follow could come too early.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// Answers the message boxes that open while it lives, in turn, each with the
// button of the next caption given (a box with an OK button and no caption
// left is answered OK); notes what each box showed.
class TBoxAnswers : public QObject
{
public:
    // What one box showed, as plain strings copied before it is answered, so a test can still read
    // them after the box is gone.
    struct TSeen {
        std::string Text;
        std::vector<std::string> Buttons;
        // Empty if the box has no default button; Escape works the same way.
        std::string Default;
        std::string Escape;
    };

    // A filter on the application sees the events of widgets that do not exist yet, so the box
    // need not be known beforehand. It must be in place before the click that opens the box,
    // because a modal box may hold that click until it is answered.
    explicit TBoxAnswers(std::vector<QString> answers) : Answers(std::move(answers)) { qApp->installEventFilter(this); }
    ~TBoxAnswers() override { qApp->removeEventFilter(this); }
    TBoxAnswers(const TBoxAnswers&) = delete;
    TBoxAnswers& operator=(const TBoxAnswers&) = delete;

    std::vector<TSeen> Seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The Show event arrives while the box is still being opened, too early to press a button.
        // The zero timer puts the answer off until the event loop runs again. With the box as its
        // context, the call is dropped if the box is destroyed first.
        if (event->type() == QEvent::Show)
            if (auto* box = qobject_cast<QMessageBox*>(watched))
                QTimer::singleShot(0, box, [this, box] { Answer(*box); });
        // The event is only watched: the base class returns false, so it goes on to the box as
        // usual.
        return QObject::eventFilter(watched, event);
    }

private:
    void Answer(QMessageBox& box)
    {
        // The box may have closed between the Show event and the timer. It is then not noted and
        // uses up no answer.
        if (!box.isVisible())
            return;
        // Noted before a button is pressed, so the number of entries, this one included, tells
        // which answer is due.
        TSeen& seen = Seen.emplace_back();
        seen.Text = Text(box.text() + QLatin1Char('\n') + box.informativeText());
        for (QAbstractButton* button : box.buttons())
            seen.Buttons.push_back(Text(button->text()));
        seen.Default = box.defaultButton() != nullptr ? Text(box.defaultButton()->text()) : "";
        seen.Escape = box.escapeButton() != nullptr ? Text(box.escapeButton()->text()) : "";
        // The first box gives n = 0 and takes Answers[0]. With one answer and two boxes, the
        // second has n = 1, finds no answer left and goes on to the OK button.
        const std::size_t n = Seen.size() - 1;
        if (n < Answers.size()) {
            for (QAbstractButton* button : box.buttons())
                if (button->text() == Answers[n])
                    return button->click();
            // Falls through to the closing below, so a missing button is reported as a failure and
            // does not leave the box waiting for good.
            ADD_FAILURE() << "no button " << Text(Answers[n]) << " in the box " << seen.Text;
        }
        if (QAbstractButton* ok = box.button(QMessageBox::Ok))
            return ok->click();
        // Reached when there is no OK button either; the box is closed so that the test can go on.
        box.reject();
    }

    std::vector<QString> Answers;
};

struct TFiguresCase {
    const char* Name;
    std::optional<std::vector<TGameSummary>> Games;
    // Only the captions given here are checked, so a case may leave out those that add nothing.
    std::vector<std::pair<QString, QString>> Figures; // caption, value
    // Whether the row for games that can be resumed is visible; it is hidden when there is no such
    // game.
    bool OpenShown;
    // The number of listed games; 0 also means that the buttons needing a game must be disabled.
    int Rows;
};

TEST(StatsWindow, FiguresReadAsCountedAndEachValueIsNamedByItsCaptionAndItsFigure)
{
    ASSERT_TRUE(InJapan);
    const QString none = QStringLiteral("—");
    // An open game counts as played but as neither won nor lost. In the first case 7 games leave 6
    // ended, and 4 of 6 is 66.7%; the two lost are the give-up and the unfinished one. The order
    // won, won, won, lost, given up, won gives a longest run of 3 and a current run of 1, which
    // the open game after it does not break. A whole percentage drops its decimals: 3 of 4 is 75%.
    // With no games the counts are 0, but a rate or a best has nothing to stand on and shows a
    // dash.
    const std::vector<TFiguresCase> cases = {
        {"four won, a give-up, one left unfinished, one open",
         SevenGames(),
         {{"遊んだゲーム", "7"},
          {"勝ち", "4"},
          {"負け", "2"},
          {"再開できるゲーム", "1"},
          {"勝率", "66.7%"},
          {"現在の連勝", "1"},
          {"最長の連勝", "3"},
          {"最短の勝ちタイム", "1分35秒"},
          {"最少手数での勝ち", "52手"},
          {"戻す・ヒントなしの勝ち", "2"}},
         true,
         7},
        {"three won, a give-up, one open",
         FiveGames(),
         {{"遊んだゲーム", "5"},
          {"勝ち", "3"},
          {"負け", "1"},
          {"勝率", "75%"},
          {"現在の連勝", "2"},
          {"最長の連勝", "2"}},
         true,
         5},
        {"no game yet",
         std::vector<TGameSummary>{},
         {{"遊んだゲーム", "0"},
          {"勝ち", "0"},
          {"勝率", none},
          {"現在の連勝", "0"},
          {"最短の勝ちタイム", none},
          {"最少手数での勝ち", none}},
         false,
         0},
        {"the record cannot be read",
         std::nullopt,
         {{"遊んだゲーム", none},
          {"勝ち", none},
          {"負け", none},
          {"勝率", none},
          {"現在の連勝", none},
          {"最長の連勝", none},
          {"最短の勝ちタイム", none},
          {"最少手数での勝ち", none},
          {"戻す・ヒントなしの勝ち", none}},
         false,
         0},
    };
    for (const TFiguresCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TRecordFake record{.Games = c.Games};
        TStatsWindow window(record.Access());
        Open(window);
        EXPECT_EQ(Text(window.windowTitle()), "成績");
        for (const auto& [caption, value] : c.Figures) {
            SCOPED_TRACE(Text(caption));
            QLabel* label = ValueOf(window, caption);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(Text(label->text()), Text(value));
            // A screen reader reads it as it looks: 「遊んだゲーム 7」.
            EXPECT_EQ(Text(Accessible(label, QAccessible::Name)), Text(caption + QLatin1Char(' ') + value));
        }
        // The value label is found even while hidden, so the check is on its visibility, not on
        // whether it exists.
        EXPECT_EQ(ValueOf(window, QStringLiteral("再開できるゲーム"))->isVisible(), c.OpenShown);
        // Looks for a visible label with the sentence, since a hidden one would not tell the
        // player anything.
        const bool unreadableSaid = [&] {
            for (QLabel* label : window.findChildren<QLabel*>())
                if (label->isVisible() && label->text() == QStringLiteral("成績の記録を読めませんでした。"))
                    return true;
            return false;
        }();
        // The sentence belongs to an unreadable record alone; an empty one must not show it.
        EXPECT_EQ(unreadableSaid, !c.Games.has_value());
        EXPECT_EQ(ListOf(window).topLevelItemCount(), c.Rows);
        // Nothing to play, judge or clear without a game.
        EXPECT_EQ(Button(window, QStringLiteral("この配り方で遊ぶ"))->isEnabled(), c.Rows > 0);
        EXPECT_EQ(Button(window, QStringLiteral("この配り方は揃えられますか"))->isEnabled(), c.Rows > 0);
        EXPECT_EQ(Button(window, QStringLiteral("成績を消去"))->isEnabled(), c.Rows > 0);
    }
}

TEST(StatsWindow, ListsTheGamesNewestFirstTheNewestSelected)
{
    TRecordFake record{.Games = SevenGames()};
    TStatsWindow window(record.Access());
    Open(window);
    QTreeWidget& list = ListOf(window);
    std::vector<std::string> header;
    for (int c = 0; c < list.columnCount(); ++c)
        header.push_back(Text(list.headerItem()->text(c)));
    EXPECT_EQ(header, (std::vector<std::string>{"日時", "配り方", "結果", "時間", "手数"}));
    // Minutes are not carried into hours: 3700 s is 61 × 60 + 40, so 61分40秒. Seconds below ten are
    // padded with a space, as in 1分 1秒 for 61 s. A deal at the start of the program shows its
    // number only where it has one. Of the two games not ended, the one that can be resumed reads
    // 中断中, the other 負け.
    const std::vector<std::vector<std::string>> expected = {
        {"2026/12/15 18:30", "新しいゲーム", "中断中", "0分30秒", "3"},
        {"2026/12/15 08:05", "番号 12345", "勝ち", "6分40秒", "58"},
        {"2026/12/14 21:00", "ゲーム開始（番号 777）", "ギブアップ", "3分20秒", "20"},
        {"2026/12/14 00:59", "ゲーム開始", "負け", "1分 1秒", "7"},
        {"2026/12/12 17:00", "番号 2147483647", "勝ち", "1分35秒", "60"},
        {"2026/11/30 23:59", "新しいゲーム", "勝ち", "2分 5秒", "52"},
        {"2026/01/01 00:00", "ゲーム開始", "勝ち", "61分40秒", "70"},
    };
    EXPECT_EQ(Rows(list), expected);
    ASSERT_NE(list.currentItem(), nullptr);
    EXPECT_EQ(list.indexOfTopLevelItem(list.currentItem()), 0);
    // Qt keeps the current row and the selected rows apart, so both are checked: the newest game
    // has to be the current one and the only one selected.
    EXPECT_EQ(list.selectedItems(), QList<QTreeWidgetItem*>{list.topLevelItem(0)});
    // Keeps Enter and a double click from opening an editor in the row; here they play the game.
    EXPECT_EQ(list.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(list.selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(list.selectionBehavior(), QAbstractItemView::SelectRows);
}

// A game the demonstration finished is listed as 「お手本」 and counted lost,
// as a give-up is: the solver's win is not the player's.
TEST(StatsWindow, AGameTheDemonstrationFinishedIsListedAsItsOwnAndCountedLost)
{
    ASSERT_TRUE(InJapan);
    TRecordFake record{.Games = std::vector<TGameSummary>{
                           {.Id = 2,
                            .Dealt = TDealt::Number,
                            .DealNumber = 13,
                            .StartedAt = Utc(2026, 12, 15, 3, 0),
                            .Seconds = 50,
                            .Moves = 48,
                            .Result = TResult::Demonstrated},
                           {.Id = 1,
                            .Dealt = TDealt::Number,
                            .DealNumber = 13,
                            .StartedAt = Utc(2026, 12, 14, 3, 0),
                            .Seconds = 95,
                            .Moves = 48,
                            .Result = TResult::Won},
                       }};
    TStatsWindow window(record.Access());
    Open(window);
    const std::vector<std::vector<std::string>> expected = {
        {"2026/12/15 12:00", "番号 13", "お手本", "0分50秒", "48"},
        {"2026/12/14 12:00", "番号 13", "勝ち", "1分35秒", "48"},
    };
    EXPECT_EQ(Rows(ListOf(window)), expected);
    // The demonstrated game is the newer one, so it ends the run: the current one is 0, while the
    // longest stays 1 from the win before it. One win of two games is 50%.
    const std::vector<std::pair<QString, QString>> figures = {
        {QStringLiteral("遊んだゲーム"), QStringLiteral("2")}, {QStringLiteral("勝ち"), QStringLiteral("1")},
        {QStringLiteral("負け"), QStringLiteral("1")},         {QStringLiteral("勝率"), QStringLiteral("50%")},
        {QStringLiteral("現在の連勝"), QStringLiteral("0")},   {QStringLiteral("最長の連勝"), QStringLiteral("1")},
    };
    for (const auto& [caption, value] : figures) {
        SCOPED_TRACE(Text(caption));
        QLabel* label = ValueOf(window, caption);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(Text(label->text()), Text(value));
    }
}

TEST(StatsWindow, EnterOrADoubleClickPlaysTheSelectedGameAndCloses)
{
    const std::vector<TGameSummary> games = SevenGames();
    {
        TRecordFake record{.Games = games};
        TStatsWindow window(record.Access());
        Open(window);
        QTreeWidget& list = ListOf(window);
        // The list has to have the focus as soon as the window opens, so the arrow keys work
        // without a click or a Tab first.
        ASSERT_EQ(QApplication::focusWidget(), &list);
        // Starting from the newest game in row 0, two steps down reach row 2, the given-up game
        // with id 5.
        QTest::keyClick(&list, Qt::Key_Down);
        QTest::keyClick(&list, Qt::Key_Down);
        // Moving through the list must not start a game; only Enter does.
        EXPECT_TRUE(record.Played.empty());
        QTest::keyClick(&list, Qt::Key_Return);
        EXPECT_EQ(record.Played, std::vector<TGameSummary>{games[2]});
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.result(), QDialog::Accepted);
    }
    {
        TRecordFake record{.Games = games};
        TStatsWindow window(record.Access());
        Open(window);
        QTreeWidget& list = ListOf(window);
        // As the system sends it: to the window, which finds the row under the pointer.
        list.scrollToItem(list.topLevelItem(4));
        // visualItemRect answers in the coordinates of the list's viewport, but the click is sent
        // to the window, so the point has to be mapped.
        const QPoint row = list.viewport()->mapTo(&window, list.visualItemRect(list.topLevelItem(4)).center());
        QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {}, row);
        EXPECT_EQ(record.Played, std::vector<TGameSummary>{games[4]});
        EXPECT_FALSE(window.isVisible());
    }
}

TEST(StatsWindow, EscapeClosesWithoutPlaying)
{
    TRecordFake record{.Games = SevenGames()};
    TStatsWindow window(record.Access());
    Open(window);
    // The key goes to the list, which has the focus, and must reach the dialog from there.
    QTest::keyClick(&ListOf(window), Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    // Rejected is also what a dialog reports before it has closed, so it is the visibility check
    // above that proves the closing.
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_TRUE(record.Played.empty());
}

TEST(StatsWindow, TheVerdictOnTheSelectedDealIsShownForAScreenReader)
{
    const std::vector<TGameSummary> games = SevenGames();
    TRecordFake record{.Games = games, .Verdict = QStringLiteral("配ったときから：揃えられます")};
    TStatsWindow window(record.Access());
    Open(window);
    QTreeWidget& list = ListOf(window);
    list.setCurrentItem(list.topLevelItem(1));
    // The click returns after the judging is done, so the checks below need no waiting.
    Button(window, QStringLiteral("この配り方は揃えられますか"))->click();

    EXPECT_EQ(record.Judged, std::vector<TGameSummary>{games[1]});
    EXPECT_EQ(record.CursorWhileJudging, Qt::WaitCursor);
    // Override cursors form a stack, so one that was set and not restored would stay over the
    // whole application after the verdict.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The label carries the same words as the button, as its accessible name. Named looks among
    // labels only, so the button is not mistaken for it.
    QLabel* verdict = Named(window, QStringLiteral("この配り方は揃えられますか"));
    ASSERT_NE(verdict, nullptr);
    EXPECT_TRUE(verdict->isVisible());
    EXPECT_EQ(Text(verdict->text()), "配ったときから：揃えられます");
    // The name holds the question, so a screen reader finds the verdict itself in the description,
    // which must change together with the text.
    EXPECT_EQ(Text(Accessible(verdict, QAccessible::Description)), "配ったときから：揃えられます");
    EXPECT_TRUE(window.isVisible());

    // The verdict speaks of that game alone: another row chosen, it goes.
    list.setCurrentItem(list.topLevelItem(2));
    EXPECT_EQ(Text(verdict->text()), "");
    EXPECT_EQ(Text(Accessible(verdict, QAccessible::Description)), "");
}

TEST(StatsWindow, ClearingAsksFirstAndSaysWhereTheEarlierRecordWasKept)
{
    TRecordFake record{.Games = SevenGames()};
    TStatsWindow window(record.Access());
    Open(window);
    // Checked before the clearing as well, so the later check shows that the name follows the
    // figure and was not merely right from the start.
    EXPECT_EQ(Text(Accessible(ValueOf(window, QStringLiteral("遊んだゲーム")), QAccessible::Name)), "遊んだゲーム 7");
    QPushButton* clear = Button(window, QStringLiteral("成績を消去"));
    {
        TBoxAnswers answers({QStringLiteral("キャンセル")});
        clear->click();
        // Works whether the click returns at once or only after the box has closed.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.Seen.empty(); }));
        QTest::qWait(50); // time for a wrong clearing to show
        ASSERT_EQ(answers.Seen.size(), 1u);
        const TBoxAnswers::TSeen& question = answers.Seen.front();
        // In the order the desktop puts them.
        std::vector<std::string> buttons = question.Buttons;
        // Desktops order a box's buttons differently, so both lists are sorted before they are
        // compared.
        std::sort(buttons.begin(), buttons.end());
        std::vector<std::string> expected = {"消去する", "キャンセル"};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(buttons, expected);
        // Enter and Escape both have to keep the record; only pressing 消去する on purpose may clear
        // it.
        EXPECT_EQ(question.Default, "キャンセル");
        EXPECT_EQ(question.Escape, "キャンセル");
        EXPECT_EQ(record.Clears, 0);
        EXPECT_EQ(ListOf(window).topLevelItemCount(), 7);
    }
    {
        // One answer for two boxes: it confirms the question, and the message that follows is
        // closed with its OK button.
        TBoxAnswers answers({QStringLiteral("消去する")});
        clear->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return answers.Seen.size() == 2; }));
        EXPECT_EQ(record.Clears, 1);
        // The player needs the path to find the earlier record again, so the message has to hold
        // it in full.
        EXPECT_NE(answers.Seen[1].Text.find(Text(record.KeptAt)), std::string::npos) << answers.Seen[1].Text;
        EXPECT_NE(answers.Seen[1].Text.find("消去しました"), std::string::npos) << answers.Seen[1].Text;
    }
    // The window reads the record again: nothing is left to list or clear.
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(ListOf(window).topLevelItemCount(), 0);
    QLabel* played = ValueOf(window, QStringLiteral("遊んだゲーム"));
    EXPECT_EQ(Text(played->text()), "0");
    EXPECT_EQ(Text(Accessible(played, QAccessible::Name)), "遊んだゲーム 0") << "a screen reader hears the new figure";
    // No wins out of no games is not 0%, so the rate goes back to the dash.
    EXPECT_EQ(Text(Accessible(ValueOf(window, QStringLiteral("勝率")), QAccessible::Name)), "勝率 —");
    EXPECT_FALSE(clear->isEnabled());
    EXPECT_FALSE(Button(window, QStringLiteral("この配り方で遊ぶ"))->isEnabled());
}

TEST(StatsWindow, TabGoesFromTheListThroughTheButtonsEachNamed)
{
    TRecordFake record{.Games = SevenGames()};
    TStatsWindow window(record.Access());
    Open(window);
    QTreeWidget& list = ListOf(window);
    EXPECT_EQ(QApplication::focusWidget(), &list);
    // The list's name is not fixed by this test, only that it has one; the same name is read again
    // below as the last stop.
    EXPECT_FALSE(Accessible(&list, QAccessible::Name).isEmpty());

    std::vector<std::string> visited;
    // Eight steps: the chart, the six buttons, then the list again, which shows that the Tab order
    // closes into a ring.
    for (int n = 0; n < 8; ++n) {
        // The key goes to whichever widget has the focus now, so each step starts where the last
        // one ended.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        visited.push_back(Text(Accessible(focus, QAccessible::Name)));
    }
    // Tab skips disabled buttons, so the full row depends on the record having games and one of
    // them being selected.
    EXPECT_EQ(visited, (std::vector<std::string>{"成績のグラフ", "この配り方で遊ぶ", "この配り方は揃えられますか",
                                                 "振り返る", "成績を消去", "取り込む…", "閉じる",
                                                 Text(Accessible(&list, QAccessible::Name))}));
}

// The picture beside the list shows the games the window read, and reads
// them again with it; a record that cannot be read has no picture.
TEST(StatsWindow, ThePictureBesideTheListShowsTheSameGamesAndFollowsRefresh)
{
    TRecordFake record{.Games = SevenGames()};
    TStatsWindow window(record.Access());
    Open(window);
    auto* chart = window.findChild<TGamesChart*>();
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(chart->isVisible());
    const QTreeWidget& list = ListOf(window);
    // Both positions count from the parent widget, so comparing them relies on the list and the
    // chart sharing one.
    EXPECT_GE(chart->geometry().left(), list.geometry().right());
    EXPECT_EQ(chart->geometry().top(), list.geometry().top());
    EXPECT_GE(chart->width(), chart->minimumSizeHint().width());
    EXPECT_GE(chart->height(), chart->minimumSizeHint().height());
    // Read afresh at each call, since the sentence changes with Refresh. It counts differently
    // from the figures: a give-up stands apart from the lost games, so the same seven games give
    // 負け1 here and 負け 2 there, and the rate is rounded to a whole number, 67% for 66.7%.
    const auto said = [&] { return Text(Accessible(chart, QAccessible::Description)); };
    // The open game has no mark: four won, the give-up and the game left.
    EXPECT_EQ(said(), "6ゲーム：勝ち4、ギブアップ1、負け1。最近6ゲームの勝率67%。最短の勝ち1分35秒。");

    record.Games = FiveGames();
    // Changing the fake does not reach the window by itself; Refresh makes it ask for the games
    // again.
    window.Refresh();
    // Five games less the open one leave four, three of them won: 75%. The quickest win is game 1
    // with 101 s, so 1分41秒.
    EXPECT_EQ(said(), "4ゲーム：勝ち3、ギブアップ1、負け0。最近4ゲームの勝率75%。最短の勝ち1分41秒。");
    record.Games = std::vector<TGameSummary>{};
    window.Refresh();
    // An empty record keeps the picture in place with a sentence of its own; only an unreadable
    // one hides it.
    EXPECT_EQ(said(), "まだゲームがありません。");
    EXPECT_TRUE(chart->isVisible());
    record.Games = std::nullopt;
    window.Refresh();
    EXPECT_FALSE(chart->isVisible());
}

// Every label shows its whole text, on whatever screen and at twice the usual
// font, and the window asks for room for the figures and ten games.
TEST(StatsWindow, TextsFitAtTwiceTheFontAndTenGamesShow)
{
    std::vector<TGameSummary> games = SevenGames();
    // Seven and five make twelve, more than the ten that must show, so the list really has rows
    // beyond the visible ones. The additions repeat the oldest game with ids of their own.
    for (int extra = 0; extra < 5; ++extra) {
        TGameSummary game = games.back();
        game.Id = 100 + extra;
        games.push_back(game);
    }
    for (const double grow : {1.0, 2.0}) {
        SCOPED_TRACE(grow);
        // Kept so that the larger font does not reach the next round or the tests after this one.
        const QFont before = QApplication::font();
        QFont font = before;
        font.setPointSizeF(font.pointSizeF() * grow);
        // Set before the window is built, so its sizes are worked out from this font from the
        // start.
        QApplication::setFont(font);
        TRecordFake record{.Games = games};
        {
            TStatsWindow window(record.Access());
            Open(window);
            // Fills the verdict label, which would otherwise be empty and be passed over by the
            // check below.
            Button(window, QStringLiteral("この配り方は揃えられますか"))->click();
            QCoreApplication::processEvents(); // the verdict takes its place
            for (QLabel* label : window.findChildren<QLabel*>()) {
                // A hidden or empty label has no text that could be cut off.
                if (!label->isVisible() || label->text().isEmpty())
                    continue;
                SCOPED_TRACE(Text(label->text()));
                EXPECT_TRUE(label->width() >= label->sizeHint().width() &&
                            label->height() >= label->sizeHint().height())
                    << label->width() << " x " << label->height() << " for " << label->sizeHint().width() << " x "
                    << label->sizeHint().height();
            }
            for (QPushButton* button : window.findChildren<QPushButton*>()) {
                SCOPED_TRACE(Text(button->text()));
                EXPECT_GE(button->width(), button->sizeHint().width());
            }

            // At the size it asks for, whatever the screen allows, the first
            // ten games show whole, every column whole.
            window.resize(window.sizeHint());
            // Lets the layout settle at the new size before the rows and columns are measured.
            QCoreApplication::processEvents();
            QTreeWidget& list = ListOf(window);
            // contains takes the whole rectangle of a row, so a tenth row that is cut off at the
            // bottom fails.
            for (int r = 0; r < 10; ++r)
                EXPECT_TRUE(list.viewport()->rect().contains(list.visualItemRect(list.topLevelItem(r)))) << r;
            int columns = 0;
            for (int c = 0; c < list.columnCount(); ++c) {
                // The header's own texts need room as well, and may be wider than the cells under
                // them.
                EXPECT_GE(list.columnWidth(c), list.header()->sectionSizeHint(c)) << c;
                for (int r = 0; r < 10; ++r) {
                    const QString text = list.topLevelItem(r)->text(c);
                    // Strictly wider than the text, because a cell also needs some margin around
                    // it.
                    EXPECT_GT(list.columnWidth(c), list.fontMetrics().horizontalAdvance(text)) << Text(text);
                }
                columns += list.columnWidth(c);
            }
            // Together the columns stay within the visible width, so the player need not scroll
            // sideways to read a row.
            EXPECT_LE(columns, list.viewport()->width());
            EXPECT_FALSE(list.horizontalScrollBar()->isVisible());
        }
        // Comes after the inner block, so the window is already gone when the font changes back.
        QApplication::setFont(before);
    }
}

} // namespace

TEST(StatsWindow, ImportingSaysWhatItDidAndReadsTheRecordAgain)
{
    TRecordFake record{.Games = SevenGames()};
    TStatsWindow window(record.Access());
    Open(window);
    // No file chosen: nothing is said, nothing read again.
    Button(window, QStringLiteral("取り込む…"))->click();
    EXPECT_EQ(record.Imports, 1);
    // A file taken: the window reads the record again and says what was done.
    record.ImportSaid = QStringLiteral("3ゲームを加え、2ゲームは既にあり、1ゲームは取り込めませんでした。");
    std::vector<TGameSummary> more = SevenGames();
    TGameSummary added = more.front();
    // An id of its own, so the added game is not the same one as the game it was copied from.
    added.Id = 99;
    more.push_back(added);
    // Stands in for what the import did to the record, and has to be in place before the click, as
    // the window reads the record again during it.
    record.Games = more;
    Button(window, QStringLiteral("取り込む…"))->click();
    EXPECT_EQ(record.Imports, 2);
    EXPECT_EQ(ListOf(window).topLevelItemCount(), static_cast<int>(more.size()));
    const QList<QLabel*> said = window.findChildren<QLabel*>();
    // The sentence may stand in whichever label the window uses, so the visible ones are searched
    // for exactly the text that Import returned.
    EXPECT_TRUE(std::any_of(said.begin(), said.end(), [&](const QLabel* label) {
        return label->isVisible() && label->text() == *record.ImportSaid;
    })) << "the sentence shows in the window";
}

TEST(StatsWindow, ReviewingOpensTheSelectedGamesReview)
{
    TRecordFake record{.Games = SevenGames()};
    TStatsWindow window(record.Access());
    Open(window);
    QTreeWidget& list = ListOf(window);
    list.setCurrentItem(list.topLevelItem(2));
    Button(window, QStringLiteral("振り返る"))->click();
    // Stops the test if nothing was opened, before the first entry is read below.
    ASSERT_EQ(record.Reviewed.size(), 1u);
    EXPECT_EQ(record.Reviewed[0].Id, (*record.Games)[2].Id) << "the game of the selected row, newest first";
    // Unlike playing a deal again, which closes the window, a review leaves it open.
    EXPECT_TRUE(window.isVisible()) << "the statistics stay open under the review";
}
