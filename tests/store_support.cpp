/*
 * Builds the temporary folders, raw SQLite connections, repeatable game data and forked processes
 * that the store's tests run on. Forked children send their results back as JSON through a pipe,
 * which the parent reads to its end before reaping the process. Gates also rest on pipes: closing
 * the write end is the signal, so the death of a process counts as opening. Connection names come
 * from static counters, because Qt keeps connections in a registry keyed by name. Failed checks
 * are reported through gtest in whichever process meets them.
 */
#include "store_support.h"

#include "Schema.h"
#include "Transaction.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <csignal>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

// QTemporaryDir creates its folder for the owner alone; 0755 adds reading and passing for others,
// while writing stays with the owner.
TRecordFolder::TRecordFolder()
{
    // Other users may pass through (a child that drops root needs to).
    chmod(QFile::encodeName(Dir.path()).constData(), 0755);
}

QStringList TRecordFolder::Aside(const QString& kind) const
{
    QStringList names =
        QDir(Dir.path()).entryList({QStringLiteral("record.sqlite.%1-*").arg(kind)}, QDir::Files, QDir::Name);
    // SQLite's side files share the prefix, so they match the pattern too; dropping them leaves
    // one entry for each database kept aside.
    names.removeIf(
        [](const QString& n) { return n.endsWith(QLatin1String("-wal")) || n.endsWith(QLatin1String("-shm")); });
    for (QString& n : names)
        n = Dir.filePath(n);
    return names;
}

TRawDb::TRawDb(const QString& path)
{
    static std::atomic<int> count{0};
    Name = QStringLiteral("test-raw-%1").arg(++count);
    Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Name);
    Db.setDatabaseName(path);
    Db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    EXPECT_TRUE(Db.open()) << Db.lastError().text().toStdString();
}

TRawDb::~TRawDb()
{
    // The member must let go of the connection before removeDatabase, or Qt warns that it is still
    // in use.
    Db.close();
    Db = QSqlDatabase();
    QSqlDatabase::removeDatabase(Name);
}

bool TRawDb::Exec(const QString& sql, const QVariantList& values)
{
    QSqlQuery q(Db);
    if (!q.prepare(sql)) {
        ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return false;
    }
    for (const QVariant& v : values)
        q.addBindValue(v);
    const bool ok = q.exec();
    EXPECT_TRUE(ok) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    return ok;
}

// Returns the first column of the first row. No row at all fails the test just as an SQL error
// does, but a NULL in that column comes back as a null QVariant without a failure.
QVariant TRawDb::Value(const QString& sql, const QVariantList& values)
{
    QSqlQuery q(Db);
    q.prepare(sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec() || !q.next()) {
        ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return {};
    }
    return q.value(0);
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// A failed ASSERT leaves only this function; the calling test goes on unless it checks for fatal
// failures itself.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// With 52 slots, seed 7 picks the multiplier 25, so the deck starts 7, 32, 5 (57 less 52).
TDeckOrder TestDeck(int seed)
{
    // A multiplier coprime with 52 visits every code once.
    constexpr int Units[] = {7, 11, 15, 17, 19, 21, 23, 25};
    TDeckOrder deck{};
    for (int i = 0; i < record::Slots; ++i)
        deck[i] = static_cast<std::uint8_t>((i * Units[seed % 8] + seed) % record::Slots);
    return deck;
}

QByteArray StateOf(int step)
{
    QByteArray state(160, '\0');
    // Since 31 is odd, 128 consecutive steps all give different states; step 1 starts 31, 38, 45.
    // The mask keeps each byte within 0 to 127.
    for (int i = 0; i < state.size(); ++i)
        state[i] = static_cast<char>((step * 31 + i * 7) & 0x7f);
    return state;
}

TStepMove MoveOf(int n)
{
    if (n % 5 == 0)
        return {TStepMove::TKind::Sweep, 0, 0, true};
    // Step 3 puts slot 33 with the swept flag set, step 4 puts slot 44 without it. Piles count
    // from 1, hence the added one.
    return {TStepMove::TKind::Put, static_cast<std::uint8_t>((n * 11) % record::Slots),
            static_cast<std::uint8_t>(1 + (n * 3) % record::Piles), n % 3 == 0};
}

TPlayer NoProgram(int k)
{
    // Pids are never this large, so no process answers to them.
    return {4'000'000'000LL + k, 1, QStringLiteral("test-boot")};
}

TChild::TChild(const std::function<QJsonObject()>& body, const TChildSetup& setup)
{
    int out[2];
    if (pipe(out) != 0) {
        ADD_FAILURE() << "no pipe";
        return;
    }
    ChildPid = fork();
    if (ChildPid != 0) {
        // The parent must drop its copy of the write end, or the read loop in Result would never
        // see the end of the pipe.
        close(out[1]);
        Out = out[0];
        return;
    }
    close(out[0]);
    if (setup.AsNobodyIfRoot && geteuid() == 0) {
        constexpr uid_t Nobody = 65534;
        // Groups go first and the user last, because after setuid the process no longer has the
        // right to change its groups.
        if (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0)
            _exit(3);
    }
    if (setup.FileSizeLimit) {
        // Ignoring the signal turns a write past the limit into an ordinary error that body can
        // meet, where the default would kill the child.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{*setup.FileSizeLimit, *setup.FileSizeLimit};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(4);
    }
    const QByteArray report = QJsonDocument(body()).toJson(QJsonDocument::Compact);
    // A pipe may take only part of a long report at once, so the rest is offered again.
    for (qsizetype written = 0; written < report.size();) {
        const ssize_t n = write(out[1], report.constData() + written, static_cast<size_t>(report.size() - written));
        if (n <= 0)
            _exit(5);
        written += n;
    }
    // The child must never return into the test that forked it; _exit also skips the static
    // destructors and stdio buffers copied from the parent.
    _exit(0);
}

TChild::~TChild()
{
    if (ChildPid > 0)
        Kill();
}

TPlayer TChild::Player() const
{
    const std::optional<TPlayer> player = TPlayer::Of(ChildPid);
    EXPECT_TRUE(player.has_value());
    return player.value_or(TPlayer{});
}

// Reads until the child closes its end, and only then waits: the other way round, a report larger
// than the pipe's buffer would block both. Clearing ChildPid tells the destructor that nothing is
// left to kill.
QJsonObject TChild::Result()
{
    QByteArray report;
    char buffer[4096];
    for (ssize_t n; (n = read(Out, buffer, sizeof buffer)) > 0;)
        report.append(buffer, n);
    close(Out);
    int status = 0;
    waitpid(std::exchange(ChildPid, -1), &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ADD_FAILURE() << "the child ended with status " << status;
        return {};
    }
    return QJsonDocument::fromJson(report).object();
}

// Needs a positive ChildPid, as the destructor checks: kill with -1 addresses every process the
// caller may signal.
void TChild::Kill()
{
    kill(ChildPid, SIGKILL);
    waitpid(std::exchange(ChildPid, -1), nullptr, 0);
    close(Out);
}

QJsonObject InChild(const std::function<QJsonObject()>& body, const TChildSetup& setup)
{
    return TChild(body, setup).Result();
}

TGate::TGate()
{
    int fds[2];
    if (pipe(fds) != 0) {
        ADD_FAILURE() << "no pipe";
        return;
    }
    Read = fds[0];
    Write = fds[1];
}

TGate::~TGate()
{
    close(Read);
    Open();
}

void TGate::Open()
{
    if (Write >= 0)
        close(std::exchange(Write, -1));
}

void TGate::Wait()
{
    // Its own write end has to close first, or this process would wait for itself. Nothing is ever
    // written, so read returns only when the last copy is closed.
    Open();
    char c;
    while (read(Read, &c, 1) > 0) {
    }
}

TPlayer KilledProgram()
{
    const pid_t pid = fork();
    if (pid == 0) {
        pause();
        _exit(0);
    }
    // The tag is taken while the process still lives; the waitpid below then reaps it, so not even
    // a zombie keeps the pid.
    const std::optional<TPlayer> player = TPlayer::Of(pid);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    EXPECT_TRUE(player.has_value());
    return player.value_or(TPlayer{});
}

void MakeEarlierRecord(const QString& path, int version, const std::vector<TGameRecord>& games)
{
    static std::atomic<int> count{0};
    const QString name = QStringLiteral("test-earlier-%1").arg(++count);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        {
            // The inner scope ends the transaction before the connection closes, and the outer one
            // destroys db before removeDatabase.
            TTransaction t(db, TTransaction::TMode::Write);
            // Starting from 0 with version 3 runs the first three migrations; version must not
            // exceed the number there are.
            schema::Upgrade(t, 0, schema::Migrations().first(static_cast<std::size_t>(version)));
            // Times are stored as UTC text with milliseconds, and an invalid time, such as the end
            // of an unfinished game, as NULL.
            const auto time = [](const QDateTime& at) {
                return at.isValid() ? QVariant(at.toUTC().toString(Qt::ISODateWithMs)) : QVariant();
            };
            for (const TGameRecord& g : games) {
                t.Run(QStringLiteral("INSERT INTO game (id, deck, dealt, deal_number, started_at, seconds, auto_play, "
                                     "position, result, ended_at, offered, unplayable, undo_used, hint_used, moves) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {g.Id, QByteArray(reinterpret_cast<const char*>(g.Deck.data()), record::Slots),
                       static_cast<int>(g.Dealt), g.DealNumber ? QVariant(*g.DealNumber) : QVariant(),
                       time(g.StartedAt), g.Seconds, static_cast<int>(g.AutoPlay), g.Position,
                       static_cast<int>(g.Result), time(g.EndedAt), static_cast<int>(g.Offered),
                       static_cast<int>(g.Unplayable), static_cast<int>(g.UndoUsed), static_cast<int>(g.HintUsed),
                       g.Moves});
                for (const TStepRecord& step : g.Steps)
                    t.Run(QStringLiteral("INSERT INTO step (game, n, kind, slot, pile, swept, state) VALUES (?, ?, ?, "
                                         "?, ?, ?, ?)"),
                          {g.Id, step.N, static_cast<int>(step.Move.Kind), static_cast<int>(step.Move.Slot),
                           static_cast<int>(step.Move.Pile), static_cast<int>(step.Move.Swept), step.State});
            }
            EXPECT_TRUE(t.Commit()) << t.Failure().text().toStdString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}
