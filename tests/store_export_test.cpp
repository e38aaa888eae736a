// A record that travels: the whole record written out as an export and read
// back into an empty record exactly (every game, its steps, the figures); the
// table of games as a spreadsheet reads it; an import of another machine's
// record file or export in every case that matters (the same file twice, an
// overlapping record, a damaged file, a newer one, a game whose steps the
// rules refuse), nothing recorded here changed and the file read never
// written; two machines that trade records ending with the same statistics;
// and the games of an earlier version given the same identity whether their
// file is read as it is or after its migration.
#include "GameRecorder.h"
#include "RecordExport.h"
#include "Schema.h"
#include "Statistics.h"
#include "Store.h"
#include "StoreTexts.h"
#include "store_real_games.h"
#include "store_support.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace record_export;

namespace
{

// Every game of a record with its steps, by identity, its number here left
// out (each record numbers its games its own way).
std::map<QString, TGameRecord> GamesIn(const QString& path)
{
    std::map<QString, TGameRecord> games;
    TStore store(path);
    std::optional<std::vector<TGameSummary>> listed = store.Games();
    EXPECT_TRUE(listed);
    // Games() lists only games with a move; the raw ids give the others too.
    TRawDb raw(path);
    const qint64 most = raw.Value(QStringLiteral("SELECT max(id) FROM game")).toLongLong();
    for (qint64 id = 1; id <= most; ++id)
        if (std::optional<TGameRecord> game = store.Load(id)) {
            game->Id = 0;
            games[game->Uid] = *game;
        }
    EXPECT_EQ(store.TakeMessage(), QString());
    return games;
}

// The statistics' list, in a form two records can compare: by identity, the
// numbers here left out.
std::vector<TGameSummary> ListOf(const QString& path)
{
    std::vector<TGameSummary> games = TStore(path).Games().value_or(std::vector<TGameSummary>{});
    for (TGameSummary& game : games)
        game.Id = 0;
    std::sort(games.begin(), games.end(), [](const auto& a, const auto& b) { return a.Uid < b.Uid; });
    return games;
}

TFigures FiguresAt(const QString& path)
{
    const std::vector<TGameSummary> games = TStore(path).Games().value_or(std::vector<TGameSummary>{});
    return FiguresOf(games);
}

TImportReport ImportInto(const QString& record, const QString& file)
{
    TStore store(record);
    TImportReport report = store.Import(file, &TGameRecorder::Replays);
    EXPECT_EQ(store.TakeMessage(), QString());
    return report;
}

// A record of real games played through the rules: won, given up (after
// undos), a deal without a move, and the last left to be resumed.
QString RealRecord(const TRecordFolder& folder, int firstSeed)
{
    PlayRealGame(folder.Path(), firstSeed, 14, TEnding::Won);
    PlayRealGame(folder.Path(), firstSeed + 1, 30, TEnding::GivenUp);
    PlayRealGame(folder.Path(), firstSeed + 2, 0, TEnding::GivenUp);
    PlayRealGame(folder.Path(), firstSeed + 3, 9, TEnding::LeftUnfinished);
    return folder.Path();
}

QString Export(const QString& record, const QString& file, TExportKind kind = TExportKind::Json)
{
    const TExported done = ExportRecord(record, file, kind);
    EXPECT_EQ(done.Fault, TSourceFault::None);
    EXPECT_TRUE(done.Written);
    return file;
}

QJsonObject ReadJson(const QString& file)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(FileBytes(file), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return doc.object();
}

void WriteJson(const QString& file, const QJsonObject& json)
{
    WriteFile(file, QJsonDocument(json).toJson());
}

// RFC 4180 read back by hand: fields, quoted ones with doubled quotes and any
// character inside, rows ending in CR LF.
std::vector<QStringList> ParseCsv(const QString& text)
{
    std::vector<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            row << std::exchange(field, QString());
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
            row << std::exchange(field, QString());
            rows.push_back(std::exchange(row, QStringList()));
            ++i;
        } else {
            field += c;
        }
    }
    EXPECT_FALSE(quoted) << "a quote left open";
    EXPECT_TRUE(field.isEmpty() && row.isEmpty()) << "the last row does not end with CR LF";
    return rows;
}

TEST(StoreExport, AnExportReadIntoAnEmptyRecordGivesBackEveryGameWithItsStepsAndTheSameFigures)
{
    TRecordFolder here;
    RealRecord(here, 1);
    // Today's deal, and a deal chosen by its number, travel with their numbers.
    PlayRealGame(here.Path(), 7, 20, TEnding::Won, TDealt::Today, 90210);
    PlayRealGame(here.Path(), 8, 5, TEnding::GivenUp, TDealt::Number, 77);
    TRecordFolder there;
    const QString file = Export(here.Path(), there.Folder() + QStringLiteral("/record.json"));

    const QJsonObject json = ReadJson(file);
    EXPECT_EQ(json.value(QStringLiteral("format")).toString(), Format);
    EXPECT_EQ(json.value(QStringLiteral("version")).toInt(), FormatVersion);
    const QJsonArray exported = json.value(QStringLiteral("games")).toArray();
    ASSERT_EQ(exported.size(), 6);
    EXPECT_EQ(exported[4].toObject().value(QStringLiteral("dealt")).toString(), QStringLiteral("today"));
    EXPECT_EQ(exported[4].toObject().value(QStringLiteral("deal_number")).toInt(), 90210);

    const TImportReport report = ImportInto(there.Path(), file);
    EXPECT_EQ(report.Fault, TSourceFault::None);
    EXPECT_EQ(report.Added, 6);
    EXPECT_EQ(report.Skipped, 0);
    EXPECT_TRUE(report.Refused.empty());

    const std::map<QString, TGameRecord> before = GamesIn(here.Path());
    ASSERT_EQ(before.size(), 6u);
    EXPECT_EQ(GamesIn(there.Path()), before);
    EXPECT_EQ(ListOf(there.Path()), ListOf(here.Path()));
    const TFigures figures = FiguresAt(here.Path());
    EXPECT_EQ(figures.Played, 5);
    EXPECT_EQ(figures.Won, 2);
    EXPECT_EQ(figures.TodayDaysWon, 1);
    EXPECT_EQ(FiguresAt(there.Path()), figures);
    // And the record imported, exported again, is the same export but for
    // the moment it was made.
    const QJsonObject again = ReadJson(Export(there.Path(), there.Folder() + QStringLiteral("/again.json")));
    EXPECT_EQ(again.value(QStringLiteral("games")), json.value(QStringLiteral("games")));
}

TEST(StoreExport, TheTableOfGamesIsUtf8WithABomAndParsesAsRfc4180)
{
    TRecordFolder here;
    RealRecord(here, 5);
    const QString file = Export(here.Path(), here.Folder() + QStringLiteral("/games.csv"), TExportKind::Csv);
    const QByteArray bytes = FileBytes(file);
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const std::vector<QStringList> rows = ParseCsv(QString::fromUtf8(bytes.mid(3)));
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], QStringList({"id", "started", "ended", "dealt", "deal_number", "result", "seconds", "moves",
                                    "undo_used", "hint_used"}));
    const std::map<QString, TGameRecord> games = GamesIn(here.Path());
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const QStringList& row = rows[r];
        ASSERT_EQ(row.size(), 10) << r;
        ASSERT_TRUE(games.count(row[0])) << row[0].toStdString();
        const TGameRecord& game = games.at(row[0]);
        // ISO 8601 with the offset, to the second.
        EXPECT_TRUE(row[1].contains(QRegularExpression(QStringLiteral("\\A\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]"
                                                                      "\\d\\d:\\d\\d\\z"))))
            << row[1].toStdString();
        EXPECT_EQ(QDateTime::fromString(row[1], Qt::ISODate), game.StartedAt.addMSecs(-game.StartedAt.time().msec()));
        EXPECT_EQ(row[2].isEmpty(), !game.EndedAt.isValid());
        EXPECT_EQ(row[3], QStringLiteral("new"));
        EXPECT_EQ(row[4], QString());
        EXPECT_EQ(row[5], game.Result == TResult::Won       ? QStringLiteral("won")
                          : game.Result == TResult::GivenUp ? QStringLiteral("given-up")
                          : game.Offered                    ? QStringLiteral("open")
                                                            : QStringLiteral("abandoned"));
        EXPECT_EQ(row[6].toInt(), game.Seconds);
        EXPECT_EQ(row[7].toInt(), game.Moves);
        EXPECT_EQ(row[8], game.UndoUsed ? QStringLiteral("1") : QStringLiteral("0"));
        EXPECT_EQ(row[9], game.HintUsed ? QStringLiteral("1") : QStringLiteral("0"));
    }

    // No field the record writes holds a comma, a quote or a line break
    // today; the quoting is there for the day one does.
    const QStringList tricky = {QStringLiteral("a,b"),
                                QStringLiteral("say \"hi\""),
                                QStringLiteral("two\r\nlines"),
                                QStringLiteral(" padded "),
                                QStringLiteral("今日の配り方（2027/01/03）"),
                                QString()};
    QByteArray line;
    for (const QString& field : tricky)
        line += (line.isEmpty() ? QByteArray() : QByteArray(",")) + CsvField(field);
    const std::vector<QStringList> read = ParseCsv(QString::fromUtf8(line + "\r\n"));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0], tricky);
    EXPECT_EQ(CsvField(QStringLiteral("plain")), QByteArray("plain"));
}

// What an import finds here before and after: every game already recorded
// is still there, exactly.
void ExpectKept(const std::map<QString, TGameRecord>& before, const QString& record)
{
    const std::map<QString, TGameRecord> after = GamesIn(record);
    for (const auto& [uid, game] : before) {
        ASSERT_TRUE(after.count(uid)) << uid.toStdString();
        EXPECT_EQ(after.at(uid), game) << uid.toStdString();
    }
}

TEST(StoreExport, AnImportAddsOnlyGamesThatAreNotHereAndReplayAndChangesNothingRecordedHere)
{
    TRecordFolder elsewhere;
    RealRecord(elsewhere, 11);
    const QString exported = Export(elsewhere.Path(), elsewhere.Folder() + QStringLiteral("/export.json"));
    const std::map<QString, TGameRecord> theirs = GamesIn(elsewhere.Path());

    // An export with one game whose steps the rules refuse: its first move
    // sent to another pile.
    QJsonObject spoiled = ReadJson(exported);
    QJsonArray games = spoiled.value(QStringLiteral("games")).toArray();
    QJsonObject bad = games[0].toObject();
    QJsonArray steps = bad.value(QStringLiteral("steps")).toArray();
    QJsonObject first = steps[0].toObject();
    first[QStringLiteral("pile")] = first.value(QStringLiteral("pile")).toInt() % record::Piles + 1;
    steps[0] = first;
    bad[QStringLiteral("steps")] = steps;
    games[0] = bad;
    spoiled[QStringLiteral("games")] = games;
    const QString refusedFile = elsewhere.Folder() + QStringLiteral("/refused.json");
    WriteJson(refusedFile, spoiled);
    const QDateTime refusedStart = ReadOffsetTime(bad.value(QStringLiteral("started_at")).toString());

    QJsonObject newer = ReadJson(exported);
    newer[QStringLiteral("version")] = FormatVersion + 1;
    const QString newerFile = elsewhere.Folder() + QStringLiteral("/newer.json");
    WriteJson(newerFile, newer);
    const QString cutFile = elsewhere.Folder() + QStringLiteral("/cut.json");
    WriteFile(cutFile, FileBytes(exported).chopped(40));
    const QString notOurs = elsewhere.Folder() + QStringLiteral("/other.json");
    WriteFile(notOurs, R"({"format": "something-else", "version": 1, "games": []})");
    // Another machine's record file, and the same of a newer version.
    const QString newerRecord = elsewhere.Folder() + QStringLiteral("/newer.sqlite");
    QFile::copy(elsewhere.Path(), newerRecord);
    TRawDb(newerRecord).Exec(QStringLiteral("PRAGMA user_version = 99"));
    const QString damagedRecord = elsewhere.Folder() + QStringLiteral("/damaged.sqlite");
    QByteArray damaged = FileBytes(elsewhere.Path());
    damaged.truncate(damaged.size() / 2);
    WriteFile(damagedRecord, damaged);

    struct TCase {
        const char* Name;
        QString File;
        bool Twice;       // imported once before, as it is
        bool Overlapping; // the record here already holds some of those games
        TSourceFault Fault;
        int Added;
        int Skipped;
        int Refused;
    };
    const TCase cases[] = {
        {"an export", exported, false, false, TSourceFault::None, 4, 0, 0},
        {"the same export twice", exported, true, false, TSourceFault::None, 0, 4, 0},
        {"another machine's record file", elsewhere.Path(), false, false, TSourceFault::None, 4, 0, 0},
        {"the record file after its export", elsewhere.Path(), true, false, TSourceFault::None, 0, 4, 0},
        {"an overlapping record", elsewhere.Path(), false, true, TSourceFault::None, 2, 2, 0},
        {"a game whose steps the rules refuse", refusedFile, false, false, TSourceFault::None, 3, 0, 1},
        {"an export cut short", cutFile, false, false, TSourceFault::Damaged, 0, 0, 0},
        {"a record file cut in half", damagedRecord, false, false, TSourceFault::Damaged, 0, 0, 0},
        {"an export of a newer version", newerFile, false, false, TSourceFault::Newer, 0, 0, 0},
        {"a record file of a newer version", newerRecord, false, false, TSourceFault::Newer, 0, 0, 0},
        {"another program's JSON", notOurs, false, false, TSourceFault::NotARecord, 0, 0, 0},
        {"no file at all", elsewhere.Folder() + QStringLiteral("/none.json"), false, false, TSourceFault::CannotOpen, 0,
         0, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TRecordFolder here;
        RealRecord(here, 21);
        if (c.Twice)
            ImportInto(here.Path(), exported);
        if (c.Overlapping) {
            // Two of their games came here before, in an export of theirs.
            QJsonObject some = ReadJson(exported);
            QJsonArray two = some.value(QStringLiteral("games")).toArray();
            two.removeFirst();
            two.removeFirst();
            some[QStringLiteral("games")] = two;
            WriteJson(here.Folder() + QStringLiteral("/some.json"), some);
            ASSERT_EQ(ImportInto(here.Path(), here.Folder() + QStringLiteral("/some.json")).Added, 2);
        }
        const std::map<QString, TGameRecord> before = GamesIn(here.Path());
        const QMap<QString, QByteArray> files = FilesIn(elsewhere.Folder());

        const TImportReport report = ImportInto(here.Path(), c.File);
        EXPECT_EQ(report.Fault, c.Fault);
        EXPECT_EQ(report.Added, c.Added);
        EXPECT_EQ(report.Skipped, c.Skipped);
        EXPECT_EQ(static_cast<int>(report.Refused.size()), c.Refused);
        EXPECT_TRUE(report.Recorded);
        // The game refused is named by its start.
        if (c.Refused > 0) {
            EXPECT_EQ(report.Refused[0].StartedAt, refusedStart);
            EXPECT_TRUE(report.Refused[0].Read);
        }
        ExpectKept(before, here.Path());
        const std::map<QString, TGameRecord> after = GamesIn(here.Path());
        EXPECT_EQ(after.size(), before.size() + static_cast<std::size_t>(c.Added));
        for (const auto& [uid, game] : after)
            if (!before.count(uid)) {
                ASSERT_TRUE(theirs.count(uid));
                EXPECT_EQ(game, theirs.at(uid));
            }
        // The file read is never written, nor anything beside it made.
        EXPECT_EQ(FilesIn(elsewhere.Folder()), files);
    }
}

TEST(StoreExport, ARecordFileWithItsLogIsReadWhereItLiesAndNothingBesideItChanges)
{
    // The other machine's program was still running: its newest steps are
    // in the log, and its log index lies beside it.
    TRecordFolder elsewhere;
    LayFiles(MadeRecord(true), elsewhere.Path());
    const QMap<QString, QByteArray> files = FilesIn(elsewhere.Folder());
    TRecordFolder here;
    const TImportReport report = ImportInto(here.Path(), elsewhere.Path());
    EXPECT_EQ(report.Fault, TSourceFault::None);
    EXPECT_EQ(report.Added, 5);
    EXPECT_TRUE(report.Refused.empty());
    EXPECT_EQ(FilesIn(elsewhere.Folder()), files);
    // What was read is what the other program itself reads.
    TRecordFolder copy;
    LayFiles(MadeRecord(true), copy.Path());
    EXPECT_EQ(GamesIn(here.Path()), GamesIn(copy.Path()));
}

TEST(StoreExport, TwoMachinesThatTradeRecordsEndWithTheSameStatistics)
{
    TRecordFolder a;
    TRecordFolder b;
    RealRecord(a, 31);
    RealRecord(b, 41);
    PlayRealGame(b.Path(), 45, 40, TEnding::Won);
    // Each exports, the other imports, both ways, and then once more: the
    // second round adds nothing.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const TImportReport intoB = ImportInto(b.Path(), Export(a.Path(), a.Folder() + QStringLiteral("/a.json")));
        const TImportReport intoA = ImportInto(a.Path(), Export(b.Path(), b.Folder() + QStringLiteral("/b.json")));
        EXPECT_EQ(intoB.Added, round == 0 ? 4 : 0);
        EXPECT_EQ(intoA.Added, round == 0 ? 5 : 0);
        EXPECT_EQ(intoA.Skipped, round == 0 ? 4 : 9);
    }
    EXPECT_EQ(FiguresAt(a.Path()), FiguresAt(b.Path()));
    EXPECT_EQ(FiguresAt(a.Path()).Played, 7);
    EXPECT_EQ(ListOf(a.Path()), ListOf(b.Path()));
    EXPECT_EQ(GamesIn(a.Path()), GamesIn(b.Path()));
}

TEST(StoreExport, AGameOfAnEarlierVersionHasOneIdentityBeforeItsMigrationAndAfter)
{
    // Games as the version before identities wrote them; the file copied to
    // another machine before this program migrated it here.
    TRecordFolder old;
    std::vector<TGameRecord> games;
    for (int g = 0; g < 3; ++g) {
        TGameRecord game;
        game.Id = g + 1;
        game.Deck = TestDeck(g);
        game.StartedAt = QDateTime(QDate(2026, 12, 20 + g), QTime(9, 30), QTimeZone::utc());
        games.push_back(game);
    }
    MakeEarlierRecord(old.Path(), schema::UidVersion - 1, games);
    TRecordFolder copied;
    QFile::copy(old.Path(), copied.Path());

    // The old file read as it is, never migrated, and the same file migrated.
    const QString oldExport = Export(copied.Path(), copied.Folder() + QStringLiteral("/old.json"));
    EXPECT_EQ(TRawDb(copied.Path()).Value(QStringLiteral("PRAGMA user_version")).toInt(), schema::UidVersion - 1);
    const std::map<QString, TGameRecord> migrated = GamesIn(old.Path());
    ASSERT_EQ(migrated.size(), 3u);
    for (const auto& [uid, game] : migrated)
        EXPECT_TRUE(IsUid(uid)) << uid.toStdString();

    const TImportReport again = ImportInto(old.Path(), oldExport);
    EXPECT_EQ(again.Added, 0);
    EXPECT_EQ(again.Skipped, 3);
    const TImportReport oldFile = ImportInto(old.Path(), copied.Path());
    EXPECT_EQ(oldFile.Skipped, 3);
    EXPECT_EQ(TRawDb(copied.Path()).Value(QStringLiteral("PRAGMA user_version")).toInt(), schema::UidVersion - 1);
}

TEST(StoreExport, AnExportOfARecordThatCannotBeReadWritesNothingAndLeavesTheRecordAsItLies)
{
    TRecordFolder folder;
    WriteFile(folder.Path(), QByteArray("SQLite format 3\0", 16) + QByteArray(4000, '\x5a'));
    const QByteArray bytes = FileBytes(folder.Path());
    const QString file = folder.Folder() + QStringLiteral("/out.json");
    WriteFile(file, "what was there");
    const TExported done = ExportRecord(folder.Path(), file, TExportKind::Json);
    EXPECT_EQ(done.Fault, TSourceFault::Damaged);
    EXPECT_FALSE(done.Written);
    EXPECT_EQ(FileBytes(file), QByteArray("what was there"));
    EXPECT_EQ(FileBytes(folder.Path()), bytes);
    EXPECT_TRUE(folder.Aside().isEmpty());

    // No record yet: an export with no games, and no record made for it.
    TRecordFolder none;
    const TExported empty = ExportRecord(none.Path(), none.Folder() + QStringLiteral("/e.json"), TExportKind::Json);
    EXPECT_TRUE(empty.Written);
    EXPECT_EQ(empty.Games, 0);
    EXPECT_FALSE(QFile::exists(none.Path()));
    EXPECT_EQ(ReadJson(none.Folder() + QStringLiteral("/e.json")).value(QStringLiteral("games")).toArray().size(), 0);
}

} // namespace
