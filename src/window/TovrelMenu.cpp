// Taking moves back and asking for a hint: the keys, and the menu of the
// table's background. The cards keep their own mouse behaviour for every
// button, so the menu opens only where no card lies.
#include "TovrelU.h"

#include "HintFrame.h"
#include "Solver.h"
#include "TovrelApp.h"

#include <QMenu>

namespace
{
const char* const NoWinLeft = "この局面からはもう揃いません。";
const char* const NoMoveLeft = "動かせるカードがありません。";
} // namespace

void TFormClock::SetUpTableMenu()
{
    const auto action = [this](const char* text, QList<QKeySequence> keys, void (TFormClock::*handler)()) {
        auto* made = new QAction(QString::fromUtf8(text), this);
        made->setShortcuts(keys);
        made->setShortcutContext(Qt::WindowShortcut);
        connect(made, &QAction::triggered, this, [this, handler] { RunHandler([&] { (this->*handler)(); }); });
        addAction(made);
        return made;
    };
    ActionUndo = action("一手戻す", {QKeySequence(Qt::CTRL | Qt::Key_Z)}, &TFormClock::UndoClick);
    ActionRedo =
        action("やり直す", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
               &TFormClock::RedoClick);
    ActionHint = action("ヒント", {QKeySequence(Qt::Key_H)}, &TFormClock::HintClick);

    Hint = new THintFrame(ImageTable);
    ImageTable->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ImageTable, &QWidget::customContextMenuRequested, this, &TFormClock::TableMenu);
}

bool TFormClock::CanHint() const
{
    return Trump && Table.Playing() && !Table.Dragging() && !Table.KeyHolding();
}

void TFormClock::UndoClick()
{
    Table.Undo();
}

void TFormClock::RedoClick()
{
    Table.Redo();
}

void TFormClock::HintClick()
{
    if (!CanHint())
        return;
    Hint->Clear();
    const THint hint = ::Hint(PositionOf(Table, *Trump));
    if (hint.Verdict == TVerdict::Lost) {
        ShowMessage(NoWinLeft);
        return;
    }
    if (!hint.Move) {
        ShowMessage(NoMoveLeft);
        return;
    }
    // The card to move, and where it goes: onto the top card of the pile, or
    // the pile's empty place.
    const auto cardAt = [this](int p, int k) {
        const TPoint at = k == 0 ? Table.PilePos(p) : Table.CardPos(Table.PileCards(p, k));
        return QRect(at.x, at.y, CardWidth, CardHeight);
    };
    Hint->Show(cardAt(hint.Move->From, Table.PileCount(hint.Move->From)),
               cardAt(hint.Move->To, Table.PileCount(hint.Move->To)));
}

void TFormClock::TableMenu(const QPoint& at)
{
    // A right press on a card belongs to the card.
    for (QWidget* under = ImageTable->childAt(at); under != nullptr; under = under->parentWidget())
        if (qobject_cast<TCard*>(under) != nullptr)
            return;
    ActionUndo->setEnabled(Table.CanUndo());
    ActionRedo->setEnabled(Table.CanRedo());
    ActionHint->setEnabled(CanHint());
    QMenu menu(this);
    menu.addActions({ActionUndo, ActionRedo, ActionHint});
    menu.exec(ImageTable->mapToGlobal(at));
    // The keys act whenever they can; each handler judges that for itself.
    for (QAction* action : {ActionUndo, ActionRedo, ActionHint})
        action->setEnabled(true);
}
