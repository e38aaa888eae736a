#pragma once
// Which running program plays a game. A process id alone would not do: after
// the program is killed its id may go to another process, and after a reboot
// every id starts again. So the player is the id together with the moment the
// process started (in clock ticks since boot, from /proc/<pid>/stat) and the
// boot it runs in (/proc/sys/kernel/random/boot_id): a tag left behind by a
// killed program names no running process, and the game counts as free.

#include <QString>
#include <optional>

struct TPlayer {
    qint64 Pid = 0;
    qint64 StartTicks = 0;
    QString BootId;
    friend bool operator==(const TPlayer&, const TPlayer&) = default;

    // This process, asked afresh (a child made by fork is a player of its own).
    static TPlayer Self();
    // The process running under pid now, if there is one.
    static std::optional<TPlayer> Of(qint64 pid);
    // The program this tag names is still running.
    bool IsRunning() const;
};
