// The window from the keyboard. The buttons' keys press their buttons, and
// the buttons' tooltips name them; the card keys (1 to 8, Enter, Esc) reach
// the window only when the control with the focus did not take them, so that
// typing in the rules text still edits it.
#include "TovrelU.h"

#include "TovrelApp.h"

#include <QKeyEvent>

#include <initializer_list>

void TFormClock::SetUpKeys()
{
    const auto action = [this](QPushButton* button, std::initializer_list<QKeySequence> keys) {
        auto* pressed = new QAction(button->text(), this);
        pressed->setShortcuts(QList<QKeySequence>(keys));
        pressed->setShortcutContext(Qt::WindowShortcut);
        addAction(pressed);
        connect(pressed, &QAction::triggered, this, [this, button] { PressButton(button); });
        return pressed;
    };
    ActionNew = action(ButtonNew, {QKeySequence(Qt::Key_F2), QKeySequence(Qt::CTRL | Qt::Key_N)});
    ActionStart = action(ButtonStart, {QKeySequence(Qt::Key_F5)});
    ActionRule = action(ButtonRule, {QKeySequence(Qt::Key_F1)});
    ActionClose = action(ButtonClose, {QKeySequence(Qt::CTRL | Qt::Key_Q)});

    ButtonStart->setToolTip(QStringLiteral("同じ配り方でもう一度配る（F5）"));
    ButtonNew->setToolTip(QStringLiteral("新しいゲーム（F2、Ctrl+N）"));
    ButtonGiveUp->setToolTip(QStringLiteral("このゲームをあきらめる"));
    ButtonJidou->setToolTip(QStringLiteral("文字盤へ自動で送るかどうかを切り替える"));
    ButtonRule->setToolTip(QStringLiteral("ルールの表示・非表示（F1）"));
    ButtonClose->setToolTip(QStringLiteral("終了（Ctrl+Q）"));
}

void TFormClock::PressButton(QPushButton* button)
{
    // As a click does: the focus goes to the button first, so the rules text
    // that had it hides, then the button's handler runs.
    button->setFocus(Qt::ShortcutFocusReason);
    button->click();
}

void TFormClock::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const bool pile = key >= Qt::Key_1 && key <= Qt::Key_8;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool escape = key == Qt::Key_Escape;
    if (!plain || !(pile || enter || escape)) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // A key held down plays once: its repeats would drop the card it took.
    if (event->isAutoRepeat())
        return;
    // Enter presses the button that has the focus, as Space does; only with a
    // card in the keys' hand is it the key that sends that card to the dial.
    if (auto* button = qobject_cast<QPushButton*>(focusWidget());
        enter && button != nullptr && isAncestorOf(button) && !Table->KeyHolding()) {
        button->click();
        return;
    }
    // A drop may sweep with auto-play on, as a release of the mouse does.
    const TPaceReport::TSweepSpan sweep(Pace);
    RunHandler([&] {
        if (pile)
            Recorded(Table->KeyPile(key - Qt::Key_0));
        else if (enter)
            Recorded(Table->KeyClock());
        else
            Recorded(Table->KeyPutBack());
    });
}
