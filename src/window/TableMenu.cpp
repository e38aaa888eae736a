#include "TableMenu.h"

#include "Card.h"
#include "TovrelApp.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <utility>

TTableMenu::TTableMenu(QWidget& window, QWidget& table) : QObject(&window), Window(window), Table(table)
{
    // The menu is made once and shown again at every right click, never made
    // anew for each opening. Qt keeps the accessible item of an entry with the
    // entry's action, which lives as long as the window, and binds it to the
    // menu that first listed the action: a menu made for one opening and
    // destroyed after it leaves every item bound to a menu that is gone, and a
    // screen reader is then given a menu of dead entries, which it reads as an
    // empty menu. One menu, living as long as the window, reads whole at every
    // opening.
    Menu = new QMenu(&Window);
    Table.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&Table, &QWidget::customContextMenuRequested, this, &TTableMenu::Open);
}

QAction* TTableMenu::Add(const QString& text, const QList<QKeySequence>& keys, std::function<void()> act,
                         std::function<bool()> canAct)
{
    auto* action = new QAction(text, &Window);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, [act = std::move(act)] { RunHandler(act); });
    Window.addAction(action);
    Menu->addAction(action);
    Entries.push_back({action, std::move(canAct)});
    return action;
}

void TTableMenu::Open(const QPoint& at)
{
    // A right press on a card belongs to the card.
    for (QWidget* under = Table.childAt(at); under != nullptr; under = under->parentWidget())
        if (qobject_cast<TCard*>(under) != nullptr)
            return;
    for (const TEntry& entry : Entries)
        entry.Action->setEnabled(entry.CanAct());
    Menu->exec(Table.mapToGlobal(at));
    // The keys act whenever they can; each handler judges that for itself.
    for (const TEntry& entry : Entries)
        entry.Action->setEnabled(true);
}
