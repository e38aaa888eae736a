#pragma once
// One transaction on the record. A writing one begins IMMEDIATE: it takes the
// file's write lock first (waiting for another program up to the busy
// timeout), so what it reads stays true until it commits. Statements run in
// order with bound values; after the first failure the rest are skipped and
// that failure is the transaction's error. Anything not committed is rolled
// back when the transaction ends.

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

class TTransaction
{
public:
    enum class TMode { Read, Write };
    TTransaction(QSqlDatabase& db, TMode mode);
    ~TTransaction();
    TTransaction(const TTransaction&) = delete;
    TTransaction& operator=(const TTransaction&) = delete;

    // Runs one statement; its rows are read from the query returned.
    QSqlQuery Run(const QString& sql, const QVariantList& values = {});
    // The first column of the first row, or an invalid value when there is no
    // row (or the statement failed).
    QVariant Value(const QString& sql, const QVariantList& values = {});
    // Takes note of an error met while reading a query's rows.
    void Check(const QSqlQuery& query);
    // Gives the transaction up without an error: what it found forbids the
    // change it was to make.
    void Refuse() { Refused = true; }

    bool Ok() const { return !Error.isValid() && !Refused; }
    // The failure, when a statement failed; invalid when all went well or the
    // transaction was refused.
    const QSqlError& Failure() const { return Error; }
    bool Commit();
    // Ends the transaction now, before its connection is closed.
    void Rollback();

private:
    QSqlDatabase& Db;
    QSqlError Error;
    bool Refused = false;
    bool Open = false;
};
