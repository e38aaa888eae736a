#pragma once
// The menu of the table's bare background, opened by a right click where no
// card lies (on a card every mouse button drags). Its entries are actions of
// the window, each with its keys, which work from the keyboard whenever they
// can act; in the menu an entry is enabled only while it can act.

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QMenu;
class QWidget;

class TTableMenu : public QObject
{
public:
    // window: where the entries' keys work; table: whose background opens the menu.
    TTableMenu(QWidget& window, QWidget& table);

    // Adds an entry below the others: its text, its keys, what it does (run
    // guarded, as every handler), and whether it can act now.
    QAction* Add(const QString& text, const QList<QKeySequence>& keys, std::function<void()> act,
                 std::function<bool()> canAct);

private:
    void Open(const QPoint& at);

    struct TEntry {
        QAction* Action;
        std::function<bool()> CanAct;
    };
    QWidget& Window;
    QWidget& Table;
    // Made once, holding every entry, and shown again at each opening.
    QMenu* Menu = nullptr;
    std::vector<TEntry> Entries;
};
