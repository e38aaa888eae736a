#include "Schema.h"

#include "Transaction.h"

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

constexpr TMigration List[] = {CreateVersion1};

} // namespace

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

bool schema::IsEmpty(TTransaction& t)
{
    return t.Value(QStringLiteral("SELECT count(*) FROM sqlite_master")).toLongLong() == 0 && t.Ok();
}

bool schema::HasOurTables(TTransaction& t)
{
    // Preparing a statement that names every column fails if one is missing.
    static const QString Reads[] = {
        QStringLiteral(
            "SELECT id, deck, dealt, deal_number, started_at, seconds, auto_play, position, result, "
            "ended_at, offered, unplayable, undo_used, hint_used, moves, dealt_state, player_pid, player_start, "
            "player_boot FROM game LIMIT 0"),
        QStringLiteral("SELECT game, n, kind, slot, pile, swept, state FROM step LIMIT 0"),
    };
    for (const QString& sql : Reads) {
        t.Run(sql);
        if (!t.Ok())
            return false;
    }
    return true;
}
