// The main window's place in the record: kept and read back as it was left,
// nothing at a first start (and nothing made, not even a database opened, to
// find that out), values out of range read as nothing, and a record of the
// version that had no place brought up to date with every game.
#include "Store.h"
#include "StoreTexts.h"
#include "store_support.h"

#include <QSqlDatabase>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <utility>

namespace
{

const QDateTime Noon = QDateTime(QDate(2026, 12, 15), QTime(12, 0), QTimeZone::utc());

} // namespace

// Failures print a place as its numbers.
void PrintTo(const TWindowPlace& place, std::ostream* out)
{
    *out << place.Width << "x" << place.Height << (place.Maximised ? " maximised" : "")
         << (place.FullScreen ? " full screen" : "");
}

namespace
{

TEST(StorePlace, ThePlaceKeptLastIsReadBackByTheNextStart)
{
    // The sizes 1 and 100000 are the two ends of the range and are still kept; the refused list
    // further down takes 0 and 100001, just outside it. The last place sets both flags, since one
    // does not rule out the other.
    const TWindowPlace places[] = {
        {960, 644, false, false}, {1, 1, false, false},     {100000, 100000, false, false},
        {1280, 800, true, false}, {1280, 800, false, true}, {700, 500, true, true},
    };
    TRecordFolder folder;
    for (const TWindowPlace& place : places) {
        SCOPED_TRACE(testing::PrintToString(place));
        {
            // The inner block destroys this store before the next one opens, so the second read
            // has to come from the file and not from anything the first store remembers.
            TStore store(folder.Path());
            EXPECT_TRUE(store.KeepWindowPlace(place));
            EXPECT_EQ(store.WindowPlace(), place);
            EXPECT_EQ(store.TakeMessage(), QString());
        }
        TStore next(folder.Path());
        EXPECT_EQ(next.WindowPlace(), place);
        EXPECT_EQ(next.TakeMessage(), QString());
    }
    // One row, replaced each time.
    EXPECT_EQ(TRawDb(folder.Path()).Value(QStringLiteral("SELECT count(*) FROM window_place")).toInt(), 1);
}

TEST(StorePlace, KeepingThePlaceMakesTheRecordAndLeavesTheGamesAsTheyAre)
{
    TRecordFolder folder;
    const QString path = folder.Folder() + QStringLiteral("/data/Tovrel/record.sqlite");
    {
        TStore store(path, {.Player = NoProgram(1)});
        ASSERT_TRUE(store.KeepWindowPlace({800, 600, false, false}));
        EXPECT_TRUE(QFileInfo::exists(path));
        const std::optional<std::vector<TGameSummary>> games = store.Games();
        ASSERT_TRUE(games);
        EXPECT_TRUE(games->empty());
        EXPECT_FALSE(store.HasResumable());

        const std::optional<qint64> id = store.BeginGame(TestDeck(), TDealt::New, std::nullopt, Noon);
        ASSERT_TRUE(id);
        ASSERT_TRUE(store.AddStep(*id, 1, MoveOf(1), StateOf(1), 4));
        // Written while a game is under way. The claim below must still find position 1 and 4
        // seconds, the values AddStep passed, so a place write that disturbed the game would show.
        ASSERT_TRUE(store.KeepWindowPlace({1024, 700, true, false}));
        EXPECT_EQ(store.TakeMessage(), QString());
    }
    // Another player opens the record and nobody released the game first: the claim works because
    // the player that began it does not count as running.
    TStore store(path, {.Player = NoProgram(2)});
    const std::optional<TGameRecord> game = store.ClaimResumable();
    ASSERT_TRUE(game);
    EXPECT_EQ(game->Position, 1);
    EXPECT_EQ(game->Seconds, 4);
    EXPECT_EQ(store.WindowPlace(), (TWindowPlace{1024, 700, true, false}));
}

TEST(StorePlace, AFirstStartReadsNoPlaceAndMakesNothingNorOpensAnyDatabase)
{
    TRecordFolder folder;
    const QString path = folder.Folder() + QStringLiteral("/data/Tovrel/record.sqlite");
    // Taken before the store is made, so a connection left open by its constructor or by either
    // read would show as a longer list.
    const QStringList connections = QSqlDatabase::connectionNames();
    TStore store(path);
    EXPECT_EQ(store.WindowPlace(), std::nullopt);
    EXPECT_EQ(store.WindowPlace(), std::nullopt);
    EXPECT_EQ(QSqlDatabase::connectionNames(), connections);
    EXPECT_FALSE(QFileInfo::exists(folder.Folder() + QStringLiteral("/data")));
    EXPECT_EQ(store.TakeMessage(), QString());
    // A missing record is an ordinary first start and not a failure, so recording stays on.
    EXPECT_TRUE(store.Recording());

    // A record with games in it, but no place kept yet: nothing either.
    TStore player(folder.Path());
    ASSERT_TRUE(player.BeginGame(TestDeck(), TDealt::Start, std::nullopt, Noon).has_value());
    EXPECT_EQ(TStore(folder.Path()).WindowPlace(), std::nullopt);
}

TEST(StorePlace, APlaceOutOfRangeIsNeitherKeptNorRead)
{
    const TWindowPlace refused[] = {
        {0, 600, false, false},      {800, 0, true, false},      {-5, 600, false, false},
        {100001, 600, false, false}, {800, 100001, false, true},
    };
    TRecordFolder folder;
    TStore store(folder.Path());
    for (const TWindowPlace& place : refused) {
        SCOPED_TRACE(testing::PrintToString(place));
        EXPECT_FALSE(store.KeepWindowPlace(place));
        // The file must still be absent after a refusal, so the range has to be checked before the
        // record is made.
        EXPECT_FALSE(QFileInfo::exists(folder.Path()));
    }
    EXPECT_EQ(store.TakeMessage(), QString());
    EXPECT_TRUE(store.Recording());

    // Rows another program wrote: each reads as no place at all.
    struct TRow {
        const char* Name;
        QVariantList Values; // width, height, maximised, full screen
    };
    // Plain conversions would let some of these pass: 800.5 cut to an int gives 800, and 2 or -1
    // taken as a bool is true. The reader has to check the type and the exact value. 1LL << 40 is
    // 1099511627776, more than a 32-bit int holds.
    const TRow rows[] = {
        {"no width", {0, 600, 0, 0}},
        {"a negative height", {800, -1, 0, 0}},
        {"a width past the largest", {100001, 600, 0, 0}},
        {"a height past any int", {800, 1LL << 40, 0, 0}},
        {"a width in text", {QStringLiteral("wide"), 600, 0, 0}},
        {"a width with a fraction", {800.5, 600, 0, 0}},
        {"maximised neither yes nor no", {800, 600, 2, 0}},
        {"full screen below no", {800, 600, 0, -1}},
    };
    // The UPDATE below changes a row that exists. Without this valid one there would be nothing to
    // spoil, and the reads would find no place for the wrong reason.
    ASSERT_TRUE(store.KeepWindowPlace({800, 600, false, false}));
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        ASSERT_TRUE(TRawDb(folder.Path())
                        .Exec(QStringLiteral("UPDATE window_place SET width = ?, height = ?, maximised = ?, "
                                             "full_screen = ?"),
                              row.Values));
        TStore reader(folder.Path());
        EXPECT_EQ(reader.WindowPlace(), std::nullopt);
        // A place that cannot be used counts as absent, not as a damaged record: there is no
        // message and recording goes on.
        EXPECT_EQ(reader.TakeMessage(), QString());
        EXPECT_TRUE(reader.Recording());
    }
}

// The version that kept no place: its games come through the migrations
// exactly as that version wrote them, each given an identity of its own.
TEST(StorePlace, ARecordOfTheVersionWithoutAPlaceKeepsEveryGameAndGainsAPlace)
{
    TRecordFolder folder;
    std::vector<TGameRecord> games;
    // Three different games: the first won after 4 steps, the second dealt by number 77 with 5
    // steps, the third with 6 steps but standing at step 3, as after three undos.
    for (int g = 0; g < 3; ++g) {
        TGameRecord game;
        game.Id = g + 1;
        game.Deck = TestDeck(g);
        game.Dealt = g == 1 ? TDealt::Number : TDealt::New;
        game.DealNumber = g == 1 ? std::optional<qint64>(77) : std::nullopt;
        game.StartedAt = Noon.addSecs(60 * g);
        for (int n = 1; n <= 4 + g; ++n)
            game.Steps.push_back({n, MoveOf(n), StateOf(n)});
        game.Moves = 4 + g;
        game.Position = g == 2 ? 3 : game.Moves;
        game.Seconds = 10 * game.Moves;
        game.Offered = g != 0;
        if (g == 0) {
            game.Result = TResult::Won;
            game.EndedAt = Noon.addSecs(99);
        }
        games.push_back(game);
    }
    MakeEarlierRecord(folder.Path(), 1, games);

    TStore store(folder.Path(), {.Player = NoProgram(2)});
    EXPECT_EQ(store.WindowPlace(), std::nullopt);
    EXPECT_EQ(store.TakeMessage(), QString());
    QStringList uids;
    for (const TGameRecord& game : games) {
        std::optional<TGameRecord> read = store.Load(game.Id);
        ASSERT_TRUE(read) << game.Id;
        EXPECT_TRUE(IsUid(read->Uid)) << read->Uid.toStdString();
        EXPECT_FALSE(uids.contains(read->Uid));
        // Moves the identity into the list of those seen and leaves the field blank. The games
        // built above set none, so the comparison below can then cover the whole record.
        uids << std::exchange(read->Uid, QString());
        EXPECT_EQ(*read, game) << game.Id;
    }
    const std::optional<std::vector<TGameSummary>> listed = store.Games();
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->size(), games.size());
    EXPECT_TRUE(store.KeepWindowPlace({900, 650, false, false}));
    EXPECT_EQ(TStore(folder.Path()).WindowPlace(), (TWindowPlace{900, 650, false, false}));
    EXPECT_EQ(store.TakeMessage(), QString());
    // The version stored in the file equals the number of migrations, so another migration needs
    // no edit here.
    EXPECT_EQ(TRawDb(folder.Path()).Value(QStringLiteral("PRAGMA user_version")).toInt(),
              static_cast<int>(schema::Migrations().size()));
    EXPECT_TRUE(folder.Aside().isEmpty());
}

} // namespace
