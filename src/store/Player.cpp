#include "Player.h"

#include <QFile>
#include <unistd.h>

namespace
{

QString CurrentBoot()
{
    QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.readAll()).trimmed();
}

// Field 22 of /proc/<pid>/stat, the start time. The second field is the
// program's name in parentheses, which may itself hold spaces and
// parentheses, so the count starts after the last ')'.
std::optional<qint64> StartTicksOf(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray stat = file.readAll();
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    const QList<QByteArray> fields = stat.mid(close + 1).simplified().split(' ');
    constexpr int StartField = 22 - 3; // the fields after ')' begin with the third
    if (fields.size() <= StartField)
        return std::nullopt;
    bool ok = false;
    const qint64 ticks = fields[StartField].toLongLong(&ok);
    return ok ? std::optional(ticks) : std::nullopt;
}

} // namespace

TPlayer TPlayer::Self()
{
    return Of(getpid()).value_or(TPlayer{getpid(), 0, CurrentBoot()});
}

std::optional<TPlayer> TPlayer::Of(qint64 pid)
{
    const std::optional<qint64> ticks = StartTicksOf(pid);
    if (pid <= 0 || !ticks)
        return std::nullopt;
    return TPlayer{pid, *ticks, CurrentBoot()};
}

bool TPlayer::IsRunning() const
{
    return Of(Pid) == *this;
}
