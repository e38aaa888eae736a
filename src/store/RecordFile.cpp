#include "RecordFile.h"

#include "StoreTexts.h"
#include "Transaction.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

using namespace store_texts;

namespace
{

// SQLite's primary result codes that the opening tells apart; the driver
// reports the extended code, whose low byte is the primary one.
enum : int {
    SqlError = 1,
    Busy = 5,
    Locked = 6,
    Corrupt = 11,
    Full = 13,
    NotADatabase = 26,
};

int PrimaryCode(const QSqlError& error)
{
    return error.nativeErrorCode().toInt() & 0xff;
}

const QString SideFiles[] = {QStringLiteral("-wal"), QStringLiteral("-shm")};

// A name is taken by a file, or by the log of one.
bool Taken(const QString& name)
{
    return QFileInfo::exists(name) || QFileInfo::exists(name + SideFiles[0]) || QFileInfo::exists(name + SideFiles[1]);
}

// Puts what was written to a file on the disk, and its name in its folder.
bool Synced(const QString& file)
{
    const auto sync = [](const QString& path, int flags) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | flags);
        if (fd < 0)
            return false;
        const bool ok = ::fsync(fd) == 0;
        ::close(fd);
        return ok;
    };
    // Some file systems cannot sync a folder; the file itself must be synced.
    sync(QFileInfo(file).absolutePath(), O_DIRECTORY);
    return sync(file, 0);
}

} // namespace

QSqlDatabase TRecordFile::AddConnection(const QString& name) const
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(FilePath);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
    return db;
}

TRecordFile::TRecordFile(QString path, int busyTimeoutMs, std::span<const TMigration> migrations)
    : FilePath(std::move(path)), BusyTimeoutMs(busyTimeoutMs), Migrations(migrations)
{
    static std::atomic<int> count{0};
    Name = QStringLiteral("tovrel-record-%1").arg(++count);
}

TRecordFile::~TRecordFile()
{
    Close();
}

bool TRecordFile::Exists() const
{
    return QFileInfo::exists(FilePath);
}

TRecordFile::TOpening TRecordFile::Open()
{
    // With no home folder the window may find no data folder at all; an
    // empty name would give SQLite's temporary database, which keeps nothing.
    if (FilePath.isEmpty())
        return {false, CannotRecord(NoPlace())};
    const QString folder = QFileInfo(FilePath).absolutePath();
    if (!QDir().mkpath(folder))
        return {false, CannotRecord(FolderNotMade(folder))};
    if (!QFileInfo(folder).isWritable())
        return {false, CannotRecord(FolderNotWritable(folder))};
    // SQLite would open a file it may not write read-only, and fail only at
    // the first step.
    if (const QFileInfo file(FilePath); file.exists() && !file.isWritable())
        return {false, CannotRecord(FileNotWritable(FilePath))};

    TCheck check = ConnectPatiently();
    if (check.Fault == TFault::None)
        return {true, {}};
    Close();
    if (check.Fault == TFault::CannotWrite)
        return {false, CannotRecord(check.Why)};

    const QString aside = MoveAside();
    if (aside.isEmpty())
        return {false, CannotRecord(NotMovedAside(FilePath))};
    const TUnreadable why = check.Fault == TFault::Newer     ? TUnreadable::Newer
                            : check.Fault == TFault::NotOurs ? TUnreadable::NotOurs
                            : check.Fault == TFault::Locked  ? TUnreadable::Locked
                                                             : TUnreadable::Damaged;
    const QString moved = MovedAside(why, aside);
    check = ConnectPatiently();
    if (check.Fault == TFault::None)
        return {true, moved};
    Close();
    return {false,
            moved + QStringLiteral("\n\n") + CannotRecord(check.Why.isEmpty() ? FileNotWritable(FilePath) : check.Why)};
}

void TRecordFile::Close()
{
    if (!Db.isValid())
        return;
    Db.close();
    Db = QSqlDatabase();
    QSqlDatabase::removeDatabase(Name);
}

TRecordFile::TCheck TRecordFile::ConnectPatiently()
{
    // SQLite gives up at once, without waiting, where two connections would
    // otherwise wait for each other (both about to create the file, say), so
    // a lock is only taken for another program's after the busy timeout.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // An empty file is a database with nothing in it yet.
        const QFileInfo file(FilePath);
        const TCheck check = Connect(file.exists() && file.size() > 0);
        const bool busy = check.Fault == TFault::Locked || check.Fault == TFault::NoLog;
        if (!busy || waited.elapsed() >= BusyTimeoutMs)
            return check.Fault == TFault::NoLog ? TCheck{TFault::CannotWrite, FileNotWritable(FilePath)} : check;
        Close();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

TRecordFile::TCheck TRecordFile::Connect(bool existed)
{
    Db = AddConnection(Name);
    if (!Db.open())
        return Fault(Db.lastError());
    // Nothing is written to a file that was there before it has been read and
    // found to be ours and not newer: a file refused leaves as it came.
    if (existed) {
        const TCheck contents = CheckContents();
        if (contents.Fault != TFault::None)
            return contents;
    }
    QSqlQuery pragma(Db);
    for (const QString& sql : {QStringLiteral("PRAGMA synchronous = FULL"), QStringLiteral("PRAGMA foreign_keys = ON")})
        if (!pragma.exec(sql))
            return Fault(pragma.lastError());
    if (!pragma.exec(QStringLiteral("PRAGMA journal_mode = WAL")))
        return Fault(pragma.lastError());
    // The journal mode stays as it was while another connection keeps the
    // switch from taking the file to itself, and where a write-ahead log
    // cannot be kept at all (no shared memory, a folder that takes no files).
    if (!pragma.next() || pragma.value(0).toString() != QStringLiteral("wal"))
        return {TFault::NoLog, {}};
    pragma.finish();
    return CreateOrMigrate();
}

TRecordFile::TCheck TRecordFile::CheckContents()
{
    TTransaction t(Db, TTransaction::TMode::Read);
    const QVariant version = t.Value(QStringLiteral("PRAGMA user_version"));
    if (!t.Ok())
        return Fault(t.Failure());
    if (version.toLongLong() > static_cast<qint64>(Migrations.size()))
        return {TFault::Newer, {}};
    if (version.toLongLong() < 0)
        return {TFault::NotOurs, {}};
    {
        QSqlQuery check = t.Run(QStringLiteral("PRAGMA quick_check"));
        bool whole = true;
        while (t.Ok() && check.next())
            whole = whole && check.value(0).toString() == QStringLiteral("ok");
        t.Check(check);
        if (!t.Ok())
            return Fault(t.Failure());
        if (!whole)
            return {TFault::Damaged, {}};
    }
    // A file of ours has exactly the tables our migrations made of it up to
    // its version; anything else came from another program.
    const QStringList shape = schema::Shape(t);
    if (!t.Ok())
        return Fault(t.Failure());
    if (shape != schema::ShapeAfter(Migrations.first(static_cast<std::size_t>(version.toLongLong()))))
        return {TFault::NotOurs, {}};
    return {};
}

TRecordFile::TCheck TRecordFile::CreateOrMigrate()
{
    // Checked again under the write lock: another copy of the game may have
    // created or migrated the file since.
    TTransaction t(Db, TTransaction::TMode::Write);
    const qint64 version = t.Value(QStringLiteral("PRAGMA user_version")).toLongLong();
    if (!t.Ok())
        return Fault(t.Failure());
    if (version > static_cast<qint64>(Migrations.size()))
        return {TFault::Newer, {}};
    if (version < 0 || schema::Shape(t) != schema::ShapeAfter(Migrations.first(static_cast<std::size_t>(version))))
        return t.Ok() ? TCheck{TFault::NotOurs, {}} : Fault(t.Failure());
    if (version < static_cast<qint64>(Migrations.size())) {
        schema::Upgrade(t, static_cast<int>(version), Migrations);
        // A migration that fails on a file of ours is rolled back and the
        // file stays where it is, untouched, for a version that can do it.
        if (!t.Ok())
            return Fault(t.Failure()).Fault == TFault::NotOurs ? TCheck{TFault::CannotWrite, NotMigrated()}
                                                               : Fault(t.Failure());
    }
    if (!t.Commit())
        return Fault(t.Failure());
    return {};
}

TRecordFile::TCheck TRecordFile::Fault(const QSqlError& error) const
{
    switch (PrimaryCode(error)) {
    case Corrupt:
    case NotADatabase:
        return {TFault::Damaged, {}};
    case Busy:
    case Locked:
        return {TFault::Locked, {}};
    case SqlError:
        // Our own statements fail only on tables that another program made.
        return {TFault::NotOurs, {}};
    default:
        return {TFault::CannotWrite, WhyNotWritten(error)};
    }
}

QString TRecordFile::WhyNotWritten(const QSqlError& error) const
{
    return Why(error, FilePath);
}

QString TRecordFile::Why(const QSqlError& error, const QString& file) const
{
    switch (PrimaryCode(error)) {
    case Full:
        return DiskFull();
    case Busy:
    case Locked:
        return FileInUse();
    default:
        return FileNotWritable(file);
    }
}

QString TRecordFile::AsideName(const QString& kind, const QDateTime& at, int k) const
{
    return FilePath + QLatin1Char('.') + kind + QLatin1Char('-') +
           at.toLocalTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) +
           (k > 1 ? QStringLiteral("-%1").arg(k) : QString());
}

QString TRecordFile::MoveAside() const
{
    const QDateTime now = QDateTime::currentDateTime();
    for (int k = 1; k < 1000; ++k) {
        const QString aside = AsideName(QStringLiteral("bad"), now, k);
        if (Taken(aside))
            continue;
        // The log goes first: a -wal left behind would be read into the fresh
        // file as if it were its own. Renaming never replaces a file.
        QStringList moved;
        bool ok = true;
        for (const QString& side : SideFiles) {
            if (!QFileInfo::exists(FilePath + side))
                continue;
            ok = QFile::rename(FilePath + side, aside + side);
            if (!ok)
                break;
            moved << side;
        }
        if (ok && QFile::rename(FilePath, aside))
            return aside;
        for (const QString& side : moved)
            QFile::rename(aside + side, FilePath + side);
        if (!Taken(aside))
            return {};
    }
    return {};
}

TRecordFile::TCopy TRecordFile::CopyAside(const QDateTime& at)
{
    const QString folder = QFileInfo(FilePath).absolutePath();
    for (int k = 1; k < 1000; ++k) {
        const QString copy = AsideName(QStringLiteral("cleared"), at, k);
        if (Taken(copy))
            continue;
        // The file is made here, empty, and only where no file has the name
        // (SQLite writes a copy into an empty file): a file that appeared
        // since the look above is passed by, never written over.
        QFile file(copy);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (QFileInfo::exists(copy))
                continue;
            return {{}, FolderNotWritable(folder)};
        }
        file.close();
        QString why = WriteCopy(copy);
        if (why.isEmpty() && !Synced(copy))
            why = FileNotWritable(copy);
        if (why.isEmpty())
            return {copy, {}};
        QFile::remove(copy);
        return {{}, why};
    }
    return {{}, FolderNotWritable(folder)};
}

QString TRecordFile::WriteCopy(const QString& copy) const
{
    const QString name = Name + QStringLiteral("-copy");
    QString why;
    {
        QSqlDatabase db = AddConnection(name);
        if (!db.open()) {
            why = Why(db.lastError(), copy);
        } else {
            // The copy's name is a bound value, whatever characters the
            // player's folder has.
            QSqlQuery vacuum(db);
            if (!vacuum.prepare(QStringLiteral("VACUUM INTO ?"))) {
                why = Why(vacuum.lastError(), copy);
            } else {
                vacuum.addBindValue(copy);
                if (!vacuum.exec())
                    why = Why(vacuum.lastError(), copy);
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return why;
}
