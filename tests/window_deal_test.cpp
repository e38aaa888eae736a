// Numbered deals, the solver's word on a deal, and a deal played again from
// the statistics, in the window: the dialog's word about a number that is no
// deal's breaks its lines between phrases only, whatever the font and the
// screen's scale (ctest runs this on a plain screen and on one that Qt
// magnifies twice); Ctrl+D deals the number typed, and nothing
// for a number that is no deal's; the deck keeps its number through
// 「ゲーム開始」 and loses it with 「新しいゲーム」, and the record says how each
// game was dealt; 「この配り方は揃えられますか」 answers from the deal and from
// the table; 「この配り方で遊ぶ」 deals a past game's deck again. Each test
// program has a data folder of its own (WindowTestMain.cpp).
#include "DealDialog.h"
#include "DealtTable.h"
#include "GameHistory.h"
#include "GameRecorder.h"
#include "Solver.h"
#include "StatsWindow.h"
#include "Store.h"
#include "TovrelU.h"
#include "window_test_support.h"

#include "Coach.h"
#include "Deals.h"
#include <QAbstractButton>
#include <QDate>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTextLayout>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{

using namespace window_test;

QString RecordPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("record.sqlite"));
}

// The cards of the deck's slots, slot 0 first, by name ("9H").
std::vector<std::string> SlotNames(const TDeck& deck)
{
    std::vector<std::string> names;
    for (int s = 0; s < SlotCount; ++s)
        names.push_back(card_names::NameIn(deck, s));
    return names;
}

// The identity codes of an order, as the record keeps a deck.
TDeckOrder Codes(const std::array<TIdentity, SlotCount>& order)
{
    TDeckOrder codes{};
    for (int s = 0; s < SlotCount; ++s)
        codes[s] = static_cast<std::uint8_t>(IdentityCode(order[s]));
    return codes;
}

const std::string NoDealWord = "1から2147483647までの数字を入れてください。";

TEST(DealNumber, IsReadFromDigitsOfEitherWidthWithSpacesAround)
{
    struct TCase {
        const char* Typed;
        std::optional<qint64> Read;
    };
    const std::vector<TCase> cases = {
        {"1", 1},
        {"2147483647", 2147483647},
        {"  42 ", 42},
        {"007", 7},
        {"１２３４５", 12345}, // full-width digits
        {"\u3000８\u3000", 8}, // ideographic spaces round a full-width digit
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"0", std::nullopt},
        {"2147483648", std::nullopt},              // one past the last deal
        {"99999999999999999999999", std::nullopt}, // past any integer
        {"-5", std::nullopt},
        {"+5", std::nullopt},
        {"12a", std::nullopt},
        {"1 2", std::nullopt},
        {"3.0", std::nullopt},
        {"\u0661\u0662", std::nullopt}, // digits of another script
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TDealDialog::ParseDealNumber(QString::fromUtf8(c.Typed)), c.Read) << "typed: \"" << c.Typed << '"';
}

// The lines of a label's text as the label lays them out: at its font, in
// the room inside its margins, broken at word boundaries when it wraps.
struct TLaidOut {
    std::vector<int> Breaks; // where each line after the first starts
    qreal Widest = 0;        // the longest line's width
    qreal Height = 0;        // all the lines
    int Room = 0;            // the width they had
};

TLaidOut LinesOf(const QLabel& label)
{
    const QRect room = label.contentsRect().adjusted(label.margin(), label.margin(), -label.margin(), -label.margin());
    QTextLayout layout(label.text(), label.font());
    QTextOption option;
    option.setWrapMode(label.wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(option);
    TLaidOut out;
    out.Room = room.width();
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(room.width());
        line.setPosition({0, out.Height});
        out.Height += line.height();
        out.Widest = std::max(out.Widest, line.naturalTextWidth());
        if (line.textStart() > 0)
            out.Breaks.push_back(line.textStart());
    }
    layout.endLayout();
    return out;
}

TEST(DealDialogLayout, TheWordAboutAWrongNumberBreaksOnlyBetweenPhrasesAndShowsWhole)
{
    // The sentence's phrases: a line may end after one, never inside one
    // (「入れ／てください」 reads as two words).
    const std::vector<QString> phrases = {QStringLiteral("1から"), QStringLiteral("2147483647までの"),
                                          QStringLiteral("数字を"), QStringLiteral("入れてください。")};
    std::vector<int> between;
    int end = 0;
    for (const QString& phrase : phrases)
        between.push_back(end += static_cast<int>(phrase.size()));
    ASSERT_EQ(Text(phrases[0] + phrases[1] + phrases[2] + phrases[3]), NoDealWord);

    const QFont plain = QApplication::font();
    for (const double larger : {1.0, 1.5, 2.0}) {
        QFont font = plain;
        font.setPointSizeF(plain.pointSizeF() * larger);
        TDealDialog dialog(std::nullopt);
        dialog.setFont(font);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        const QSize opened = dialog.size();
        QTest::keyClicks(dialog.Field(), "0");
        QTest::keyClick(dialog.Field(), Qt::Key_Return);
        QCoreApplication::sendPostedEvents(); // the dialog takes its new size
        QCoreApplication::processEvents();
        ASSERT_EQ(Text(dialog.Problem()), NoDealWord);

        const QLabel* label = nullptr;
        for (const QLabel* candidate : dialog.findChildren<QLabel*>())
            if (candidate->isVisible() && candidate->text() == dialog.Problem())
                label = candidate;
        ASSERT_NE(label, nullptr) << "the word shows";
        const TLaidOut lines = LinesOf(*label);
        const std::string at = Text(QStringLiteral("font %1pt").arg(font.pointSizeF()));
        for (const int start : lines.Breaks)
            EXPECT_TRUE(std::count(between.begin(), between.end(), start) == 1)
                << at << ": a line starts at 「" << Text(label->text().mid(start)) << "」";
        EXPECT_LE(lines.Widest, lines.Room) << at << ": a line runs past the label's width";
        EXPECT_LE(lines.Height, label->contentsRect().height()) << at << ": the label is too low for its lines";
        EXPECT_TRUE(dialog.rect().contains(label->geometry())) << at << ": the label lies outside the dialog";
        // The dialog had room for the word from the start: its buttons stay
        // where the player clicked.
        EXPECT_EQ(dialog.size(), opened) << at;
    }
}

// Each test starts with no record, and a window whose wakes it works by hand.
class Deal : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir(QFileInfo(RecordPath()).path()).removeRecursively();
        Form = OpenForm(Clock);
        // A click on the rules text hides it, and the card keys reach the table.
        QTest::mouseClick(Form->MemoRule->viewport(), Qt::LeftButton);
        ASSERT_TRUE(Form->MemoRule->isHidden());
    }
    void TearDown() override
    {
        Form->close();
        Form.reset();
        QDir(QFileInfo(RecordPath()).path()).removeRecursively();
    }

    TFormSeam Seam() { return TFormSeam{*Form}; }
    TTable& Table() { return Seam().Table(); }

    // The record of the game on the table, read from the file.
    TGameRecord RecordedGame()
    {
        const std::optional<qint64> id = Seam().RecordedGame();
        EXPECT_TRUE(id.has_value()) << "the game on the table is recorded";
        const std::optional<TGameRecord> game = TStore(RecordPath()).Load(id.value_or(0));
        EXPECT_TRUE(game.has_value());
        return game.value_or(TGameRecord{});
    }

    // A key as the player types it, to the window once it is active again.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(Form.get()));
        QTest::keyClick(Form->windowHandle(), key, modifiers);
    }

    // Plays the move the hint names, with the keys.
    void PlayHintedMove()
    {
        const THint hint = Hint(PositionOf(Table(), *Seam().Deck()));
        ASSERT_TRUE(hint.Move.has_value());
        const int before = Table().History().Position();
        Key(static_cast<Qt::Key>(Qt::Key_0 + hint.Move->From));
        Key(rules::IsDial(hint.Move->To) ? Qt::Key_Return : static_cast<Qt::Key>(Qt::Key_0 + hint.Move->To));
        ASSERT_EQ(Table().History().Position(), before + 1) << "the hinted move was made";
    }

    // Ctrl+D: the dialog it opens.
    TDealDialog& OpenDealDialog()
    {
        Key(Qt::Key_D, Qt::ControlModifier);
        TDealDialog* dialog = Seam().DealDialog();
        EXPECT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog != nullptr && dialog->isVisible());
        return *dialog;
    }

    // The table shows the deal made from this order (the deck's order before
    // the deal), as a table of its own deals it: every card where it lies, and
    // the deck's slots as the deal leaves them.
    void ExpectDealtFrom(const std::array<TIdentity, SlotCount>& order)
    {
        ASSERT_TRUE(Table().Playing());
        const TDealtTable dealt(order);
        EXPECT_EQ(SlotNames(*Seam().Deck()), SlotNames(dealt.Deck));
        EXPECT_EQ(Table().State().Places, dealt.Table.State().Places);
        EXPECT_EQ(PositionOf(Table(), *Seam().Deck()), DealtPosition(order));
        EXPECT_EQ(Table().History().Length(), 0);
    }

    TManualClock Clock;
    std::unique_ptr<TFormClock> Form;
};

TEST_F(Deal, CtrlDDealsTheNumberTypedWithoutDrawingFromTheGamesChance)
{
    const std::uint32_t seed = Seam().Random().Seed;
    TDealDialog& dialog = OpenDealDialog();
    EXPECT_EQ(Text(dialog.windowTitle()), "番号を指定して配る");
    EXPECT_EQ(Text(dialog.Field()->text()), "") << "no number while the deck has none";
    QTest::keyClicks(dialog.Field(), "12345");
    QTest::mouseClick(dialog.DealButton(), Qt::LeftButton);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Seam().DealDialog(), nullptr) << "the dialog is gone";

    ExpectDealtFrom(NumberedOrder(12345));
    EXPECT_EQ(Seam().Random().Seed, seed);
    EXPECT_EQ(Seam().DeckNumber(), 12345);
    const TGameRecord game = RecordedGame();
    EXPECT_EQ(game.Dealt, TDealt::Number);
    EXPECT_EQ(game.DealNumber, 12345);
    EXPECT_EQ(game.Deck, Codes(NumberedOrder(12345)));
}

TEST_F(Deal, TheDialogOffersTheDecksNumberAndDealsNothingForANumberThatIsNoDeals)
{
    Form->DealNumber(7);
    TDealDialog& dialog = OpenDealDialog();
    EXPECT_EQ(Text(dialog.Field()->text()), "7");
    EXPECT_EQ(Text(dialog.Field()->selectedText()), "7") << "typing replaces it";
    EXPECT_EQ(Text(dialog.Problem()), "");

    const qint64 game = Seam().RecordedGame().value_or(0);
    for (const char* bad : {"", "0", "abc", "-3", "2147483648"}) {
        dialog.Field()->setText(QString::fromUtf8(bad));
        QTest::keyClick(dialog.Field(), Qt::Key_Return); // 「配る」 is the default button
        QCoreApplication::processEvents();
        ASSERT_EQ(Seam().DealDialog(), &dialog) << "typed: " << bad;
        EXPECT_TRUE(dialog.isVisible()) << "typed: " << bad;
        EXPECT_EQ(Text(dialog.Problem()), NoDealWord) << "typed: " << bad;
        EXPECT_EQ(Text(dialog.Field()->accessibleDescription()), NoDealWord);
    }
    EXPECT_EQ(Seam().RecordedGame(), game) << "nothing was dealt";
    EXPECT_EQ(Seam().DeckNumber(), 7);
    QTest::keyClick(dialog.Field(), Qt::Key_5);
    EXPECT_EQ(Text(dialog.Problem()), "") << "the word goes once the player types again";

    // Escape leaves the table as it was.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Seam().DealDialog(), nullptr);
    EXPECT_EQ(Seam().RecordedGame(), game);

    // Full-width digits deal as well.
    TDealDialog& again = OpenDealDialog();
    again.Field()->setText(QStringLiteral("　３　"));
    QTest::mouseClick(again.DealButton(), Qt::LeftButton);
    ExpectDealtFrom(NumberedOrder(3));
    EXPECT_EQ(Seam().DeckNumber(), 3);
}

TEST_F(Deal, GameStartDealsANumberedDealAgainAndANewGameForgetsTheNumber)
{
    Form->DealNumber(29);
    const TState dealt = Table().State();
    EXPECT_EQ(RecordedGame().Deck, Codes(NumberedOrder(29)));
    PlayHintedMove();
    PlayHintedMove();
    ASSERT_EQ(Table().History().Position(), 2);

    Seam().StartAction()->trigger();
    EXPECT_EQ(Table().State().Places, dealt.Places);
    EXPECT_EQ(Table().State().Stacking, dealt.Stacking);
    ExpectDealtFrom(NumberedOrder(29));
    EXPECT_EQ(Seam().DeckNumber(), 29);
    const TGameRecord again = RecordedGame();
    EXPECT_EQ(again.Dealt, TDealt::Start);
    EXPECT_EQ(again.DealNumber, 29) << "the deck still lies as deal 29";
    EXPECT_EQ(DealtPosition(IdentitiesOf(again.Deck)), DealtPosition(NumberedOrder(29)));

    Seam().NewAction()->trigger();
    EXPECT_EQ(Seam().DeckNumber(), std::nullopt);
    const TGameRecord shuffled = RecordedGame();
    EXPECT_EQ(shuffled.Dealt, TDealt::New);
    EXPECT_EQ(shuffled.DealNumber, std::nullopt);
    // The shuffled deck has no number: 「ゲーム開始」 deals it with none, and
    // the dialog offers none.
    Seam().StartAction()->trigger();
    EXPECT_EQ(RecordedGame().DealNumber, std::nullopt);
    EXPECT_EQ(Text(OpenDealDialog().Field()->text()), "");
}

TEST_F(Deal, AGameTakenUpAgainKeepsItsDealsNumber)
{
    Form->DealNumber(12);
    PlayHintedMove();
    QTest::mouseClick(Form->ButtonClose, Qt::LeftButton);
    Form.reset();
    Form = OpenForm(Clock);
    EXPECT_EQ(Seam().DeckNumber(), std::nullopt);
    Seam().ResumeAction()->trigger();
    ASSERT_TRUE(Table().Playing());
    EXPECT_EQ(Seam().DeckNumber(), 12);
    Seam().StartAction()->trigger();
    const TGameRecord again = RecordedGame();
    EXPECT_EQ(again.Dealt, TDealt::Start);
    EXPECT_EQ(again.DealNumber, 12);
}

TEST_F(Deal, TheSolversWordComesFromTheDealAndFromTheTable)
{
    struct TCase {
        std::optional<qint64> Number; // none: the sorted first deal of 「ゲーム開始」
        std::vector<Qt::Key> Keys;    // played before asking
        std::string Said;
    };
    const std::vector<TCase> cases = {
        {std::nullopt, {}, "配ったときから：揃えられます\nいまの局面から：揃えられます"},
        {85, {}, "配ったときから：もう揃いません\nいまの局面から：もう揃いません"},
        // The six's top card onto the four loses deal 29.
        {29, {Qt::Key_6, Qt::Key_4}, "配ったときから：揃えられます\nいまの局面から：もう揃いません"},
    };
    TBoxWatch boxes;
    Seam().JudgeAction()->trigger();
    EXPECT_EQ(boxes.Answered(), 0) << "no game, no word";
    for (const TCase& c : cases) {
        if (c.Number)
            Form->DealNumber(*c.Number);
        else
            Seam().StartAction()->trigger();
        for (const Qt::Key key : c.Keys)
            Key(key);
        ASSERT_EQ(Table().History().Position(), c.Keys.empty() ? 0 : 1);
        boxes.Seen.clear();
        Seam().JudgeAction()->trigger();
        ASSERT_EQ(boxes.Answered(), 1);
        EXPECT_EQ(boxes.Seen[0].Text, c.Said);
        EXPECT_EQ(boxes.Seen[0].Icon, QMessageBox::NoIcon);
        EXPECT_TRUE(Table().Playing()) << "the game goes on";
    }
    // The word waits while a card is in the hand.
    Key(Qt::Key_1);
    ASSERT_TRUE(Table().KeyHolding());
    boxes.Seen.clear();
    Seam().JudgeAction()->trigger();
    EXPECT_EQ(boxes.Answered(), 0);
}

TEST_F(Deal, AGameFromTheStatisticsIsDealtAgainAsANewGame)
{
    TBoxWatch boxes;
    // Deal 12, given up after a move; dealt again with 「ゲーム開始」, given up
    // likewise; then a shuffled deal with a move.
    Form->DealNumber(12);
    PlayHintedMove();
    QTest::mouseClick(Form->ButtonGiveUp, Qt::LeftButton);
    Seam().StartAction()->trigger();
    PlayHintedMove();
    QTest::mouseClick(Form->ButtonGiveUp, Qt::LeftButton);
    Seam().NewAction()->trigger();
    const TDeckOrder shuffled = RecordedGame().Deck;
    PlayHintedMove();
    const qint64 newest = Seam().RecordedGame().value_or(0);

    Key(Qt::Key_I, Qt::ControlModifier);
    TStatsWindow* stats = Seam().StatsWindow();
    ASSERT_NE(stats, nullptr);
    EXPECT_TRUE(stats->isVisible());
    EXPECT_EQ(stats->windowModality(), Qt::WindowModal);
    Seam().StatsAction()->trigger();
    EXPECT_EQ(Seam().StatsWindow(), stats) << "one window at a time";

    // The list shows the three, newest first: the first deal of 12 is the last row.
    auto* list = stats->findChild<QAbstractItemView*>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->model()->rowCount(), 3);
    list->setCurrentIndex(list->model()->index(2, 0));
    QPushButton* play = nullptr;
    for (QPushButton* button : stats->findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("この配り方で遊ぶ"))
            play = button;
    ASSERT_NE(play, nullptr);
    QTest::mouseClick(play, Qt::LeftButton);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Seam().StatsWindow(), nullptr) << "the window closed";

    ExpectDealtFrom(NumberedOrder(12));
    EXPECT_EQ(Seam().DeckNumber(), 12);
    const TGameRecord replay = RecordedGame();
    EXPECT_EQ(replay.Dealt, TDealt::Number);
    EXPECT_EQ(replay.DealNumber, 12);
    EXPECT_EQ(replay.Deck, Codes(NumberedOrder(12)));
    EXPECT_GT(replay.Id, newest);
    PlayHintedMove();
    std::optional<std::vector<TGameSummary>> games = TStore(RecordPath()).Games();
    ASSERT_TRUE(games && games->size() == 4);
    EXPECT_EQ(games->front().Id, replay.Id) << "the newest game is the one dealt again";

    // The solver's word on a game: from its deal, and, for the game on the
    // table, from where it stands too.
    const TStatsWindow::TAccess access = Seam().StatsAccess();
    const std::string onTable = Text(access.Judge(games->front()));
    EXPECT_EQ(onTable.rfind("配ったときから：", 0), 0u) << onTable;
    EXPECT_NE(onTable.find("\nいまの局面から："), std::string::npos) << onTable;
    const std::string past = Text(access.Judge(games->back()));
    EXPECT_EQ(past.rfind("配ったときから：", 0), 0u) << past;
    EXPECT_EQ(past.find('\n'), std::string::npos) << past;

    // Deal 12 dealt again with 「ゲーム開始」 is dealt by its number.
    const TGameSummary restarted = games->at(2);
    ASSERT_EQ(restarted.Dealt, TDealt::Start);
    ASSERT_EQ(restarted.DealNumber, 12);
    access.PlayAgain(restarted);
    ExpectDealtFrom(NumberedOrder(12));
    const TGameRecord byNumber = RecordedGame();
    EXPECT_EQ(byNumber.Dealt, TDealt::Number);
    EXPECT_EQ(byNumber.DealNumber, 12);
    EXPECT_EQ(byNumber.Deck, Codes(NumberedOrder(12)));

    // A game with no number is dealt as 「ゲーム開始」 deals its deck.
    const TGameSummary unnumbered = games->at(1);
    ASSERT_EQ(unnumbered.Id, newest);
    access.PlayAgain(unnumbered);
    ExpectDealtFrom(IdentitiesOf(shuffled));
    EXPECT_EQ(Seam().DeckNumber(), std::nullopt);
    const TGameRecord start = RecordedGame();
    EXPECT_EQ(start.Dealt, TDealt::Start);
    EXPECT_EQ(start.DealNumber, std::nullopt);
    EXPECT_EQ(start.Deck, shuffled);
    EXPECT_EQ(boxes.Answered(), 2) << "the give-ups' messages, and no other";
}

TEST_F(Deal, TodaysDealIsTheDaysNumberedDealAndDrawsNothingFromTheGamesChance)
{
    const std::uint32_t seed = Seam().Random().Seed;
    const QDate today = QDate::currentDate();
    const deals::TTodaysDeal expected = deals::TodaysDeal(today.year(), today.month(), today.day());
    Key(Qt::Key_T, Qt::ControlModifier);
    ExpectDealtFrom(NumberedOrder(expected.Number));
    EXPECT_EQ(Seam().Random().Seed, seed);
    EXPECT_EQ(Seam().DeckNumber(), expected.Number);
    const TGameRecord game = RecordedGame();
    EXPECT_EQ(game.Dealt, TDealt::Today);
    EXPECT_EQ(game.DealNumber, expected.Number);
    // 「ゲーム開始」 afterwards deals it again, as for any deal.
    PlayHintedMove();
    Seam().StartAction()->trigger();
    ExpectDealtFrom(NumberedOrder(expected.Number));
    EXPECT_EQ(RecordedGame().DealNumber, expected.Number);
}

TEST_F(Deal, AWinnableDealComesFromAGeneratorOfItsOwnAndTheSolverWinsIt)
{
    const std::uint32_t seed = Seam().Random().Seed;
    Seam().WinnableState() = 17;
    std::uint64_t state = 17;
    for (int game = 0; game < 2; ++game) {
        SCOPED_TRACE(game);
        const std::int64_t number = deals::WinnableDeal(state);
        Key(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        ExpectDealtFrom(NumberedOrder(number));
        EXPECT_EQ(Seam().DeckNumber(), number);
        const TGameRecord recorded = RecordedGame();
        EXPECT_EQ(recorded.Dealt, TDealt::Number) << "recorded with its number";
        EXPECT_EQ(recorded.DealNumber, number);
        EXPECT_EQ(Solve(DealtPosition(NumberedOrder(number))).Verdict, TVerdict::Won);
    }
    EXPECT_EQ(Seam().WinnableState(), state);
    EXPECT_EQ(Seam().Random().Seed, seed) << "the game's own source of chance is left alone";
}

// --- the coach -------------------------------------------------------------------

namespace
{
// Answers the next box that opens by the button of this caption, noting its
// text and its buttons' captions.
struct TChoice {
    std::string Text;
    std::vector<std::string> Buttons;
};
TChoice ChooseInNextBox(const std::function<void()>& open, const QString& caption)
{
    TChoice seen;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible())
            return;
        poll.stop();
        seen.Text = Text(box->text());
        QAbstractButton* chosen = nullptr;
        for (QAbstractButton* button : box->buttons()) {
            seen.Buttons.push_back(Text(button->text()));
            if (button->text() == caption)
                chosen = button;
        }
        if (chosen == nullptr)
            chosen = box->buttons().value(0);
        QTimer::singleShot(0, chosen, &QAbstractButton::click);
    });
    poll.start();
    open();
    poll.stop();
    return seen;
}
} // namespace

TEST_F(Deal, TheCoachSaysWhereTheGameWasLostAndTakesItBackToBeforeThatStep)
{
    struct TCase {
        qint64 Number;
        std::vector<Qt::Key> Keys; // played before asking
        std::string Said;
    };
    // Deal 29: the six's top card onto the four loses it (a first lost step
    // the solver's own tests and the coach's brute force agree on); deal 85
    // cannot be won from the deal; deal 29 untouched can.
    const std::vector<TCase> cases = {
        {29, {}, "まだ揃えられます。"},
        {85, {}, "この配り方は、配ったときから揃えられません。"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Number);
        Form->DealNumber(c.Number);
        const TChoice seen = ChooseInNextBox([&] { Seam().LostStepAction()->trigger(); }, QStringLiteral("OK"));
        EXPECT_EQ(seen.Text, c.Said);
        EXPECT_EQ(seen.Buttons.size(), 1u);
    }

    Form->DealNumber(29);
    const TState dealt = Table().State();
    Key(Qt::Key_6);
    Key(Qt::Key_4);
    ASSERT_EQ(Table().History().Position(), 1);
    const TState after = Table().State();
    // Closed, the table stays as it is.
    TChoice seen = ChooseInNextBox([&] { Seam().LostStepAction()->trigger(); }, QStringLiteral("閉じる"));
    EXPECT_EQ(seen.Text, "1手目（ハートの6を4番目の山へ）で揃わなくなりました。");
    EXPECT_EQ(seen.Buttons, (std::vector<std::string>{"その手の前に戻す", "閉じる"}));
    EXPECT_EQ(Table().State(), after);
    // Taken back: the table as before the step, as undo leaves it, and redo
    // brings the step back.
    seen = ChooseInNextBox([&] { Seam().LostStepAction()->trigger(); }, QStringLiteral("その手の前に戻す"));
    EXPECT_EQ(Table().History().Position(), 0);
    EXPECT_EQ(Table().State(), dealt);
    EXPECT_TRUE(Table().CanRedo());
    const TGameRecord recorded = RecordedGame();
    EXPECT_EQ(recorded.Position, 0) << "the record stands where the table does";
    EXPECT_TRUE(recorded.UndoUsed) << "going back counts as taking moves back";
    Seam().RedoAction()->trigger();
    EXPECT_EQ(Table().State(), after);
}

TEST_F(Deal, TheDemonstrationPlaysTheSolversLineToTheWinAndIsRecordedAsTheDemonstrations)
{
    Seam().DemoTimer().setInterval(0);
    Form->DealNumber(13);
    const TDemonstration line = Demonstration(PositionOf(Table(), *Seam().Deck()));
    ASSERT_EQ(line.Verdict, TVerdict::Won);
    TBoxWatch boxes(Form->PanelTime);
    Seam().DemonstrateAction()->trigger();
    for (int wait = 0; wait < 2000 && Table().Playing(); ++wait)
        QTest::qWait(5);
    ASSERT_FALSE(Table().Playing()) << "the line ends the game";
    ASSERT_EQ(boxes.Answered(), 1);
    EXPECT_NE(boxes.Seen[0].Text.find("おめでとう"), std::string::npos) << "it ends on screen as a win does";
    EXPECT_EQ(boxes.Seen[0].PanelColour, clFuchsia);
    TStore store(RecordPath());
    const std::optional<std::vector<TGameSummary>> games = store.Games();
    ASSERT_TRUE(games && !games->empty());
    const TGameRecord game = store.Load(games->front().Id).value_or(TGameRecord{});
    EXPECT_EQ(game.Result, TResult::Demonstrated);
    EXPECT_EQ(game.Position, static_cast<int>(line.Line.size())) << "every move of the line is a step of the record";
}

TEST_F(Deal, AKeyStopsTheDemonstrationWhereItIsAndPlayGoesOn)
{
    Seam().DemoTimer().setInterval(20);
    Form->DealNumber(13);
    Seam().DemonstrateAction()->trigger();
    for (int wait = 0; wait < 400 && Table().History().Position() < 2; ++wait)
        QTest::qWait(5);
    ASSERT_GE(Table().History().Position(), 2);
    Key(Qt::Key_Space);
    const int stopped = Table().History().Position();
    QTest::qWait(100);
    EXPECT_EQ(Table().History().Position(), stopped) << "no move after the key";
    EXPECT_TRUE(Table().Playing());
    const TGameRecord game = RecordedGame();
    EXPECT_TRUE(game.HintUsed) << "a game the demonstration helped";
    EXPECT_EQ(game.Result, TResult::NotEnded);
    // The table plays on: the hint's next move is taken.
    PlayHintedMove();
    EXPECT_EQ(Table().History().Position(), stopped + 1);
}

TEST_F(Deal, FromALostPositionTheDemonstrationSaysSoAndPlaysNothing)
{
    Form->DealNumber(85);
    TBoxWatch boxes;
    Seam().DemonstrateAction()->trigger();
    ASSERT_EQ(boxes.Answered(), 1);
    EXPECT_EQ(boxes.Seen[0].Text, "この局面からはもう揃いません。");
    EXPECT_EQ(Table().History().Position(), 0);
    EXPECT_FALSE(Seam().DemoTimer().isActive());
}

TEST_F(Deal, TheReviewOfTheGameOnTheTablePlaysOnFromTheStepChosenAsAGameOfItsOwn)
{
    Form->DealNumber(29);
    Key(Qt::Key_6);
    Key(Qt::Key_4);
    const TState after = Table().State();
    const std::optional<qint64> first = Seam().RecordedGame();
    Seam().ReviewAction()->trigger();
    TReviewWindow* review = Seam().ReviewWindow();
    ASSERT_NE(review, nullptr);
    for (int wait = 0; wait < 400 && !review->Reviewed(); ++wait)
        QTest::qWait(5);
    ASSERT_TRUE(review->Reviewed());
    EXPECT_EQ(review->LostStep(), 1);
    EXPECT_EQ(review->Position(), 1) << "the step that lost the game is selected";
    // 「この局面から遊ぶ」, the default button.
    QTest::keyClick(review, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(Table().History().Position(), 1);
    EXPECT_EQ(Table().State(), after);
    EXPECT_NE(Seam().RecordedGame(), first) << "a game of its own";
    const TGameRecord game = RecordedGame();
    EXPECT_EQ(game.Position, 1);
    EXPECT_EQ(game.DealNumber, 29);
    EXPECT_TRUE(game.HintUsed) << "a game begun from a review has had help";
}

} // namespace
