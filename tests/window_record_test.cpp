// The record of games in the window: a game left with 「終了」 comes back with
// Ctrl+R exactly as it stood (cards, stacking, undo and redo, the time, auto-
// play, its deal for 「ゲーム開始」); the menu and the tooltip offer it only
// while there is one; a record that does not replay is never dealt; a bad or
// unwritable record is said once, and play goes on. Each test program has a
// data folder of its own (WindowTestMain.cpp).
#include "GameHistory.h"
#include "GameRecorder.h"
#include "Solver.h"
#include "Store.h"
#include "StoreTexts.h"
#include "TovrelApp.h"
#include "TovrelU.h"
#include "window_test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace window_test;
using namespace std::chrono_literals;

QString RecordPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("record.sqlite"));
}

// What the player sees of the cards: where each lies on screen, whether it
// shows, and which lies over which.
struct TCardsShown {
    std::vector<QPoint> Corners;
    std::vector<bool> Visible;
    std::vector<int> Stacking; // slots, back to front
    friend bool operator==(const TCardsShown&, const TCardsShown&) = default;
};

TCardsShown CardsShown(TFormClock& form)
{
    TCardsShown shown;
    const TTrump& deck = *TFormSeam{form}.Deck();
    for (const TCard* card : deck.Cards) {
        shown.Corners.push_back(card->pos());
        shown.Visible.push_back(card->isVisible());
    }
    for (const QObject* child : form.ImageTable->children())
        if (const auto* card = qobject_cast<const TCard*>(child))
            shown.Stacking.push_back(card->Tag());
    return shown;
}

// Clears the data folder between tests: each starts with no record.
class Record : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir(QFileInfo(RecordPath()).path()).removeRecursively();
        Form = OpenForm(Clock);
    }
    void TearDown() override
    {
        if (Form)
            Form->close();
        Form.reset();
        QDir(QFileInfo(RecordPath()).path()).removeRecursively();
    }

    TFormSeam Seam() { return TFormSeam{*Form}; }
    TTable& Table() { return Seam().Table(); }

    // Plays the move the hint names, with the keys: the card's pile, then the
    // pile it goes to or Enter for the dial.
    void PlayHintedMove()
    {
        const THint hint = Hint(PositionOf(Table(), *Seam().Deck()));
        ASSERT_TRUE(hint.Move.has_value());
        QTest::keyClick(Form.get(), static_cast<Qt::Key>(Qt::Key_0 + hint.Move->From));
        if (rules::IsDial(hint.Move->To))
            QTest::keyClick(Form.get(), Qt::Key_Return);
        else
            QTest::keyClick(Form.get(), static_cast<Qt::Key>(Qt::Key_0 + hint.Move->To));
    }

    void Reopen()
    {
        Form->close();
        Form.reset();
        Form = OpenForm(Clock);
    }

    TManualClock Clock;
    std::unique_ptr<TFormClock> Form;
};

TEST_F(Record, AGameLeftWithTheCloseButtonComesBackAsItStood)
{
    TBoxWatch boxes;
    Seam().NewAction()->trigger(); // a shuffled deal
    ASSERT_TRUE(Table().Playing());
    const TState dealt = Table().State();
    for (int i = 0; i < 6; ++i)
        PlayHintedMove();
    ASSERT_GE(Table().History().Position(), 4) << "the hint's moves were played";
    // Two moves taken back, one made again: one left to redo.
    Seam().UndoAction()->trigger();
    Seam().UndoAction()->trigger();
    Seam().RedoAction()->trigger();
    ASSERT_TRUE(Table().CanRedo());
    QTest::mouseClick(Form->ButtonJidou, Qt::LeftButton); // auto-play on, with its sweep
    Clock.Now += 75s;
    Seam().CatchUp();
    const std::string time = Text(Form->PanelTime->text());
    ASSERT_EQ(time, "  1分15秒");

    const TState left = Table().State();
    const int position = Table().History().Position();
    const int length = Table().History().Length();
    Table().Undo();
    const TState beforeLast = Table().State();
    Table().Redo();
    const TCardsShown shown = CardsShown(*Form);
    const bool auto_ = Table().AutoMode();
    const std::string caption = Text(Form->ButtonJidou->text());

    QTest::mouseClick(Form->ButtonClose, Qt::LeftButton);
    Reopen();
    Clock.Now += 1000s; // a later start: the time goes on from what it showed
    EXPECT_FALSE(Table().Playing()) << "the designed start-up: no game until asked";
    Seam().ResumeAction()->trigger();
    ASSERT_TRUE(Table().Playing());
    EXPECT_EQ(Table().State(), left);
    EXPECT_EQ(Table().History().Position(), position);
    EXPECT_EQ(Table().History().Length(), length);
    EXPECT_EQ(CardsShown(*Form), shown);
    EXPECT_EQ(Table().AutoMode(), auto_);
    EXPECT_EQ(Text(Form->ButtonJidou->text()), caption);
    Seam().CatchUp();
    EXPECT_EQ(Text(Form->PanelTime->text()), time);
    Clock.Now += 5s;
    Seam().CatchUp();
    EXPECT_EQ(Text(Form->PanelTime->text()), "  1分20秒");

    // Undo and redo go on from where they stood.
    ASSERT_TRUE(Table().CanRedo());
    Seam().UndoAction()->trigger();
    EXPECT_EQ(Table().State(), beforeLast);
    Seam().RedoAction()->trigger();
    EXPECT_EQ(Table().State(), left);

    // 「ゲーム開始」 deals that game's deal again.
    Seam().StartAction()->trigger();
    EXPECT_EQ(Table().State().Places, dealt.Places);
    EXPECT_EQ(Table().State().Stacking, dealt.Stacking);
    EXPECT_EQ(Table().History().Length(), 0);
    EXPECT_EQ(boxes.Answered(), 0) << boxes.Seen.front().Text;
}

TEST_F(Record, TheMenuAndTheTooltipOfferAResumeOnlyWhileThereIsOne)
{
    const auto tooltip = [&] {
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), Form->ButtonStart->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(Form->ButtonStart, &help);
        return Text(Form->ButtonStart->toolTip());
    };
    EXPECT_FALSE(Seam().CanResume());
    EXPECT_EQ(tooltip(), "同じ配り方でもう一度配る（F5）");
    EXPECT_FALSE(QFile::exists(RecordPath())) << "looking wrote nothing";

    QTest::mouseClick(Form->ButtonStart, Qt::LeftButton);
    PlayHintedMove();
    // This program plays it: it is nobody's to resume.
    EXPECT_FALSE(Seam().CanResume());
    QTest::mouseClick(Form->ButtonClose, Qt::LeftButton);
    Reopen();
    EXPECT_TRUE(Seam().CanResume());
    EXPECT_EQ(tooltip(), "同じ配り方でもう一度配る（F5）。中断したゲームの再開は Ctrl+R");

    // A new game instead: the unfinished one stays in the record, and no
    // longer offers itself.
    Seam().NewAction()->trigger();
    EXPECT_FALSE(Seam().CanResume());
    EXPECT_EQ(tooltip(), "同じ配り方でもう一度配る（F5）");
    Seam().ResumeAction()->trigger(); // nothing to resume: the game on the table stays
    EXPECT_TRUE(Table().Playing());
    EXPECT_EQ(Table().History().Length(), 0);
}

TEST_F(Record, AWonOrGivenUpGameIsNotOffered)
{
    TBoxWatch boxes;
    for (QPushButton* end : {Form->ButtonGiveUp}) {
        QTest::mouseClick(Form->ButtonStart, Qt::LeftButton);
        PlayHintedMove();
        QTest::mouseClick(end, Qt::LeftButton);
        QTest::mouseClick(Form->ButtonClose, Qt::LeftButton);
        Reopen();
        EXPECT_FALSE(Seam().CanResume());
    }
    // Won: the sorted deal played to the end by the hint.
    QTest::mouseClick(Form->ButtonStart, Qt::LeftButton);
    for (int i = 0; i < 200 && Table().Playing(); ++i)
        PlayHintedMove();
    ASSERT_FALSE(Table().Playing()) << "the hint wins the sorted deal";
    QTest::mouseClick(Form->ButtonClose, Qt::LeftButton);
    Reopen();
    EXPECT_FALSE(Seam().CanResume());
    const std::optional<TGameRecord> won = TStore(RecordPath()).Load(2);
    ASSERT_TRUE(won);
    EXPECT_EQ(won->Result, TResult::Won);
    EXPECT_EQ(won->Position, static_cast<int>(won->Steps.size()));
    ASSERT_EQ(boxes.Answered(), 2);
}

TEST_F(Record, ARecordTheRulesRefuseIsReportedAndNeverDealt)
{
    // A game whose second step puts a card where the rules do not let it go.
    {
        TStore store(RecordPath(), {.Player = TPlayer{1, 1, QStringLiteral("another boot")}});
        TDeckOrder sorted{};
        for (int s = 0; s < SlotCount; ++s)
            sorted[s] = static_cast<std::uint8_t>(s);
        const std::optional<qint64> id =
            store.BeginGame(sorted, TDealt::Start, std::nullopt, QDateTime::currentDateTimeUtc());
        ASSERT_TRUE(id);
        TStepMove move;
        move.Slot = 0;
        move.Pile = 2;
        ASSERT_TRUE(store.AddStep(*id, 1, move, QByteArray(156, '\0'), 3));
    }
    TBoxWatch boxes;
    ASSERT_TRUE(Seam().CanResume()) << "the record reads back whole; only the rules can refuse it";
    Seam().ResumeAction()->trigger();
    QTest::qWait(20);
    EXPECT_FALSE(Table().Playing());
    ASSERT_EQ(boxes.Answered(), 1);
    EXPECT_EQ(boxes.Seen[0].Text, Text(store_texts::Unplayable()));
    EXPECT_EQ(boxes.Seen[0].Title, Text(ApplicationTitle(QCoreApplication::applicationFilePath())));
    EXPECT_FALSE(Seam().CanResume()) << "never offered again";
    // Kept, not deleted: read straight from the file.
    {
        QSqlDatabase file = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("look"));
        file.setDatabaseName(RecordPath());
        ASSERT_TRUE(file.open());
        QSqlQuery q(QStringLiteral("SELECT unplayable, (SELECT count(*) FROM step WHERE game = 1) FROM game "
                                   "WHERE id = 1"),
                    file);
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 1);
        EXPECT_EQ(q.value(1).toInt(), 1);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("look"));
}

TEST_F(Record, ABadFileIsKeptAsideWithOneMessageAndPlayGoesOn)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(RecordPath()).path()));
    const QByteArray garbage(4096, 'x');
    {
        QFile file(RecordPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    TBoxWatch boxes;
    QTest::mouseClick(Form->ButtonStart, Qt::LeftButton);
    PlayHintedMove();
    QTest::qWait(20);
    ASSERT_EQ(boxes.Answered(), 1);
    const QStringList aside =
        QDir(QFileInfo(RecordPath()).path()).entryList({QStringLiteral("record.sqlite.*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1) << "the bad file kept aside under one new name";
    EXPECT_NE(boxes.Seen[0].Text.find(Text(aside[0])), std::string::npos)
        << "the message names where the file went: " << boxes.Seen[0].Text;
    QFile kept(QDir(QFileInfo(RecordPath()).path()).filePath(aside[0]));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), garbage);

    // The fresh record keeps the game; no second message.
    PlayHintedMove();
    QTest::qWait(20);
    EXPECT_EQ(boxes.Answered(), 1);
    QTest::mouseClick(Form->ButtonClose, Qt::LeftButton);
    Reopen();
    EXPECT_TRUE(Seam().CanResume());
}

TEST_F(Record, WithNoPlaceToWriteTheGameSaysSoOnceAndPlaysOn)
{
    // The data folder would have to be made inside a plain file: not even the
    // superuser can.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString file = home.filePath(QStringLiteral("not-a-folder"));
    {
        QFile plain(file);
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    }
    const QByteArray before = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", file.toLocal8Bit());
    TBoxWatch boxes;
    QTest::mouseClick(Form->ButtonStart, Qt::LeftButton);
    for (int i = 0; i < 5; ++i)
        PlayHintedMove();
    Seam().UndoAction()->trigger();
    QTest::mouseClick(Form->ButtonNew, Qt::LeftButton);
    PlayHintedMove();
    QTest::qWait(20);
    qputenv("XDG_DATA_HOME", before);
    EXPECT_EQ(boxes.Answered(), 1) << "one message, the first time";
    EXPECT_TRUE(Table().Playing());
    EXPECT_EQ(Table().History().Position(), 1) << "play went on";
}

} // namespace
