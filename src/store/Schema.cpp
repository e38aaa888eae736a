#include "Schema.h"

#include "Transaction.h"

#include <QUuid>
#include <atomic>
#include <utility>
#include <vector>

namespace
{

// Version 1. A game is its deal (the deck order before it, and how it came),
// its history of steps (the state after each, so a resume can check its
// replay), where in that history the table stands, and how the game ended.
// The table as dealt is kept only once a card put back before the first step
// changed which card lies over which (a step's state is kept likewise).
// The player columns name the running program that plays the game, if any.
void CreateVersion1(TTransaction& t)
{
    t.Run(QStringLiteral(R"(CREATE TABLE game (
        id INTEGER PRIMARY KEY,
        deck BLOB NOT NULL,
        dealt INTEGER NOT NULL,
        deal_number INTEGER,
        started_at TEXT NOT NULL,
        seconds INTEGER NOT NULL DEFAULT 0,
        auto_play INTEGER NOT NULL DEFAULT 0,
        position INTEGER NOT NULL DEFAULT 0,
        result INTEGER NOT NULL DEFAULT 0,
        ended_at TEXT,
        offered INTEGER NOT NULL DEFAULT 1,
        unplayable INTEGER NOT NULL DEFAULT 0,
        undo_used INTEGER NOT NULL DEFAULT 0,
        hint_used INTEGER NOT NULL DEFAULT 0,
        moves INTEGER NOT NULL DEFAULT 0,
        dealt_state BLOB,
        player_pid INTEGER,
        player_start INTEGER,
        player_boot TEXT))"));
    t.Run(QStringLiteral(R"(CREATE TABLE step (
        game INTEGER NOT NULL REFERENCES game (id),
        n INTEGER NOT NULL,
        kind INTEGER NOT NULL,
        slot INTEGER NOT NULL,
        pile INTEGER NOT NULL,
        swept INTEGER NOT NULL,
        state BLOB NOT NULL,
        PRIMARY KEY (game, n)) WITHOUT ROWID)"));
}

// Version 2. The main window's size as the player last left it, and whether
// it was maximised or full screen: one row, replaced whenever it changes.
// Nothing is there until the player first changed the size.
void CreateVersion2(TTransaction& t)
{
    t.Run(QStringLiteral(R"(CREATE TABLE window_place (
        one INTEGER PRIMARY KEY CHECK (one = 1),
        width INTEGER NOT NULL,
        height INTEGER NOT NULL,
        maximised INTEGER NOT NULL,
        full_screen INTEGER NOT NULL))"));
}

// Version 3. Every game carries an identity that stays its own wherever its
// record travels, so that games imported from another machine's record are
// told from the games here, and a game imported twice is added once. The
// games already recorded are given theirs from what their rows hold (see
// EarlierGameUid); a new game gets a random one as it begins.
void AddGameIdentities(TTransaction& t)
{
    t.Run(QStringLiteral("ALTER TABLE game ADD COLUMN uid TEXT"));
    std::vector<std::pair<qint64, QString>> uids;
    {
        QSqlQuery q = t.Run(QStringLiteral("SELECT id, started_at, deck FROM game"));
        while (t.Ok() && q.next())
            uids.emplace_back(
                q.value(0).toLongLong(),
                schema::EarlierGameUid(q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toByteArray()));
        t.Check(q);
    }
    for (const auto& [id, uid] : uids)
        t.Run(QStringLiteral("UPDATE game SET uid = ? WHERE id = ?"), {uid, id});
    t.Run(QStringLiteral("CREATE UNIQUE INDEX game_uid ON game (uid)"));
}

constexpr TMigration List[] = {CreateVersion1, CreateVersion2, AddGameIdentities};

} // namespace

QString schema::EarlierGameUid(qint64 id, const QString& startedAt, const QByteArray& deck)
{
    // A name-based UUID (version 5) in a namespace of the game's own.
    static const QUuid Games = QUuid::fromString(QStringLiteral("6f0c2d4e-8a51-4b7e-9c3a-2e5d7f1b9a04"));
    const QByteArray name = QByteArray::number(id) + '|' + startedAt.toUtf8() + '|' + deck.toHex();
    return QUuid::createUuidV5(Games, name).toString(QUuid::WithoutBraces);
}

std::span<const TMigration> schema::Migrations()
{
    return List;
}

void schema::Upgrade(TTransaction& t, int from, std::span<const TMigration> migrations)
{
    for (std::size_t v = static_cast<std::size_t>(from); v < migrations.size(); ++v)
        migrations[v](t);
    // A pragma takes no bound value; the version is our own number.
    t.Run(QStringLiteral("PRAGMA user_version = %1").arg(migrations.size()));
}

QStringList schema::Shape(TTransaction& t)
{
    QStringList shape;
    QStringList tables;
    {
        // SQLite's own tables (statistics an ANALYZE left, say) are not the
        // record's.
        QSqlQuery q = t.Run(QStringLiteral("SELECT type, name, tbl_name FROM sqlite_master "
                                           "WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY type, name"));
        while (t.Ok() && q.next()) {
            shape << QStringLiteral("%1 %2 on %3")
                         .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
            if (q.value(0).toString() == QStringLiteral("table"))
                tables << q.value(1).toString();
        }
        t.Check(q);
    }
    for (const QString& table : tables) {
        QSqlQuery q =
            t.Run(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)"), {table});
        while (t.Ok() && q.next())
            shape << QStringLiteral("%1.%2 %3 notnull %4 default %5 key %6")
                         .arg(table, q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                              q.value(3).isNull() ? QStringLiteral("none") : q.value(3).toString(),
                              q.value(4).toString());
        t.Check(q);
    }
    return shape;
}

std::optional<QStringList> schema::ShapeAfter(std::span<const TMigration> migrations)
{
    static std::atomic<int> count{0};
    const QString name = QStringLiteral("tovrel-shape-%1").arg(++count);
    std::optional<QStringList> shape;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QStringLiteral(":memory:"));
        if (db.open()) {
            TTransaction t(db, TTransaction::TMode::Write);
            Upgrade(t, 0, migrations);
            const QStringList made = Shape(t);
            if (t.Ok())
                shape = made;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return shape;
}
