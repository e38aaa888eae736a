#include "RecordFile.h"

#include "ResultCode.h"
#include "StoreTexts.h"
#include "Transaction.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace store_texts;

namespace
{

// The files SQLite keeps beside a database: its write-ahead log, the log's
// index, and the rollback journal another program's database may have. The
// log comes first: it is what a file moved aside must not lose.
const QString Log = QStringLiteral("-wal");
const QString LogIndex = QStringLiteral("-shm");
const QString SideFiles[] = {Log, LogIndex, QStringLiteral("-journal")};

// A name is taken by a file, or by a file beside one.
bool Taken(const QString& name)
{
    if (QFileInfo::exists(name))
        return true;
    for (const QString& side : SideFiles)
        if (QFileInfo::exists(name + side))
            return true;
    return false;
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

// How the file and its log lie on the disk: two readings alike mean nothing
// wrote to them in between.
struct TLie {
    bool Log = false;
    bool LogIndex = false;
    qint64 Size = -1;
    qint64 Inode = -1;
    qint64 ModifiedNs = -1;
    qint64 ChangedNs = -1;
    friend bool operator==(const TLie&, const TLie&) = default;
};

TLie LieOf(const QString& path)
{
    TLie lie;
    lie.Log = QFileInfo::exists(path + Log);
    lie.LogIndex = QFileInfo::exists(path + LogIndex);
    struct stat st {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        lie.Size = st.st_size;
        lie.Inode = static_cast<qint64>(st.st_ino);
        lie.ModifiedNs = st.st_mtim.tv_sec * 1'000'000'000LL + st.st_mtim.tv_nsec;
        lie.ChangedNs = st.st_ctim.tv_sec * 1'000'000'000LL + st.st_ctim.tv_nsec;
    }
    return lie;
}

// Within one process SQLite shares a file's log index among its connections,
// opened as the first of them opened it: a judge's read-only index would make
// a connection for writing opened meanwhile fail its writes. So no record is
// judged while another is being opened for writing in this process.
std::mutex& Opening()
{
    static std::mutex opening;
    return opening;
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

    const std::lock_guard<std::mutex> opening(Opening());
    // A log whose file is gone: SQLite would delete it as soon as it made
    // the file again. It is the player's last steps; it is kept aside. (The
    // log is looked for first: SQLite makes a file before its log.)
    QStringList told;
    if (const TLie lie = LieOf(FilePath); (lie.Log || lie.LogIndex) && !Exists()) {
        const QStringList kept = MoveAside();
        if (kept.isEmpty())
            return {false, CannotRecord(NotMovedAside(FilePath + (lie.Log ? Log : LogIndex)))};
        told << LogKeptAside(kept.first());
    }
    const auto tell = [&told](const QString& text) { return (told + QStringList{text}).join(QStringLiteral("\n\n")); };

    TCheck check = Exists() ? JudgePatiently() : TCheck{};
    if (check.Fault == TFault::None)
        check = ConnectPatiently();
    if (check.Fault == TFault::None)
        return {true, told.join(QStringLiteral("\n\n"))};
    Close();
    if (check.Fault == TFault::CannotWrite)
        return {false, tell(CannotRecord(check.Why))};

    const QStringList aside = MoveAside();
    if (aside.isEmpty())
        return {false, tell(CannotRecord(NotMovedAside(FilePath)))};
    const TUnreadable why = check.Fault == TFault::Newer     ? TUnreadable::Newer
                            : check.Fault == TFault::NotOurs ? TUnreadable::NotOurs
                            : check.Fault == TFault::Locked  ? TUnreadable::Locked
                                                             : TUnreadable::Damaged;
    told << MovedAside(why, aside.first());
    check = ConnectPatiently();
    if (check.Fault == TFault::None)
        return {true, told.join(QStringLiteral("\n\n"))};
    Close();
    return {false, tell(CannotRecord(check.Why.isEmpty() ? FileNotWritable(FilePath) : check.Why))};
}

void TRecordFile::Close()
{
    if (!Db.isValid())
        return;
    Db.close();
    Db = QSqlDatabase();
    QSqlDatabase::removeDatabase(Name);
}

TRecordFile::TCheck TRecordFile::JudgePatiently()
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const TLie before = LieOf(FilePath);
        TCheck check = JudgeHeader(before.Log);
        if (check.Fault == TFault::None && before.Size > 0)
            check = JudgeContents(before.Log, before.LogIndex);
        // Without a log the file is read as it lies, with no lock at all; if
        // another program wrote to it meanwhile, what was read says nothing.
        const bool changed = !before.Log && LieOf(FilePath) != before;
        if ((check.Fault != TFault::Locked && !changed) || waited.elapsed() >= BusyTimeoutMs)
            return changed ? TCheck{TFault::Locked, {}} : check;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

TRecordFile::TCheck TRecordFile::JudgeHeader(bool withLog) const
{
    QFile file(FilePath);
    if (!file.open(QIODevice::ReadOnly))
        return {TFault::CannotWrite, FileNotWritable(FilePath)};
    const qint64 size = file.size();
    // An empty file is a database with nothing in it yet, unless a log lies
    // beside it: the file was cut away from the log.
    if (size == 0)
        return withLog ? TCheck{TFault::Damaged, {}} : TCheck{};
    constexpr qint64 HeaderBytes = 100;
    const QByteArray h = file.read(HeaderBytes);
    if (h.size() < HeaderBytes)
        return {TFault::Damaged, {}};
    const auto byte = [&h](int at) { return static_cast<std::uint32_t>(static_cast<std::uint8_t>(h[at])); };
    const auto two = [&](int at) { return byte(at) << 8 | byte(at + 1); };
    const auto four = [&](int at) { return two(at) << 16 | two(at + 2); };

    static const QByteArray Magic("SQLite format 3", 16); // with its closing zero
    const qint64 page = two(16) == 1 ? 65536 : two(16);
    const bool whole = h.left(16) == Magic && page >= 512 && (page & (page - 1)) == 0 &&
                       // the versions that wrote it and may read it: rollback 1, log 2
                       byte(18) >= 1 && byte(18) <= 2 && byte(19) >= 1 && byte(19) <= 2 && page - byte(20) >= 480 &&
                       byte(21) == 64 && byte(22) == 32 && byte(23) == 32 && four(44) <= 4 &&
                       four(56) <= 3; // the schema's format, the text's encoding
    if (!whole)
        return {TFault::Damaged, {}};
    // Without a log the file holds the whole database: all its pages, whole.
    const bool sizeValid = four(92) == four(24);
    if (!withLog && (size % page != 0 || (sizeValid && static_cast<qint64>(four(28)) * page > size)))
        return {TFault::Damaged, {}};
    // Versions only go up: a log cannot make a newer header older.
    const auto version = static_cast<std::int32_t>(four(60));
    if (version > static_cast<qint64>(Migrations.size()))
        return {TFault::Newer, {}};
    if (version < 0)
        return {TFault::NotOurs, {}};
    return {};
}

TRecordFile::TCheck TRecordFile::JudgeContents(bool withLog, bool withIndex)
{
    // Read-only, and more: with a log and its index, the index is not
    // written either; with a log but no index, SQLite makes the index (and
    // only that); without a log, the file is read as an unchanging one, so
    // that no empty log is left beside it.
    const QString uri = ReadOnlyUri(withLog, withIndex);
    const QString name = Name + QStringLiteral("-judge");
    TCheck check;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(uri);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1")
                                 .arg(std::min(BusyTimeoutMs, 100)));
        check = [&]() -> TCheck {
            if (!db.open())
                return Unreadable(db.lastError());
            TTransaction t(db, TTransaction::TMode::Read);
            const QVariant version = t.Value(QStringLiteral("PRAGMA user_version"));
            if (!t.Ok())
                return Unreadable(t.Failure());
            if (version.toLongLong() > static_cast<qint64>(Migrations.size()))
                return {TFault::Newer, {}};
            if (version.toLongLong() < 0)
                return {TFault::NotOurs, {}};
            {
                QSqlQuery q = t.Run(QStringLiteral("PRAGMA quick_check"));
                bool whole = true;
                while (t.Ok() && q.next())
                    whole = whole && q.value(0).toString() == QStringLiteral("ok");
                t.Check(q);
                if (!t.Ok())
                    return Unreadable(t.Failure());
                if (!whole)
                    return {TFault::Damaged, {}};
            }
            // A file of ours has exactly the tables our migrations made of it
            // up to its version; anything else came from another program.
            const QStringList shape = schema::Shape(t);
            if (!t.Ok())
                return Unreadable(t.Failure());
            if (shape != schema::ShapeAfter(Migrations.first(static_cast<std::size_t>(version.toLongLong()))))
                return {TFault::NotOurs, {}};
            return {};
        }();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return check;
}

QString TRecordFile::ReadOnlyUri(bool withLog, bool withIndex) const
{
    const QString options = !withLog    ? QStringLiteral("?mode=ro&immutable=1")
                            : withIndex ? QStringLiteral("?mode=ro&readonly_shm=1")
                                        : QStringLiteral("?mode=ro");
    // The player's path goes into a URI percent-encoded, whatever characters
    // its folders have: none of them can become an option.
    return QUrl::fromLocalFile(QFileInfo(FilePath).absoluteFilePath()).toString(QUrl::FullyEncoded) + options;
}

TRecordFile::TReading TRecordFile::OpenReadOnly()
{
    Close();
    if (FilePath.isEmpty() || !Exists())
        return {};
    const std::lock_guard<std::mutex> opening(Opening());
    const TLie lie = LieOf(FilePath);
    Judged = {lie.Log, lie.Size, lie.Inode, lie.ModifiedNs};
    const TCheck check = JudgePatiently();
    switch (check.Fault) {
    case TFault::None:
        break;
    case TFault::Newer:
        return {TVerdict::Newer, 0};
    case TFault::NotOurs:
        return {TVerdict::NotOurs, 0};
    case TFault::Locked:
        return {TVerdict::Locked, 0};
    case TFault::CannotWrite:
    case TFault::NoLog:
        return {TVerdict::CannotRead, 0};
    case TFault::Damaged:
        return {TVerdict::Damaged, 0};
    }
    // An empty file is a record with nothing in it yet.
    if (lie.Size == 0)
        return {TVerdict::Whole, 0};
    Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Name);
    Db.setDatabaseName(ReadOnlyUri(lie.Log, lie.LogIndex));
    Db.setConnectOptions(
        QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
    if (!Db.open()) {
        const TCheck opened = Unreadable(Db.lastError());
        Close();
        return {opened.Fault == TFault::Locked ? TVerdict::Locked : TVerdict::CannotRead, 0};
    }
    QSqlQuery version(Db);
    if (!version.exec(QStringLiteral("PRAGMA user_version")) || !version.next()) {
        Close();
        return {TVerdict::CannotRead, 0};
    }
    return {TVerdict::Whole, version.value(0).toInt()};
}

bool TRecordFile::UnchangedSinceJudged() const
{
    const TLie lie = LieOf(FilePath);
    return Judged.Log || Judged == TLieSeen{lie.Log, lie.Size, lie.Inode, lie.ModifiedNs};
}

TRecordFile::TCheck TRecordFile::Unreadable(const QSqlError& error) const
{
    using namespace result_code;
    switch (Primary(error)) {
    case Busy:
    case Locked:
        return {TFault::Locked, {}};
    case Perm:
    case NoMem:
    case IoErr:
    case CantOpen:
    case Full:
        return {TFault::CannotWrite, WhyNotWritten(error)};
    default:
        // What SQLite cannot make sense of (a header it does not know, a
        // schema it cannot parse, pages that do not fit) is damage.
        return {TFault::Damaged, {}};
    }
}

TRecordFile::TCheck TRecordFile::ConnectPatiently()
{
    // SQLite gives up at once, without waiting, where two connections would
    // otherwise wait for each other (both about to create the file, say), so
    // a lock is only taken for another program's after the busy timeout.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const TCheck check = Connect();
        const bool busy = check.Fault == TFault::Locked || check.Fault == TFault::NoLog;
        if (!busy || waited.elapsed() >= BusyTimeoutMs)
            return check.Fault == TFault::NoLog ? TCheck{TFault::CannotWrite, FileNotWritable(FilePath)} : check;
        Close();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

TRecordFile::TCheck TRecordFile::Connect()
{
    Db = AddConnection(Name);
    if (!Db.open())
        return Fault(Db.lastError());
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
    using namespace result_code;
    switch (Primary(error)) {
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
    using namespace result_code;
    switch (Primary(error)) {
    case Full:
        return DiskFull();
    case Busy:
    case Locked:
        return FileInUse();
    case Corrupt:
    case NotADatabase:
        return FileDamaged();
    // A value or a change the file's own rules refuse: a constraint, or a
    // trigger another program left in it.
    case SqlError:
    case Abort:
    case Schema:
    case TooBig:
    case Constraint:
    case Mismatch:
    case Range:
        return WritesRefused();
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

QStringList TRecordFile::MoveAside() const
{
    const QDateTime now = QDateTime::currentDateTime();
    for (int k = 1; k < 1000; ++k) {
        const QString aside = AsideName(QStringLiteral("bad"), now, k);
        if (Taken(aside))
            continue;
        // The files beside go first: a -wal left behind would be read into
        // the fresh file as if it were its own. Renaming never replaces a
        // file, and moves every byte as it was.
        QStringList moved;
        QStringList sides;
        bool ok = true;
        for (const QString& side : SideFiles) {
            if (!QFileInfo::exists(FilePath + side))
                continue;
            ok = QFile::rename(FilePath + side, aside + side);
            if (!ok)
                break;
            moved << aside + side;
            sides << side;
        }
        if (ok && QFileInfo::exists(FilePath)) {
            ok = QFile::rename(FilePath, aside);
            if (ok)
                moved.prepend(aside);
        }
        if (ok && !moved.isEmpty())
            return moved;
        for (const QString& side : sides)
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
