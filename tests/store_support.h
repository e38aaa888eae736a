#pragma once
// What the store's tests share: a record in a temporary folder, a plain
// connection to look into it or spoil it as another program would, games to
// record, and children made by fork that play other programs (or this one
// under a file size limit, or as another user).

#include "GameRecord.h"
#include "Player.h"

#include <QJsonObject>
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <functional>
#include <optional>
#include <ostream>
#include <sys/resource.h>
#include <sys/types.h>
#include <vector>

// A folder of its own with the record's path in it (the file is not made).
class TRecordFolder
{
public:
    TRecordFolder();
    QString Folder() const { return Dir.path(); }
    QString Path() const { return Dir.filePath(QStringLiteral("record.sqlite")); }
    // The files kept aside from Path as kind (bad files moved aside, copies
    // kept when the record was cleared), oldest name first.
    QStringList Aside(const QString& kind = QStringLiteral("bad")) const;

private:
    QTemporaryDir Dir;
};

// A connection of its own to a file, as another program would have.
class TRawDb
{
public:
    explicit TRawDb(const QString& path);
    ~TRawDb();
    bool Exec(const QString& sql, const QVariantList& values = {});
    QVariant Value(const QString& sql, const QVariantList& values = {});

private:
    QString Name;
    QSqlDatabase Db;
};

QByteArray FileBytes(const QString& path);
void WriteFile(const QString& path, const QByteArray& bytes);

// A shuffled deck order, the same at every run.
TDeckOrder TestDeck(int seed = 7);
// A table state of 160 bytes that differs from step to step.
QByteArray StateOf(int step);
// The move of a game's step n, varied: cards onto the tableau and the dial,
// and every fifth a sweep of the auto button.
TStepMove MoveOf(int n);
// A record as an earlier version of the game left it: its tables made by
// the first `version` migrations, and these games in it with their steps,
// written as that version wrote them (before schema::UidVersion, with no
// identity); their ids as given.
void MakeEarlierRecord(const QString& path, int version, const std::vector<TGameRecord>& games);

// A player that is no running program.
TPlayer NoProgram(int k);

struct TChildSetup {
    bool AsNobodyIfRoot = false;           // to meet permissions, which root passes by
    std::optional<rlim_t> FileSizeLimit{}; // bytes, with SIGXFSZ ignored
};

// Another process, made by fork, that runs body and reports what it returns.
class TChild
{
public:
    explicit TChild(const std::function<QJsonObject()>& body, const TChildSetup& setup = {});
    ~TChild();
    TChild(const TChild&) = delete;
    TChild& operator=(const TChild&) = delete;
    pid_t Pid() const { return ChildPid; }
    // The running program this child is.
    TPlayer Player() const;
    // What the child reported; fails the test (and returns an empty object)
    // if it did not end normally.
    QJsonObject Result();
    void Kill();

private:
    pid_t ChildPid = -1;
    int Out = -1;
};

// Runs body in a child and returns what it reported.
QJsonObject InChild(const std::function<QJsonObject()>& body, const TChildSetup& setup = {});

// A gate between processes: Wait returns once every other process that holds
// the gate has opened it (or ended). Made before the children that use it.
class TGate
{
public:
    TGate();
    ~TGate();
    void Open();
    void Wait();

private:
    int Read = -1;
    int Write = -1;
};

// The tag a program leaves behind when it is killed: its process is gone.
TPlayer KilledProgram();

// Failures print texts as text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
