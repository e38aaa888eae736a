// The record of games read back: a game's deal, steps, position and ending
// exactly as they were recorded; values that would not replay refused; the
// game to resume chosen among those no running program plays; and records
// that do not read back whole skipped, kept and reported.
#include "Store.h"
#include "StoreTexts.h"
#include "store_support.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace
{

// The 345 milliseconds are there on purpose: a record that kept whole seconds would fail the
// comparisons of start and end times.
const QDateTime Noon = QDateTime(QDate(2026, 12, 15), QTime(12, 0, 0, 345), QTimeZone::utc());

QDateTime Minutes(int m)
{
    return Noon.addSecs(60 * m);
}

// Begins a game as player and records steps 1 .. steps; fails the test if a
// call is not recorded.
qint64 RecordGame(const QString& path, const TPlayer& player, QDateTime started, int steps, int deck = 7)
{
    // The store closes when this function returns, but nothing calls Release. The game therefore
    // stays in the name of the given player, and whether others may resume it depends on whether
    // that player still runs.
    TStore store(path, {.Player = player});
    const std::optional<qint64> id = store.BeginGame(TestDeck(deck), TDealt::New, std::nullopt, started);
    EXPECT_TRUE(id.has_value());
    // The seconds are the total so far, not the time of one step: after three steps the game
    // stands at 30. The test of id in the loop condition keeps a failed BeginGame from being
    // dereferenced.
    for (int n = 1; id && n <= steps; ++n)
        EXPECT_TRUE(store.AddStep(*id, n, MoveOf(n), StateOf(n), 10 * n));
    EXPECT_EQ(store.TakeMessage(), QString());
    return id.value_or(0);
}

// The steps RecordGame writes, built from the same MoveOf and StateOf, so a game it recorded can
// be compared whole.
std::vector<TStepRecord> StepsUpTo(int count)
{
    std::vector<TStepRecord> steps;
    for (int n = 1; n <= count; ++n)
        steps.push_back({n, MoveOf(n), StateOf(n)});
    return steps;
}

TEST(StoreRecord, GameReadsBackExactlyWithItsUndosAndRedo)
{
    TRecordFolder folder;
    // Stored with StateOf(40) below instead of StateOf(6), so that an old step 6 left in place
    // would be noticed.
    const TStepMove replacing{TStepMove::TKind::Put, 40, 12, false};
    qint64 id = 0;
    {
        TStore store(folder.Path());
        const std::optional<qint64> begun = store.BeginGame(TestDeck(3), TDealt::Number, 1234, Noon);
        ASSERT_TRUE(begun);
        id = *begun;
        for (int n = 1; n <= 7; ++n)
            ASSERT_TRUE(store.AddStep(id, n, MoveOf(n), StateOf(n), 10 * n));
        ASSERT_TRUE(store.SetPosition(id, 6, 71)); // two undos
        ASSERT_TRUE(store.SetPosition(id, 5, 72));
        // A move after the undos drops steps 6 and 7.
        ASSERT_TRUE(store.AddStep(id, 6, replacing, StateOf(40), 80));
        // The position goes back to 5 while step 6 stays in the record. A position below the
        // number of steps is how a pending redo is kept.
        ASSERT_TRUE(store.SetPosition(id, 5, 81)); // undone again: step 6 waits for redo
        ASSERT_TRUE(store.SetAuto(id, true));
        ASSERT_TRUE(store.MarkHintUsed(id));
        // Time can be set without a step or a change of position. The last value written counts,
        // so 95 replaces the 81 of the line above.
        ASSERT_TRUE(store.SetSeconds(id, 95));
        EXPECT_EQ(store.TakeMessage(), QString());
    }

    // A new store on the same file, opened after the writer is gone, so what follows was really
    // written.
    TStore reader(folder.Path());
    const std::optional<TGameRecord> game = reader.Load(id);
    ASSERT_TRUE(game);
    EXPECT_EQ(game->Deck, TestDeck(3));
    EXPECT_EQ(game->Dealt, TDealt::Number);
    EXPECT_EQ(game->DealNumber, 1234);
    EXPECT_EQ(game->StartedAt, Noon);
    EXPECT_EQ(game->Seconds, 95);
    EXPECT_TRUE(game->AutoPlay);
    EXPECT_EQ(game->Position, 5);
    EXPECT_EQ(game->Result, TResult::NotEnded);
    // A game that has not ended has an invalid end time, which goes together with
    // TResult::NotEnded.
    EXPECT_FALSE(game->EndedAt.isValid());
    EXPECT_TRUE(game->Offered);
    // No call above sets this directly; it follows from moving the position back with SetPosition.
    EXPECT_TRUE(game->UndoUsed);
    EXPECT_TRUE(game->HintUsed);
    EXPECT_EQ(game->Moves, 8); // the two moves taken back and replaced count too
    // Steps 1 to 5 are the first ones, step 6 is the replacement, and there is no step 7: the move
    // made after the undos removed it.
    std::vector<TStepRecord> steps = StepsUpTo(5);
    steps.push_back({6, replacing, StateOf(40)});
    EXPECT_EQ(game->Steps, steps);
    EXPECT_EQ(reader.TakeMessage(), QString());
}

TEST(StoreRecord, HowAGameWasDealtAndHowItEndedReadBack)
{
    struct TRow {
        const char* Name;
        TDealt Dealt;
        std::optional<qint64> Number;
        bool Won;
        bool Undo; // a step taken back and made again
        TResult Result;
    };
    // The first and last deal numbers are both allowed. A game dealt with TDealt::Start may have a
    // number or none, while the rows with TDealt::Number need one and those with TDealt::New have
    // none.
    const TRow rows[] = {
        {"dealt again and won", TDealt::Start, std::nullopt, true, false, TResult::Won},
        {"shuffled and given up", TDealt::New, std::nullopt, false, true, TResult::GivenUp},
        {"dealt by the first number and won", TDealt::Number, FirstDealNumber, true, true, TResult::Won},
        {"dealt by the last number and given up", TDealt::Number, LastDealNumber, false, false, TResult::GivenUp},
        {"a numbered deal dealt again, keeping its number, and given up", TDealt::Start, 1234, false, false,
         TResult::GivenUp},
    };
    // The rows share one record, so it gains a game each time round and each load by id must pick
    // the right one among them.
    TRecordFolder folder;
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TStore store(folder.Path());
        const std::optional<qint64> id = store.BeginGame(TestDeck(5), row.Dealt, row.Number, Noon);
        ASSERT_TRUE(id);
        ASSERT_TRUE(store.AddStep(*id, 1, MoveOf(1), StateOf(1), 3));
        ASSERT_TRUE(store.AddStep(*id, 2, MoveOf(2), StateOf(2), 4));
        if (row.Undo) {
            ASSERT_TRUE(store.SetPosition(*id, 1, 5));
            // A redo is a change of position, not a new step. That is why the count of moves below
            // is 2 in every row, with or without the undo.
            ASSERT_TRUE(store.SetPosition(*id, 2, 6));
        }
        ASSERT_TRUE(store.EndGame(*id, row.Won, 61, Minutes(1)));
        // Nothing more happens to an ended game.
        EXPECT_FALSE(store.AddStep(*id, 3, MoveOf(3), StateOf(3), 62));
        EXPECT_FALSE(store.SetSeconds(*id, 63));
        // Tries to end the game again with the opposite result and a later time. The checks below
        // still expect the first result, 61 seconds and Minutes(1), so the first ending stands.
        EXPECT_FALSE(store.EndGame(*id, !row.Won, 64, Minutes(2)));

        // Load returns the record by value, so it outlives the temporary store it was read with.
        const std::optional<TGameRecord> game = TStore(folder.Path()).Load(*id);
        ASSERT_TRUE(game);
        EXPECT_EQ(game->Dealt, row.Dealt);
        EXPECT_EQ(game->DealNumber, row.Number);
        EXPECT_EQ(game->Result, row.Result);
        EXPECT_EQ(game->EndedAt, Minutes(1));
        EXPECT_EQ(game->Seconds, 61);
        EXPECT_EQ(game->Position, 2);
        EXPECT_EQ(game->Moves, 2);
        EXPECT_EQ(game->UndoUsed, row.Undo);
        EXPECT_FALSE(game->HintUsed);
        // Ending a game also withdraws it from being resumed.
        EXPECT_FALSE(game->Offered);
        EXPECT_EQ(game->Steps, StepsUpTo(2));
        EXPECT_EQ(store.TakeMessage(), QString());
    }
}

TEST(StoreRecord, ValuesThatWouldNotReplayAreRefusedAndChangeNothing)
{
    TRecordFolder folder;
    TStore store(folder.Path());
    const std::optional<qint64> begun = store.BeginGame(TestDeck(), TDealt::New, std::nullopt, Noon);
    ASSERT_TRUE(begun);
    const qint64 id = *begun;
    ASSERT_TRUE(store.AddStep(id, 1, MoveOf(1), StateOf(1), 5));
    ASSERT_TRUE(store.AddStep(id, 2, MoveOf(2), StateOf(2), 6));
    // The whole game as it stands after two good steps. Every refused call is followed by a
    // comparison with it, so a call that fails but writes part of its change is caught too.
    const std::optional<TGameRecord> before = store.Load(id);
    ASSERT_TRUE(before);

    // Still 52 entries, but one card is there twice and another is missing, so checking the length
    // would not be enough.
    TDeckOrder twice = TestDeck();
    twice[10] = twice[11];
    const auto put = [](int slot, int pile) {
        return TStepMove{TStepMove::TKind::Put, static_cast<std::uint8_t>(slot), static_cast<std::uint8_t>(pile)};
    };
    struct TRow {
        const char* Name;
        // The calls are stored here and run in the loop below. They capture by reference, so they
        // use the same store and id as the checks around them.
        std::function<bool()> Call;
    };
    // Several rows sit just past a limit: slot 52 where slots run from 0 to 51, position 3 in a
    // game of two steps, and the MostStateBytes, MostCount and LastDealNumber limits plus one. A
    // limit moved by one in the store would therefore be noticed here.
    const TRow rows[] = {
        {"a step that skips one", [&] { return store.AddStep(id, 4, MoveOf(4), StateOf(4), 7); }},
        {"a step numbered like the last", [&] { return store.AddStep(id, 2, MoveOf(2), StateOf(2), 7); }},
        {"step 0", [&] { return store.AddStep(id, 0, MoveOf(1), StateOf(1), 7); }},
        {"a card from slot 52", [&] { return store.AddStep(id, 3, put(52, 1), StateOf(3), 7); }},
        {"a card onto pile 0", [&] { return store.AddStep(id, 3, put(4, 0), StateOf(3), 7); }},
        {"a card onto pile 21", [&] { return store.AddStep(id, 3, put(4, 21), StateOf(3), 7); }},
        {"a sweep that names a card",
         [&] {
             return store.AddStep(id, 3, {TStepMove::TKind::Sweep, 4, 0, true}, StateOf(3), 7);
         }},
        {"a step without a state", [&] { return store.AddStep(id, 3, MoveOf(3), QByteArray(), 7); }},
        {"a step of a game that is not there", [&] { return store.AddStep(id + 1, 1, MoveOf(1), StateOf(1), 7); }},
        {"a position past the steps", [&] { return store.SetPosition(id, 3, 7); }},
        {"a position before the first", [&] { return store.SetPosition(id, -1, 7); }},
        {"negative seconds", [&] { return store.SetSeconds(id, -1); }},
        {"a deck with a card twice",
         [&] { return store.BeginGame(twice, TDealt::New, std::nullopt, Noon).has_value(); }},
        {"a numbered deal without its number",
         [&] { return store.BeginGame(TestDeck(), TDealt::Number, std::nullopt, Noon).has_value(); }},
        {"a deal numbered 0", [&] { return store.BeginGame(TestDeck(), TDealt::Number, 0, Noon).has_value(); }},
        {"a deal numbered past the last",
         [&] { return store.BeginGame(TestDeck(), TDealt::Number, LastDealNumber + 1, Noon).has_value(); }},
        {"a step numbered past the most a record keeps",
         [&] { return store.AddStep(id, record::MostSteps + 1, MoveOf(3), StateOf(3), 7); }},
        {"a state longer than any table's",
         [&] { return store.AddStep(id, 3, MoveOf(3), QByteArray(record::MostStateBytes + 1, 'x'), 7); }},
        {"seconds past the most a record keeps",
         [&] { return store.AddStep(id, 3, MoveOf(3), StateOf(3), record::MostCount + 1); }},
        {"an end after the most seconds", [&] { return store.EndGame(id, true, record::MostCount + 1, Noon); }},
        {"a shuffled deal with a number",
         [&] { return store.BeginGame(TestDeck(), TDealt::New, 5, Noon).has_value(); }},
        {"a game begun at no time",
         [&] { return store.BeginGame(TestDeck(), TDealt::New, std::nullopt, QDateTime()).has_value(); }},
        {"the end of a game that is not there", [&] { return store.EndGame(id + 1, true, 7, Noon); }},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_FALSE(row.Call());
        EXPECT_EQ(store.Load(id), before);
        // The next id must stay empty. This covers the rows that name id + 1 and also the
        // BeginGame rows, where a game let in by mistake could appear under it.
        EXPECT_FALSE(store.Load(id + 1).has_value());
        // A refused value is an error of the call and not of the record: later games must still be
        // recorded, and the user is told nothing.
        EXPECT_TRUE(store.Recording());
        EXPECT_EQ(store.TakeMessage(), QString());
    }
}

TEST(StoreRecord, NothingIsWrittenBeforeTheFirstGameStarts)
{
    TRecordFolder folder;
    const QString path = folder.Folder() + QStringLiteral("/data/Tovrel/record.sqlite");
    TStore store(path);
    // From here to Release, every call meets a record that does not exist. Each must answer no
    // without making the file or its folders, and without counting that as a failure.
    EXPECT_FALSE(store.HasResumable());
    EXPECT_FALSE(store.ClaimResumable().has_value());
    EXPECT_FALSE(store.Load(1).has_value());
    EXPECT_FALSE(store.Claim(1));
    EXPECT_FALSE(store.AddStep(1, 1, MoveOf(1), StateOf(1), 1));
    EXPECT_FALSE(store.SetSeconds(1, 1));
    EXPECT_FALSE(store.Release(1));
    EXPECT_FALSE(QFileInfo::exists(folder.Folder() + QStringLiteral("/data")));
    EXPECT_EQ(store.TakeMessage(), QString());
    EXPECT_TRUE(store.Recording());

    // The first game is what makes the folders and the file, through the same store that has just
    // answered no to everything else.
    EXPECT_TRUE(store.BeginGame(TestDeck(), TDealt::Start, std::nullopt, Noon).has_value());
    EXPECT_TRUE(QFileInfo::exists(path));
}

// Whether a game left behind by a player is offered to this program.
TEST(StoreRecord, ResumesAGameOnlyWhenNoRunningProgramPlaysIt)
{
    TGate hold;
    // A real child process that waits at the gate, so its player counts as running until
    // hold.Open() is called after the rows.
    TChild running([&] {
        hold.Wait();
        return QJsonObject();
    });
    const TPlayer self = TPlayer::Self();
    struct TRow {
        const char* Name;
        TPlayer Player;
        bool Release; // the player quit and let the game go
        bool Free;
    };
    // The last two rows show that a pid is not enough to name a program. The pid of this test is
    // certainly alive, but with another start time or another boot it means a different process,
    // and the game is free.
    const TRow rows[] = {
        {"let go when its program quit", NoProgram(1), true, true},
        {"played by a running program", running.Player(), false, false},
        {"left by a program that was killed", KilledProgram(), false, true},
        {"left by a process whose pid now names another", {self.Pid, self.StartTicks + 1, self.BootId}, false, true},
        {"left in another boot", {self.Pid, self.StartTicks, QStringLiteral("another boot")}, false, true},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TRecordFolder folder;
        const qint64 id = RecordGame(folder.Path(), row.Player, Noon, 3);
        // Done through a store opened as the same player, as that program itself would do on
        // quitting.
        if (row.Release) {
            ASSERT_TRUE(TStore(folder.Path(), {.Player = row.Player}).Release(id));
        }

        TStore store(folder.Path()); // this program
        // Asked twice before the claim: HasResumable just looks, so it must not take the game or
        // change the next answer.
        EXPECT_EQ(store.HasResumable(), row.Free);
        EXPECT_EQ(store.HasResumable(), row.Free); // looking took nothing
        const std::optional<TGameRecord> resumed = store.ClaimResumable();
        EXPECT_EQ(resumed.has_value(), row.Free);
        if (resumed) {
            EXPECT_EQ(resumed->Id, id);
            EXPECT_EQ(resumed->Position, 3);
            EXPECT_EQ(resumed->Steps, StepsUpTo(3));
        }
        // Now this program (or the running one) plays it: nobody else gets it.
        TStore other(folder.Path(), {.Player = NoProgram(9)});
        // After the claim the game belongs to this process, which is running, so another player is
        // refused both when it looks for a game and when it names this one by id. In the row that
        // is not free, the child's hold has the same effect.
        EXPECT_FALSE(other.HasResumable());
        EXPECT_FALSE(other.ClaimResumable().has_value());
        EXPECT_FALSE(other.Claim(id));
        EXPECT_EQ(store.TakeMessage() + other.TakeMessage(), QString());
    }
    hold.Open();
    running.Result();
}

TEST(StoreRecord, EachProgramResumesTheMostRecentGameThatStillOffersItself)
{
    TRecordFolder folder;
    const QString path = folder.Path();
    // Start times rise from minute 1 to minute 6 in the order the games are made. That order
    // decides which game is the most recent when one is resumed.
    const qint64 oldest = RecordGame(path, NoProgram(1), Minutes(1), 2);
    const qint64 won = RecordGame(path, NoProgram(2), Minutes(2), 2);
    const qint64 givenUp = RecordGame(path, NoProgram(3), Minutes(3), 2);
    // The program that began this one began another before it quit.
    const qint64 leftForAnother = RecordGame(path, NoProgram(4), Minutes(4), 2);
    // Begun by the same player as the game before, NoProgram(4). Beginning a game withdraws the
    // one that player left unfinished, so leftForAnother is no longer offered.
    const qint64 another = RecordGame(path, NoProgram(4), Minutes(5), 2);
    const qint64 unplayable = RecordGame(path, NoProgram(6), Minutes(6), 2);
    {
        // Each game is ended, released or marked through a store opened as the player that began
        // it.
        TStore store(path, {.Player = NoProgram(2)});
        ASSERT_TRUE(store.EndGame(won, true, 10, Minutes(10)));
        ASSERT_TRUE(TStore(path, {.Player = NoProgram(3)}).EndGame(givenUp, false, 10, Minutes(10)));
        ASSERT_TRUE(TStore(path, {.Player = NoProgram(4)}).Release(another));
        TStore six(path, {.Player = NoProgram(6)});
        // The newest game of all drops out here, so the first claim below has to pass over it.
        ASSERT_TRUE(six.MarkUnplayable(unplayable));
        EXPECT_EQ(six.TakeMessage(), store_texts::Unplayable());
    }

    // Two programs running at once: each resumes a game of its own.
    TGate hold;
    TChild second([&] {
        hold.Wait();
        return QJsonObject();
    });
    TStore first(path);
    // This store runs in the test process but acts for the child. The two claims below therefore
    // come from two different players, both running.
    TStore secondStore(path, {.Player = second.Player()});
    // Looking back from the newest, minute 6 is unplayable, so this claim gets minute 5. The
    // second claim finds that one taken, minute 4 withdrawn and minutes 3 and 2 ended, and gets
    // minute 1.
    const std::optional<TGameRecord> firstGame = first.ClaimResumable();
    const std::optional<TGameRecord> secondGame = secondStore.ClaimResumable();
    ASSERT_TRUE(firstGame);
    ASSERT_TRUE(secondGame);
    EXPECT_EQ(firstGame->Id, another);
    EXPECT_EQ(secondGame->Id, oldest);

    // The first starts another game instead: the one it was offered stays in
    // the record, not ended, and no longer offers itself.
    ASSERT_TRUE(first.BeginGame(TestDeck(), TDealt::New, std::nullopt, Minutes(20)).has_value());
    const std::optional<TGameRecord> declined = first.Load(another);
    ASSERT_TRUE(declined);
    EXPECT_EQ(declined->Result, TResult::NotEnded);
    EXPECT_FALSE(declined->Offered);
    EXPECT_EQ(declined->Steps, StepsUpTo(2));
    // Nothing is free now: the oldest game is held by the child, the new one by this process, and
    // the others are ended, withdrawn or unplayable.
    EXPECT_FALSE(TStore(path, {.Player = NoProgram(30)}).ClaimResumable().has_value());

    // When the second quits, its game offers itself again.
    ASSERT_TRUE(secondStore.Release(oldest));
    const std::optional<TGameRecord> third = TStore(path, {.Player = NoProgram(31)}).ClaimResumable();
    ASSERT_TRUE(third);
    EXPECT_EQ(third->Id, oldest);
    // A withdrawn game still loads by its id; what it loses is the offer to be resumed.
    const std::optional<TGameRecord> left = TStore(path).Load(leftForAnother);
    ASSERT_TRUE(left);
    EXPECT_FALSE(left->Offered);

    // A program that resumes a game while it plays another leaves that one.
    TStore fourth(path, {.Player = NoProgram(32)});
    // NoProgram(31) claimed this game above and did not release it. The claim works all the same,
    // because that player is not running.
    ASSERT_TRUE(fourth.Claim(oldest));
    // Leave differs from Release: Release, used above, lets the game offer itself again, while
    // Leave withdraws the offer and keeps the game unended with its steps.
    ASSERT_TRUE(fourth.Leave(oldest));
    const std::optional<TGameRecord> leftByFourth = fourth.Load(oldest);
    ASSERT_TRUE(leftByFourth);
    EXPECT_EQ(leftByFourth->Result, TResult::NotEnded);
    EXPECT_FALSE(leftByFourth->Offered);
    EXPECT_EQ(leftByFourth->Steps, StepsUpTo(2));
    EXPECT_FALSE(TStore(path, {.Player = NoProgram(33)}).HasResumable());
    EXPECT_EQ(first.TakeMessage() + secondStore.TakeMessage(), QString());
    hold.Open();
    second.Result();
}

TEST(StoreRecord, ANewGameInsteadOfAResumeLeavesTheResumableGameButNotAnotherProgramsGame)
{
    TRecordFolder folder;
    const QString path = folder.Path();
    // Its program is dead and did not release it, so this is the game offered to the next start.
    const qint64 killed = RecordGame(path, KilledProgram(), Minutes(1), 2);
    TGate hold;
    TChild running([&] {
        hold.Wait();
        return QJsonObject();
    });
    // Newer than the game of the killed program, but held by a running one, so it must be passed
    // over and left alone.
    const qint64 playedElsewhere = RecordGame(path, running.Player(), Minutes(2), 3);

    TStore store(path);
    ASSERT_TRUE(store.HasResumable());
    // Declines without claiming first. The new game is begun afterwards, as when a player turns
    // the offer down and starts afresh.
    ASSERT_TRUE(store.Decline());
    ASSERT_TRUE(store.BeginGame(TestDeck(), TDealt::Start, std::nullopt, Minutes(3)).has_value());
    const std::optional<TGameRecord> declined = store.Load(killed);
    ASSERT_TRUE(declined);
    EXPECT_EQ(declined->Result, TResult::NotEnded);
    EXPECT_FALSE(declined->Offered);
    EXPECT_EQ(declined->Steps, StepsUpTo(2));

    // The other program's game stays its own, and offers itself once it quits.
    ASSERT_TRUE(TStore(path, {.Player = running.Player()}).Release(playedElsewhere));
    // That this game can still be claimed shows that neither Decline nor BeginGame touched it. The
    // game begun at minute 3 is newer but is held by this running process, so it is not the one
    // returned.
    const std::optional<TGameRecord> later = TStore(path, {.Player = NoProgram(40)}).ClaimResumable();
    ASSERT_TRUE(later);
    EXPECT_EQ(later->Id, playedElsewhere);
    EXPECT_EQ(store.TakeMessage(), QString());
    hold.Open();
    running.Result();
}

// Records spoiled in the file, one way each: the game is skipped, reported,
// marked so that it is never offered again, and kept with its steps.
TEST(StoreRecord, AGameThatDoesNotReadBackWholeIsSkippedReportedAndKept)
{
    TDeckOrder twice = TestDeck();
    twice[0] = twice[51];
    // The deck as the raw bytes the database column holds, one for each slot, copied so that they
    // can be bound as a blob.
    const QByteArray deckTwice(reinterpret_cast<const char*>(twice.data()), record::Slots);
    struct TRow {
        const char* Name;
        QString Sql;
        QVariantList Values; // the damaged game's id is bound last
        // How many steps the damage itself removes, so that the count at the end is not mistaken
        // for a loss caused by the store.
        int StepsDeleted = 0;
    };
    // Each statement spoils one thing in a game of three steps that was good before. Position 4 is
    // one past its last step, and deleting step 2 leaves steps 1 and 3 with a hole between them.
    const TRow rows[] = {
        {"a deck with a card twice", QStringLiteral("UPDATE game SET deck = ? WHERE id = ?"), {deckTwice}},
        {"a deck of 51 cards", QStringLiteral("UPDATE game SET deck = substr(deck, 1, 51) WHERE id = ?"), {}},
        {"a card put onto pile 21", QStringLiteral("UPDATE step SET pile = 21 WHERE n = 2 AND game = ?"), {}},
        {"a card from slot 60", QStringLiteral("UPDATE step SET slot = 60 WHERE n = 1 AND game = ?"), {}},
        {"a step of an unknown kind", QStringLiteral("UPDATE step SET kind = 4 WHERE n = 1 AND game = ?"), {}},
        {"a gap in the steps", QStringLiteral("DELETE FROM step WHERE n = 2 AND game = ?"), {}, 1},
        {"a position past the steps", QStringLiteral("UPDATE game SET position = 4 WHERE id = ?"), {}},
        {"seconds written as text", QStringLiteral("UPDATE game SET seconds = 'abc' WHERE id = ?"), {}},
        {"an unknown way of dealing", QStringLiteral("UPDATE game SET dealt = 7 WHERE id = ?"), {}},
        {"a shuffle with a number", QStringLiteral("UPDATE game SET deal_number = 5 WHERE id = ?"), {}},
        {"a deal chosen by number without one", QStringLiteral("UPDATE game SET dealt = 2 WHERE id = ?"), {}},
        {"a state that is empty", QStringLiteral("UPDATE step SET state = x'' WHERE n = 3 AND game = ?"), {}},
        {"a start that is no time", QStringLiteral("UPDATE game SET started_at = 'yesterday' WHERE id = ?"), {}},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TRecordFolder folder;
        const qint64 whole = RecordGame(folder.Path(), NoProgram(1), Minutes(1), 3);
        // The damaged game is the newer of the two, so the claim meets it first. It must then go
        // on to the older, whole game instead of giving up.
        const qint64 damaged = RecordGame(folder.Path(), NoProgram(2), Minutes(2), 3);
        qint64 stepsBefore = 0;
        {
            TRawDb raw(folder.Path());
            // Counted over both games and before the damage, so this is 3 + 3 = 6. The inner block
            // closes the raw connection before the store opens the record.
            stepsBefore = raw.Value(QStringLiteral("SELECT count(*) FROM step")).toLongLong();
            ASSERT_TRUE(raw.Exec(row.Sql, row.Values + QVariantList{damaged}));
        }
        TStore store(folder.Path());
        const std::optional<TGameRecord> resumed = store.ClaimResumable();
        ASSERT_TRUE(resumed);
        EXPECT_EQ(resumed->Id, whole);
        EXPECT_EQ(store.TakeMessage(), store_texts::Unplayable());
        // The spoiled game is refused when asked for by its id as well, not just passed over when
        // a game is resumed.
        EXPECT_FALSE(store.Load(damaged).has_value());
        EXPECT_EQ(store.TakeMessage(), QString()); // reported once

        TRawDb raw(folder.Path());
        EXPECT_EQ(raw.Value(QStringLiteral("SELECT unplayable FROM game WHERE id = ?"), {damaged}).toInt(), 1);
        const qint64 stepsAfter = raw.Value(QStringLiteral("SELECT count(*) FROM step")).toLongLong();
        // The row with the gap expects 6 - 1 = 5 steps and the others 6: skipping a game must not
        // delete what is left of it.
        EXPECT_EQ(stepsAfter, stepsBefore - row.StepsDeleted);
    }
}

TEST(StoreRecord, AGameTheRulesRefuseOnReplayIsNeverOfferedAgain)
{
    TRecordFolder folder;
    const qint64 id = RecordGame(folder.Path(), NoProgram(1), Noon, 4);
    TStore store(folder.Path());
    const std::optional<TGameRecord> resumed = store.ClaimResumable();
    ASSERT_TRUE(resumed);
    ASSERT_EQ(resumed->Id, id);
    // The window's replay found a step the rules refuse.
    ASSERT_TRUE(store.MarkUnplayable(id));
    EXPECT_EQ(store.TakeMessage(), store_texts::Unplayable());
    // Releasing normally makes a game offer itself again. The mark has to outlast that, or the
    // next start would be offered the same game.
    ASSERT_TRUE(store.Release(id));
    // Step 5 would be the right number after four steps, so the refusal comes from the state of
    // the game and not from the numbering.
    EXPECT_FALSE(store.AddStep(id, 5, MoveOf(5), StateOf(5), 1));

    // The three ways to get at a game are tried, each with a new store, so the mark must have been
    // written to the file.
    EXPECT_FALSE(TStore(folder.Path()).HasResumable());
    EXPECT_FALSE(TStore(folder.Path()).ClaimResumable().has_value());
    EXPECT_FALSE(TStore(folder.Path()).Claim(id));
    TRawDb raw(folder.Path());
    EXPECT_EQ(raw.Value(QStringLiteral("SELECT count(*) FROM step WHERE game = ?"), {id}).toInt(), 4);
}

} // namespace
