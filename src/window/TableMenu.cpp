/*
 * Keeps one list of window actions that serve both as keyboard shortcuts and as entries of a menu
 * built anew at each right click, in the order they were added.
 */
#include "TableMenu.h"

#include "Card.h"
#include "TovrelApp.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <utility>

TTableMenu::TTableMenu(QWidget& window, QWidget& table) : QObject(&window), Window(window), Table(table)
{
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
    // A shortcut works only while its action belongs to a widget; the menu is too short-lived for
    // that.
    Window.addAction(action);
    Entries.push_back({action, std::move(canAct)});
    return action;
}

void TTableMenu::Open(const QPoint& at)
{
    // A right press on a card belongs to the card.
    for (QWidget* under = Table.childAt(at); under != nullptr; under = under->parentWidget())
        if (qobject_cast<TCard*>(under) != nullptr)
            return;
    // The menu dies on return, but the actions are the window's children and outlive it.
    QMenu menu(&Window);
    for (const TEntry& entry : Entries) {
        entry.Action->setEnabled(entry.CanAct());
        menu.addAction(entry.Action);
    }
    // Blocks until the menu closes, so the enabled states set above hold while it is open.
    menu.exec(Table.mapToGlobal(at));
    // The keys act whenever they can; each handler judges that for itself.
    for (const TEntry& entry : Entries)
        entry.Action->setEnabled(true);
}
