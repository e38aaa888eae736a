#pragma once
// The SQLite result codes the record tells apart, in one place. The driver
// reports the extended code; its low byte is the primary one.

#include <QSqlError>

namespace result_code
{

enum : int {
    SqlError = 1,
    Internal = 2,
    Perm = 3,
    Abort = 4,
    Busy = 5,
    Locked = 6,
    NoMem = 7,
    ReadOnly = 8,
    IoErr = 10,
    Corrupt = 11,
    Full = 13,
    CantOpen = 14,
    Schema = 17,
    TooBig = 18,
    Constraint = 19,
    Mismatch = 20,
    Misuse = 21,
    Format = 24,
    Range = 25,
    NotADatabase = 26,
};

inline int Primary(const QSqlError& error)
{
    return error.nativeErrorCode().toInt() & 0xff;
}

} // namespace result_code
