// The window from the keyboard and for a screen reader. The buttons' keys
// press their buttons; the card keys (1 to 8, Enter, Esc) reach the window
// only when the control with the focus did not take them, so that typing in
// the rules text still edits it. The controls and the cards carry Japanese
// names and descriptions: a card's name is its face, its description where it
// lies.
#include "TovrelU.h"

#include "HintFrame.h"

#include "RunError.h"
#include "TovrelApp.h"

#include <QKeyEvent>

#include <initializer_list>

namespace
{

// Where a card lies, as a player says it: the tableau piles are counted 1 to 8
// (the top row left to right, then the bottom row), the dial's piles by their
// hour; cards are counted from the top of their pile.
QString PlaceName(int p, int depth)
{
    const QString pile =
        rules::IsDial(p) ? QStringLiteral("文字盤の%1時").arg(rules::HourOf(p)) : QStringLiteral("%1番目の山").arg(p);
    if (depth == 0)
        return rules::IsDial(p) ? pile : pile + QStringLiteral("のいちばん上");
    return pile + QStringLiteral("の上から%1枚目").arg(depth + 1);
}

} // namespace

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

    PanelTime->setAccessibleName(QStringLiteral("経過時間"));
    MemoRule->setAccessibleName(QStringLiteral("ルール"));
    ImageTable->setAccessibleName(QStringLiteral("テーブル"));

    // Auto-play is switched by its button and off again with every deal; these
    // run after the buttons' own handlers.
    for (QPushButton* button : {ButtonStart, ButtonNew, ButtonJidou})
        connect(button, &QPushButton::clicked, this, &TFormClock::DescribeAutoPlay);
    DescribeAutoPlay();
    // The time panel's name says what it shows; the time itself goes with it.
    DescribeTime();
}

void TFormClock::PressButton(QPushButton* button)
{
    // As a click does: the focus goes to the button first, so the rules text
    // that had it hides, then the button's handler runs.
    button->setFocus(Qt::ShortcutFocusReason);
    button->click();
}

void TFormClock::DescribeAutoPlay()
{
    ButtonJidou->setAccessibleDescription(Table.AutoMode() ? QStringLiteral("自動で文字盤へ送る：オン")
                                                           : QStringLiteral("自動で文字盤へ送る：オフ"));
}

void TFormClock::DescribeTime()
{
    // Read out without the panel's padding.
    PanelTime->setAccessibleDescription(PanelTime->text().trimmed());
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
    // A drop may sweep with auto-play on, as a release of the mouse does.
    const TPaceReport::TSweepSpan sweep(Pace);
    RunHandler([&] {
        if (pile)
            Table.KeyPile(key - Qt::Key_0);
        else if (enter)
            Table.KeyClock();
        else
            Table.KeyPutBack();
    });
}

void TFormClock::DescribePlace(int s, int p, int depth)
{
    PlaceText[CheckRange<std::size_t>(s, 0, SlotCount - 1)] = PlaceName(p, depth);
    DescribeCard(s);
}

void TFormClock::MarkHeld(int s, bool on)
{
    // A card taken into the hand by the keys, as by the mouse: the hint is done with.
    if (on)
        Hint->Clear();
    Card(s)->SetFramed(on);
    DescribeCard(s);
}

void TFormClock::DescribeCard(int s)
{
    TCard* card = Card(s);
    const QString& place = PlaceText[s];
    const QString text = card->Framed() ? QStringLiteral("手に持っている（%1から）").arg(place) : place;
    if (card->accessibleDescription() != text)
        card->setAccessibleDescription(text);
}
