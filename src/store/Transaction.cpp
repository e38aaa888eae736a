/*
 * Ties a SQLite transaction to an object's lifetime: the constructor begins it, and Commit,
 * Rollback or the destructor ends it. Error and Refused together decide Ok, which both Run and
 * Commit consult first.
 */
#include "Transaction.h"

#include <utility>

TTransaction::TTransaction(QSqlDatabase& db, TMode mode) : Db(db)
{
    Run(mode == TMode::Write ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    // After a failed BEGIN there is nothing to roll back.
    Open = Ok();
}

TTransaction::~TTransaction()
{
    Rollback();
}

void TTransaction::Rollback()
{
    if (!std::exchange(Open, false))
        return;
    // Run would skip this statement after an error, just when it is needed, hence a query of its
    // own.
    QSqlQuery rollback(Db);
    rollback.exec(QStringLiteral("ROLLBACK"));
}

QSqlQuery TTransaction::Run(const QString& sql, const QVariantList& values)
{
    QSqlQuery query(Db);
    if (!Ok())
        return query;
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        Error = query.lastError();
        return query;
    }
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        Error = query.lastError();
    return query;
}

QVariant TTransaction::Value(const QString& sql, const QVariantList& values)
{
    QSqlQuery query = Run(sql, values);
    if (!Ok() || !query.next()) {
        // next() is false both for no row and for a failed read; Check keeps the latter.
        Check(query);
        return {};
    }
    return query.value(0);
}

void TTransaction::Check(const QSqlQuery& query)
{
    if (Ok() && query.lastError().isValid())
        Error = query.lastError();
}

bool TTransaction::Commit()
{
    if (!Open || !Ok())
        return false;
    Run(QStringLiteral("COMMIT"));
    // A commit that failed has either been rolled back by SQLite already or is
    // rolled back by the destructor.
    Open = !Ok();
    return Ok();
}
