// The record fuzzed: real records the game made, spoiled a seeded few hundred
// ways (cut, bits flipped, pages zeroed, another program's or a newer
// version's files, logs without their files, and rows that are valid SQL but
// no valid game), each started on twice as the window starts. Each start
// says at most one thing; a record not usable as it lay is kept, every one of
// its files byte for byte, in the data folder; a record that cannot be
// recorded into is left exactly as it was; and the later start says nothing
// new and moves nothing more aside.
//
// The seed is printed; TOVREL_FUZZ_SEED=n runs the same cases again, and a
// failure names its kind, its number and what was done to the record.
#include "StoreTexts.h"
#include "store_real_games.h"
#include "store_support.h"

#include <QSet>
#include <QtEndian>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace
{

// Every offset below is built from this size, file pages as p * Page and log frames as 24 + Page,
// so the damage lands on page edges only while the records are made with 4096-byte pages.
constexpr int Page = 4096;
// A prefix, not a whole name: the file kept aside, its log and its index all begin with it.
const QString Aside = QStringLiteral("record.sqlite.bad-");

// The value is read once and then held, so every kind in one run shares it. Text that does not
// begin with a number gives seed 0, as strtoul does.
unsigned Seed()
{
    static const unsigned seed = [] {
        const char* given = std::getenv("TOVREL_FUZZ_SEED");
        return given ? static_cast<unsigned>(std::strtoul(given, nullptr, 10)) : 20261215u;
    }();
    return seed;
}

struct TCase {
    QString Name; // what was done to the record
    TRecordFiles Files;
};

// The C++ standard fixes mt19937's output for a given seed. Each draw moves the engine on, so a
// draw added or removed in a case maker changes everything that case draws after it.
class TDice
{
public:
    explicit TDice(std::uint32_t seed) : Engine(seed) {}
    // Gives 0 to n - 1, so Below(3) is 0, 1 or 2. n must be above zero, since it is the divisor.
    int Below(int n) { return static_cast<int>(Engine() % static_cast<std::uint32_t>(n)); }
    bool Coin() { return Below(2) == 0; }
    // N is deduced from the array, so a list can grow without a count to update. A braced list
    // binds here too; the reference is then good only until the end of the full expression, which
    // suffices where the picked pointer is copied at once.
    template <typename T, std::size_t N> const T& Pick(const T (&from)[N]) { return from[Below(static_cast<int>(N))]; }

private:
    std::mt19937 Engine;
};

// The made record is handed out by const reference and shared between cases. Case makers copy it
// into their own TCase before they spoil anything.
const TRecordFiles& Base(bool withLog)
{
    return MadeRecord(withLog);
}

// The record changed by another program through SQL; the change left in the
// log (that program still running) or written into the file.
TRecordFiles Changed(const TRecordFiles& base, const QStringList& statements, const QVariantList& values, bool inLog)
{
    // The change is made on a copy laid in a scratch folder, so the base keeps its bytes for the
    // next case.
    TRecordFolder scratch;
    LayFiles(base, scratch.Path());
    TRecordFiles files;
    {
        // The block sets how long this connection lives. SQLite folds the log into the file when
        // the last connection closes, so leaving the block is what writes the change into the
        // file.
        TRawDb raw(scratch.Path());
        // Values are bound only where a statement has a placeholder; the window_place updates have
        // none and get an empty list. A statement that matches no row leaves the record as it was,
        // and the case is still run.
        for (const QString& sql : statements)
            raw.Exec(sql, sql.count(QLatin1Char('?')) ? values : QVariantList());
        // Must stay inside the block: once the connection has closed, the log may be gone and the
        // change would lie in the file instead.
        if (inLog)
            files = TakeFiles(scratch.Path());
    }
    return inLog ? files : TakeFiles(scratch.Path());
}

// Asks the files as they are after the damage, so it has to be called once c.Files is final.
QString Where(const TRecordFiles& files)
{
    return files.Log ? QStringLiteral(" (with its log)") : QStringLiteral(" (the file alone)");
}

// ---- the check of one case ----

bool IsAside(const QString& name)
{
    // Matches a kept log or index as well as a kept file, so the lists in Check hold all parts of
    // a record set aside.
    return name.startsWith(Aside);
}

// What became of the cases of a kind, printed with the seed.
struct TTally {
    // A case that gets as far as being sorted adds one to exactly one of these four.
    int KeptAside = 0;
    int GameReported = 0;
    int UsedAsItLay = 0;
    int NotRecordable = 0;
};

// Starts twice on the same folder and sorts the first outcome: something set aside, else not
// recordable, else used. The ASSERT inside leaves this function only, which is why RunCases asks
// for fatal failures afterwards.
void Check(const TCase& c, TTally& tally)
{
    TRecordFolder folder;
    LayFiles(c.Files, folder.Path());
    // Taken after the files are laid and before the first start, so it holds exactly what the
    // store will find.
    const QMap<QString, QByteArray> before = FilesIn(folder.Folder());

    const TStartSeen first = StartOn(folder.Path());
    const QMap<QString, QByteArray> after = FilesIn(folder.Folder());
    ASSERT_LE(first.Told.size(), 1) << first.Told.join(QStringLiteral(" | ")).toStdString();
    // value(0) gives an empty string when nothing was told, so an empty text stands for silence
    // from here on.
    const QString said = first.Told.value(0);
    // The size check above sees one text whatever it holds; a blank line inside that text fails
    // the case too.
    EXPECT_FALSE(said.contains(QStringLiteral("\n\n"))) << said.toStdString();

    // QMap gives its keys sorted, so this list and the later one come in the same order and can be
    // compared whole.
    QStringList aside;
    for (const QString& name : after.keys())
        if (IsAside(name))
            aside << name;
    // The reason inside this message varies, so only its first eight characters are compared. That
    // works as long as they come before the reason and no other message begins the same way.
    const bool couldNotRecord = said.startsWith(store_texts::CannotRecord(QString()).left(8));
    // Files set aside decide first, whatever the message says; only then does the message tell a
    // record left alone from one that was used.
    if (!aside.isEmpty()) {
        // Refused: every file that lay there is somewhere, byte for byte.
        const QList<QByteArray> kept = after.values();
        // Looks for the contents and not the names, because a file set aside has a new name. The
        // fresh record lying beside it does no harm to the search.
        for (auto file = before.begin(); file != before.end(); ++file)
            EXPECT_TRUE(kept.contains(file.value())) << file.key().toStdString() << " is not kept";
        EXPECT_FALSE(said.isEmpty());
        ++tally.KeptAside;
    } else if (couldNotRecord) {
        // Left where it lay, untouched.
        EXPECT_EQ(after, before);
        ++tally.NotRecordable;
    } else {
        // The conditional yields one of the two counters itself, and the increment then acts on
        // that one.
        ++(said.isEmpty() ? tally.UsedAsItLay : tally.GameReported);
        // Usable as it lay: at most a game reported, the statistics read.
        EXPECT_TRUE(said.isEmpty() || said == store_texts::Unplayable()) << said.toStdString();
        // A used record must also give its statistics; one that opens but cannot be counted fails
        // here.
        EXPECT_TRUE(first.Games.has_value());
    }

    // The next start has nothing new to say and moves nothing more aside.
    const TStartSeen later = StartOn(folder.Path());
    // Only a record that could not be recorded into may speak again, and only with the same words,
    // since it was left as it lay. A game reported once must not be reported a second time.
    for (const QString& text : later.Told)
        EXPECT_TRUE(couldNotRecord && text == said) << text.toStdString();
    QStringList asideLater;
    for (const QString& name : FilesIn(folder.Folder()).keys())
        if (IsAside(name))
            asideLater << name;
    // Compares the names themselves, so a file renamed or replaced fails just as one more file
    // would.
    EXPECT_EQ(asideLater, aside);
}

// Makes, names and checks the cases of one kind. The kind's name is part of each case's seed, so
// renaming a kind gives it different cases under the same seed.
void RunCases(const char* kind, int count, const std::function<TCase(TDice& dice)>& make)
{
    const unsigned seed = Seed();
    std::printf("%s: %d cases, seed %u (TOVREL_FUZZ_SEED=%u runs them again)\n", kind, count, seed, seed);
    // Flushed before the first case, so that the seed is already out if a case brings the whole
    // program down.
    std::fflush(stdout);
    TTally tally;
    // Folds the kind's name into 32 bits, so that two kinds do not draw the same cases. The
    // arithmetic is unsigned, so it wraps by rule and is not undefined.
    std::uint32_t kindHash = 2166136261u;
    for (const char* p = kind; *p; ++p)
        kindHash = (kindHash ^ static_cast<std::uint8_t>(*p)) * 16777619u;
    for (int k = 0; k < count; ++k) {
        // Each case gets dice of its own, seeded from its number, so case 7 is the same however
        // many draws cases 0 to 6 made, and raising the count leaves the earlier cases as they
        // were. For k = 0 the last term is 0 and the seed and the kind alone decide.
        TDice dice(seed * 2654435761u ^ kindHash ^ static_cast<std::uint32_t>(k) * 40503u);
        const TCase c = make(dice);
        // The trace lasts to the end of this pass of the loop and so marks each failure inside
        // Check. The case's name goes in last, so a percent sign in it cannot be taken for a place
        // marker by a later arg.
        SCOPED_TRACE(QStringLiteral("%1, case %2 of seed %3: %4")
                         .arg(QLatin1String(kind))
                         .arg(k)
                         .arg(seed)
                         .arg(c.Name)
                         .toStdString());
        Check(c, tally);
        // An ASSERT in Check returns only from Check. This ends the kind at its first fatal
        // failure, before the summary, while failed EXPECTs let the remaining cases run.
        if (testing::Test::HasFatalFailure())
            return;
    }
    std::printf("%s: %d kept aside whole, %d used with a game reported, %d used as they lay, %d left untouched "
                "and not recorded into\n",
                kind, tally.KeptAside, tally.GameReported, tally.UsedAsItLay, tally.NotRecordable);
}

// ---- damage to the bytes ----

QByteArray Cut(const QByteArray& bytes, TDice& dice, QString& how)
{
    // Often on a page's or a frame's edge, as a file system would cut it.
    const int at = dice.Coin() ? dice.Below(static_cast<int>(bytes.size()))
                               : std::min<int>(static_cast<int>(bytes.size()) - 1, dice.Below(16) * Page);
    // The place is always below the size, so at least one byte goes, and a cut at 0 leaves an
    // empty file. With 20480 bytes, a page draw of 3 cuts at 12288, while a draw of 9 would be
    // 36864 and is held to 20479. The bytes handed in must not be empty.
    how = QStringLiteral("cut at byte %1 of %2").arg(at).arg(bytes.size());
    return bytes.left(at);
}

// Takes the bytes by value: the first write detaches the copy, so the shared base record keeps its
// own.
QByteArray Flipped(QByteArray bytes, TDice& dice, QString& how)
{
    // One to eight flips. The same bit can be drawn twice, which puts it back, so fewer bits may
    // differ than the name lists.
    const int flips = 1 + dice.Below(8);
    QStringList at;
    for (int f = 0; f < flips; ++f) {
        // Half of them in the first pages, where the header and the tables'
        // roots are.
        const int limit =
            dice.Coin() ? std::min<int>(static_cast<int>(bytes.size()), 2 * Page) : static_cast<int>(bytes.size());
        const int i = dice.Below(limit);
        const int bit = dice.Below(8);
        // The XOR is done in int and cut back to one byte: bit 3 of 0x41 flipped gives 0x49.
        bytes[i] = static_cast<char>(bytes[i] ^ (1 << bit));
        // Written as byte.bit, so 100.3 is bit 3 of byte 100.
        at << QStringLiteral("%1.%2").arg(i).arg(bit);
    }
    how = QStringLiteral("bits flipped at %1").arg(at.join(QStringLiteral(", ")));
    return bytes;
}

TEST(StoreFuzz, FilesCut)
{
    RunCases("files cut", 30, [](TDice& dice) {
        TCase c;
        c.Files = Base(dice.Coin());
        QString how;
        // The second coin is thrown only when there is a log. Without one the file is cut, so the
        // optional is never read empty.
        if (c.Files.Log && dice.Coin()) {
            c.Files.Log = Cut(*c.Files.Log, dice, how);
            c.Name = QStringLiteral("the log ") + how;
        } else {
            // The log, if there is one, stays whole beside the shortened file.
            c.Files.File = Cut(*c.Files.File, dice, how);
            c.Name = QStringLiteral("the file ") + how + Where(c.Files);
        }
        return c;
    });
}

TEST(StoreFuzz, BitsFlipped)
{
    RunCases("bits flipped", 40, [](TDice& dice) {
        TCase c;
        c.Files = Base(dice.Coin());
        QString how;
        // Only the log's presence is asked before one of three parts is drawn, so a record made
        // with a log must have its index as well.
        const int which = c.Files.Log ? dice.Below(3) : 0;
        if (which == 0) {
            c.Files.File = Flipped(*c.Files.File, dice, how);
            c.Name = QStringLiteral("the file's ") + how + Where(c.Files);
        } else if (which == 1) {
            c.Files.Log = Flipped(*c.Files.Log, dice, how);
            c.Name = QStringLiteral("the log's ") + how;
        } else {
            c.Files.Index = Flipped(*c.Files.Index, dice, how);
            c.Name = QStringLiteral("the log index's ") + how;
        }
        return c;
    });
}

TEST(StoreFuzz, PagesZeroed)
{
    RunCases("pages zeroed", 30, [](TDice& dice) {
        TCase c;
        c.Files = Base(dice.Coin());
        if (c.Files.Log && dice.Coin()) {
            // A log is a 32-byte header followed by frames, each a 24-byte header and one page,
            // 4120 bytes in all. Frame 2, counted from 0, starts at 32 + 2 * 4120 = 8272.
            constexpr int Frame = 24 + Page;
            const int frames = static_cast<int>((c.Files.Log->size() - 32) / Frame);
            const int f = dice.Below(frames);
            // The frame's header goes together with its page, so the page number and checksums are
            // lost too. The length stays the same, and the frames after it keep their places.
            c.Files.Log->replace(32 + f * Frame, Frame, QByteArray(Frame, '\0'));
            c.Name = QStringLiteral("frame %1 of %2 of the log zeroed").arg(f).arg(frames);
        } else {
            const int pages = static_cast<int>(c.Files.File->size() / Page);
            // p counts from 0 for the offset, but the name says p + 1, as SQLite numbers its pages
            // from 1. Drawing 0 wipes page 1, which carries the file's header.
            const int p = dice.Below(pages);
            c.Files.File->replace(p * Page, Page, QByteArray(Page, '\0'));
            c.Name = QStringLiteral("page %1 of %2 of the file zeroed").arg(p + 1).arg(pages) + Where(c.Files);
        }
        return c;
    });
}

TEST(StoreFuzz, HeaderFieldsSpoiled)
{
    RunCases("header fields spoiled", 30, [](TDice& dice) {
        TCase c;
        c.Files = Base(dice.Coin());
        // SQLite's header is the first 100 bytes. The value drawn may be the one already there,
        // and then the record is unspoiled and must simply be used.
        const int at = dice.Below(100);
        const char value = static_cast<char>(dice.Below(256));
        (*c.Files.File)[at] = value;
        // The cast makes the value print as a number from 0 to 255, not as a character.
        c.Name =
            QStringLiteral("header byte %1 set to %2").arg(at).arg(static_cast<std::uint8_t>(value)) + Where(c.Files);
        return c;
    });
}

// ---- files that are not this version's record ----

TEST(StoreFuzz, ForeignAndNewerFiles)
{
    RunCases("foreign and newer files", 30, [](TDice& dice) {
        // One coin decides both things: whether the base has a log, and whether the change is left
        // in the log or written into the file.
        const bool inLog = dice.Coin();
        const TRecordFiles& base = Base(inLog);
        // The current version is taken to be the number of migrations, so this lies 1 to 1000 past
        // it: with 3 migrations, 4 to 1003.
        const QString past = QString::number(schema::Migrations().size() + 1 + dice.Below(1000));
        struct TForeign {
            const char* Name;
            QStringList Sql;
        };
        const TForeign foreign[] = {
            {"a trigger added", {"CREATE TRIGGER t AFTER INSERT ON step BEGIN DELETE FROM step; END"}},
            {"a view added", {"CREATE VIEW v AS SELECT * FROM game"}},
            {"an index added", {"CREATE INDEX i ON game (started_at)"}},
            {"a table added", {"CREATE TABLE notes (text TEXT)"}},
            {"a table missing", {"DROP TABLE window_place"}},
            {"a column missing", {"ALTER TABLE game DROP COLUMN hint_used"}},
            {"a column added", {"ALTER TABLE step ADD COLUMN note TEXT"}},
            {"no version, with our tables", {"PRAGMA user_version = 0"}},
            {"a negative version", {"PRAGMA user_version = -3"}},
            {"a newer version", {QStringLiteral("PRAGMA user_version = ") + past}},
            {"the newest version there can be", {"PRAGMA user_version = 2147483647"}},
        };
        TCase c;
        // Three more than the table has rows: those extra picks are random bytes, a text file and
        // another program's database. A new row needs no change here, as the size is asked each
        // time.
        const int pick = dice.Below(static_cast<int>(std::size(foreign)) + 3);
        if (pick < static_cast<int>(std::size(foreign))) {
            c.Files = Changed(base, foreign[pick].Sql, {}, inLog);
            c.Name = QLatin1String(foreign[pick].Name) + Where(c.Files);
        } else if (pick == static_cast<int>(std::size(foreign))) {
            // From 1 byte to three pages, 12288 bytes, so some are shorter than a header. Only the
            // file is set, so neither log nor index lies beside it.
            QByteArray garbage(1 + dice.Below(3 * Page), '\0');
            for (char& b : garbage)
                b = static_cast<char>(dice.Below(256));
            c.Files.File = garbage;
            c.Name = QStringLiteral("%1 random bytes").arg(garbage.size());
        } else if (pick == static_cast<int>(std::size(foreign)) + 1) {
            // The text is 20 bytes long, so the file has 20 to 8000 bytes and may be too short
            // even for a header.
            c.Files.File = QByteArray("the record was here\n").repeated(1 + dice.Below(400));
            c.Name = QStringLiteral("a text file");
        } else {
            TRecordFolder scratch;
            {
                // The block closes the connection before the files are taken.
                TRawDb raw(scratch.Path());
                raw.Exec(QStringLiteral("CREATE TABLE notes (text TEXT)"));
                raw.Exec(QStringLiteral("INSERT INTO notes VALUES ('買い物')"));
            }
            c.Files = TakeFiles(scratch.Path());
            c.Name = QStringLiteral("another program's database");
        }
        return c;
    });
}

TEST(StoreFuzz, LogsWithoutTheirFiles)
{
    RunCases("logs without their files", 12, [](TDice& dice) {
        TCase c;
        // Always the record with a log, since each way below takes something from the three parts
        // together.
        c.Files = Base(true);
        const int how = dice.Below(4);
        if (how == 0) {
            c.Files.File.reset();
            c.Name = QStringLiteral("the file gone");
        } else if (how == 1) {
            c.Files.File.reset();
            c.Files.Index.reset();
            c.Name = QStringLiteral("the file and the index gone");
        } else if (how == 2) {
            c.Files.File.reset();
            c.Files.Log.reset();
            c.Name = QStringLiteral("the file and the log gone");
        } else {
            // An empty file is not a missing one: it is there with no bytes, and its log and index
            // still lie beside it.
            c.Files.File = QByteArray();
            c.Name = QStringLiteral("the file emptied");
        }
        return c;
    });
}

// ---- rows that are valid SQL but no valid game ----

TEST(StoreFuzz, GamesSpoiled)
{
    // These are pieces of SQL put into the statement's text, not bound values, so their spelling
    // decides the type SQLite sees: integer, fraction, text or blob. Several sit on the edges of
    // 32 and 64 bits, such as 2147483647 and 2147483648.
    const char* const numbers[] = {"0",
                                   "-1",
                                   "1",
                                   "2",
                                   "7",
                                   "21",
                                   "52",
                                   "255",
                                   "256",
                                   "100001",
                                   "1000000001",
                                   "2147483647",
                                   "2147483648",
                                   "4294967296",
                                   "9223372036854775807",
                                   "-9223372036854775808",
                                   "0.5",
                                   "1e308",
                                   "'seven'",
                                   "''",
                                   "x'07'"};
    // A state is 156 bytes long, so 155 and 157 miss by one each way, and randomblob(156) has the
    // right length with senseless content.
    const char* const blobs[] = {"zeroblob(0)",     "zeroblob(1)",      "zeroblob(155)", "zeroblob(157)",
                                 "randomblob(156)", "randomblob(5000)", "'text'",        "12"};
    // Text that is no time, the far ends of the calendar, a 30th of February, and values that are
    // not text at all.
    const char* const times[] = {
        "'yesterday'", "''",   "'9999-12-31T23:59:59.999Z'", "'0000-01-01T00:00:00.000Z'", "'2026-02-30T10:00:00.000Z'",
        "12",          "x'00'"};
    const char* const gameNumbers[] = {"seconds",   "moves",   "position",   "result",    "dealt",
                                       "auto_play", "offered", "unplayable", "undo_used", "hint_used"};
    const char* const stepNumbers[] = {"kind", "slot", "pile", "swept"};
    RunCases("games spoiled", 90, [&](TDice& dice) {
        const bool inLog = dice.Coin();
        // One id for the whole case, bound to each placeholder. If the record has no such game,
        // the update touches nothing.
        const qint64 game = 1 + dice.Below(5);
        QStringList sql;
        // One to three statements run in this order on the same game, so a later one may miss a
        // step that an earlier one deleted or renumbered.
        const int damages = 1 + dice.Below(3);
        for (int d = 0; d < damages; ++d) {
            // Draws 0 to 11: eleven numbered cases, and default for the last. A new case needs
            // this bound raised, or it takes over default's only number.
            switch (dice.Below(12)) {
            case 0:
                sql << QStringLiteral("UPDATE game SET %1 = %2 WHERE id = ?")
                           .arg(QLatin1String(dice.Pick(gameNumbers)), QLatin1String(dice.Pick(numbers)));
                break;
            case 1:
                // The first arg fills markers 1 and 2 together and the next fills marker 3, giving
                // for example "UPDATE step SET kind = 7 WHERE game = ? AND n = 2".
                sql << QStringLiteral("UPDATE step SET %1 = %2 WHERE game = ? AND n = %3")
                           .arg(QLatin1String(dice.Pick(stepNumbers)), QLatin1String(dice.Pick(numbers)))
                           .arg(1 + dice.Below(8));
                break;
            case 2: {
                // Some keep the length of 52 and spoil what is in it, others come out a byte short
                // or a byte over, and hex(deck) doubles the length.
                const char* const decks[] = {
                    "randomblob(52)", "zeroblob(52)", "substr(deck, 1, 51)",      "deck || x'00'",
                    "'not a deck'",   "hex(deck)",    "x'00' || substr(deck, 2)", "substr(deck, 2) || x'00'"};
                sql << QStringLiteral("UPDATE game SET deck = %1 WHERE id = ?").arg(QLatin1String(dice.Pick(decks)));
                break;
            }
            case 3:
                // Steps out of order: one moved past the others, or away.
                sql << QStringLiteral("UPDATE step SET n = %1 WHERE game = ? AND n = %2")
                           .arg(QLatin1String(dice.Pick(
                               {"0", "-1", "100000", "100001", "2147483647", "9223372036854775807", "'two'", "2.5"})))
                           .arg(1 + dice.Below(8));
                break;
            case 4:
                // Leaves a gap in the numbering, or a game that ends sooner than its own counts
                // say.
                sql << QStringLiteral("DELETE FROM step WHERE game = ? AND n = %1").arg(1 + dice.Below(8));
                break;
            case 5:
                sql << QStringLiteral("UPDATE step SET state = %1 WHERE game = ? AND n = %2")
                           .arg(QLatin1String(dice.Pick(blobs)))
                           .arg(1 + dice.Below(8));
                break;
            case 6:
                sql << QStringLiteral("UPDATE game SET dealt_state = %1 WHERE id = ?")
                           .arg(QLatin1String(dice.Pick(blobs)));
                break;
            case 7:
                // A start there must be (the column takes no NULL); an end
                // may be missing.
                if (dice.Coin())
                    sql << QStringLiteral("UPDATE game SET started_at = %1 WHERE id = ?")
                               .arg(QLatin1String(dice.Pick(times)));
                else
                    sql << QStringLiteral("UPDATE game SET ended_at = %1 WHERE id = ?")
                               .arg(QLatin1String(dice.Coin() ? dice.Pick(times) : "NULL"));
                break;
            case 8:
                // The two columns are drawn apart, so they can contradict each other, such as a
                // kind of deal that needs a number beside a NULL.
                sql << QStringLiteral("UPDATE game SET deal_number = %1, dealt = %2 WHERE id = ?")
                           .arg(QLatin1String(dice.Coin() ? dice.Pick(numbers) : "NULL"))
                           .arg(dice.Below(4));
                break;
            // The first statement counts from 41 to 3000 and so offers 2960 steps; OR IGNORE
            // passes over numbers already taken and does not fail the whole insert. The second
            // copies step n to n + 1000.
            case 9:
                // Absurd counts: thousands of steps, or copies past a gap.
                sql << (dice.Coin() ? QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 41 UNION ALL SELECT i + 1 FROM k "
                                                     "WHERE i < 3000) INSERT OR IGNORE INTO step SELECT ?, i, 1, 0, 0, "
                                                     "1, zeroblob(156) FROM k")
                                    : QStringLiteral("INSERT OR IGNORE INTO step SELECT game, n + 1000, kind, slot, "
                                                     "pile, swept, state FROM step WHERE game = ?"));
                break;
            case 10:
                sql << QStringLiteral(
                           "UPDATE game SET player_pid = %1, player_start = %2, player_boot = %3 WHERE id = ?")
                           .arg(QLatin1String(dice.Pick(numbers)), QLatin1String(dice.Pick(numbers)),
                                QLatin1String(dice.Pick(numbers)));
                break;
            default:
                // Has no placeholder and no WHERE, so it changes the window's place whichever game
                // was drawn.
                sql << QStringLiteral("UPDATE window_place SET %1 = %2")
                           .arg(QLatin1String(dice.Pick({"width", "height", "maximised", "full_screen"})),
                                QLatin1String(dice.Pick(numbers)));
                break;
            }
        }
        TCase c;
        // The list holds a single value, so every statement above must keep to at most one
        // placeholder.
        c.Files = Changed(Base(inLog), sql, {game}, inLog);
        // The SQL is joined on after arg has run, so nothing inside it is read as a marker.
        c.Name = QStringLiteral("game %1: ").arg(game) + sql.join(QStringLiteral("; ")) + Where(c.Files);
        return c;
    });
}

} // namespace
