// The random-input soak: the real window, driven by a long, seeded stream of
// random mouse presses, moves, releases and double-clicks with all three buttons,
// button clicks, buttons pressed from the keyboard (often in the middle of a
// drag), auto-play toggles, timer ticks and resizes; and the keyboard's play
// (1 to 8, Enter, Esc; Enter presses the button with the focus while the keys
// hold no card), the buttons' keys (F2, Ctrl+N, F5, F1), Tab, undo and
// redo (Ctrl+Z, Ctrl+Shift+Z, Ctrl+Y, or the actions themselves), the hint (H)
// and the table's background menu with its three entries; all delivered through
// Qt's own event routing. Message boxes are answered as soon as they open.
//
// After every event: the table's records hold each card exactly once, on a pile
// or in the one hand (the mouse's or the keys'); every card shows where the
// table says it lies, each pile's cards over one another in order, the card in
// the hand over all, the card the keys hold framed and no other; no hint shows
// during a drag; the window is still open and no error box appeared. After
// every release, and after every start, new game, give-up and auto toggle from
// the keyboard, no drag is left running (nor, for the latter, a card in the
// keys' hand). The keys never draw a random number (but the shuffle of F2 and
// Ctrl+N). A card key during a drag, a mouse press while the keys hold a card,
// and an undo or redo while a card is in the hand change nothing. An undo or
// redo never draws a random number nor slides a card; one that can act changes
// the records, one that cannot leaves them alone, and a redo after undos, with
// nothing in between that changed the table, lays the records out exactly as
// they were before the undo it takes back.
//
// The stream is fixed by its seed; both are printed, so a failure can be
// replayed: TOVREL_SOAK_SEED=<seed> TOVREL_SOAK_EVENTS=<n> window_soak_test
// (TOVREL_SOAK_TRACE=1 also prints every event and where the mouse events went;
// scripts/soak.sh runs longer soaks).
#include "GameHistory.h"
#include "HintFrame.h"
#include "Table.h"
#include "TovrelU.h"
#include "window_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace rules;
using window_test::TBoxWatch;
using window_test::TSlideWatch;

namespace
{

// Read once: the filter below sees every event of the program.
const bool Tracing = std::getenv("TOVREL_SOAK_TRACE") != nullptr;

std::uint64_t EnvNumber(const char* name, std::uint64_t fallback)
{
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : fallback;
}

// With TOVREL_SOAK_TRACE set: where each press, release and double-click went.
class TMouseTrace : public QObject
{
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
             event->type() == QEvent::MouseButtonDblClick) &&
            watched->isWidgetType()) {
            auto* card = qobject_cast<TCard*>(watched);
            std::cout << "   " << event->type() << " -> " << watched->metaObject()->className() << " "
                      << watched->objectName().toStdString() << (card ? " slot " + std::to_string(card->Tag()) : "")
                      << " buttons " << int(static_cast<QMouseEvent*>(event)->buttons()) << std::endl;
        }
        if (event->type() == QEvent::Show && qobject_cast<QMessageBox*>(watched) != nullptr)
            std::cout << "   BOX " << static_cast<QMessageBox*>(watched)->text().toStdString() << std::endl;
        return QObject::eventFilter(watched, event);
    }
};

std::string PlaceText(TPlace place)
{
    return std::to_string(place.Pile) + "/" + std::to_string(place.Pos);
}

// The table's records: where each card lies and what each pile holds (the
// positions a pile does not use are left out).
struct TRecords {
    std::array<TPlace, SlotCount> Places{};
    std::array<int, PileTotal + 1> Counts{};
    std::array<std::array<int, PileCapacity + 1>, PileTotal + 1> Piles{};
    friend bool operator==(const TRecords&, const TRecords&) = default;
};

TRecords RecordsOf(const TTable& table)
{
    TRecords records;
    for (int s = 0; s < SlotCount; ++s)
        records.Places[s] = table.CardPlace(s);
    for (int p = 1; p <= PileTotal; ++p) {
        records.Counts[p] = table.PileCount(p);
        records.Piles[p].fill(-1);
        for (int k = 1; k <= records.Counts[p] && k <= PileCapacity; ++k)
            records.Piles[p][k] = table.PileCards(p, k);
    }
    return records;
}

// How the records changed, for a failure report: the first card whose place
// differs, else the first pile that does; "" when they are the same.
std::string Changed(const TRecords& before, const TRecords& after)
{
    for (int s = 0; s < SlotCount; ++s)
        if (before.Places[s] != after.Places[s])
            return "slot " + std::to_string(s) + " went from " + PlaceText(before.Places[s]) + " to " +
                   PlaceText(after.Places[s]);
    for (int p = 1; p <= PileTotal; ++p)
        if (before.Counts[p] != after.Counts[p] || before.Piles[p] != after.Piles[p])
            return "pile " + std::to_string(p) + " went from " + std::to_string(before.Counts[p]) + " cards to " +
                   std::to_string(after.Counts[p]) + " (or to others)";
    return "";
}

// The card in the hand, if any, and who holds it.
struct THand {
    bool Dragging = false;
    bool KeyHolding = false;
    int Slot = -1;
    bool Empty() const { return !Dragging && !KeyHolding; }
    friend bool operator==(const THand&, const THand&) = default;
};

THand HandOf(const TTable& table)
{
    THand hand{table.Dragging(), table.KeyHolding(), -1};
    if (hand.Dragging)
        hand.Slot = table.DraggedCard();
    else if (hand.KeyHolding)
        hand.Slot = table.HeldCard();
    return hand;
}

std::string Text(const THand& hand)
{
    if (hand.Empty())
        return "an empty hand";
    return std::string(hand.Dragging ? "a drag" : "") + (hand.Dragging && hand.KeyHolding ? " and " : "") +
           (hand.KeyHolding ? "a key hold" : "") + " of slot " + std::to_string(hand.Slot);
}

// What is wrong with the table's records now, or "" when they agree: every card
// lies on exactly one pile at the place its CardPlace names, except the one
// card in the hand (a drag's or the keys'), whose CardPlace still names where
// it came from: the top of a tableau pile, which is one card shorter now.
std::string RecordsFault(const TTable& table, bool dealt)
{
    if (table.Dragging() && table.KeyHolding())
        return "the mouse and the keys both hold a card";
    std::array<int, SlotCount> seen{};
    int onPiles = 0;
    for (int p = 1; p <= PileTotal; ++p) {
        const int count = table.PileCount(p);
        if (count < 0 || count > PileCapacity)
            return "pile " + std::to_string(p) + " holds " + std::to_string(count);
        for (int k = 1; k <= count; ++k) {
            const int s = table.PileCards(p, k);
            ++seen[s];
            ++onPiles;
            if (table.CardPlace(s) != TPlace{static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(k)})
                return "slot " + std::to_string(s) + " lies at " + std::to_string(p) + "/" + std::to_string(k) +
                       " but its place says " + PlaceText(table.CardPlace(s));
        }
    }
    if (!dealt)
        return onPiles == 0 ? "" : "cards on the table before any deal";
    const THand hand = HandOf(table);
    for (int s = 0; s < SlotCount; ++s) {
        if (seen[s] > 1)
            return "slot " + std::to_string(s) + " lies on the table twice";
        if (seen[s] == 0) {
            if (hand.Empty())
                return "slot " + std::to_string(s) + " is lost: on no pile and no card in the hand";
            if (s != hand.Slot)
                return "slot " + std::to_string(s) + " is lost: on no pile, and the hand holds slot " +
                       std::to_string(hand.Slot);
            // Nothing moves the cards of a pile while a card taken from it is
            // in the hand: everything that could puts the card back first.
            const TPlace from = table.CardPlace(s);
            if (!IsTableau(from.Pile) || table.PileCount(from.Pile) != from.Pos - 1)
                return "the card in the hand, slot " + std::to_string(s) + ", from " + PlaceText(from) +
                       ", is not off the top of its pile, which holds " + std::to_string(table.PileCount(from.Pile));
        }
    }
    const int expected = hand.Empty() ? SlotCount : SlotCount - 1;
    return onPiles == expected ? ""
                               : std::to_string(onPiles) + " cards on the piles, expected " + std::to_string(expected);
}

// What is wrong with what the screen shows, or "" when it shows what the table
// says: every card at the corner CardPos gives, shown during a game, each
// pile's cards over one another from the bottom up, the card in the hand over
// every other, and the card the keys hold framed, no other.
std::string ScreenFault(TFormClock& form, bool dealt)
{
    const TFormSeam seam{form};
    if (!dealt || seam.Deck() == nullptr)
        return "";
    const TTable& table = seam.Table();
    // The stacking, back to front, as the table's widget keeps its children.
    std::array<int, SlotCount> level{};
    level.fill(-1);
    int front = -1;
    for (const QObject* child : form.ImageTable->children())
        if (const auto* card = qobject_cast<const TCard*>(child))
            level[card->Tag()] = ++front;
    const THand hand = HandOf(table);
    for (int s = 0; s < SlotCount; ++s) {
        const TCard* card = seam.Deck()->Cards[s];
        // Where the table puts it, at the zoom the window's size gives.
        const TPoint at = table.CardPos(s);
        if (card->FaceRect() != form.ImageTable->Zoom().DeviceCard({at.x, at.y}))
            return "slot " + std::to_string(s) + " shows at " + std::to_string(card->FaceAt().x()) + "," +
                   std::to_string(card->FaceAt().y()) + " device pixels but the table has it at " +
                   std::to_string(at.x) + "," + std::to_string(at.y);
        if (table.Playing() && card->isHidden())
            return "slot " + std::to_string(s) + " is hidden during a game";
        const bool held = hand.KeyHolding && hand.Slot == s;
        if (card->Framed() != held)
            return held ? "the card the keys hold, slot " + std::to_string(s) + ", is not framed"
                        : "slot " + std::to_string(s) + " is framed but the keys do not hold it";
    }
    for (int p = 1; p <= PileTotal; ++p)
        for (int k = 1; k < table.PileCount(p); ++k) {
            const int under = table.PileCards(p, k);
            const int over = table.PileCards(p, k + 1);
            if (level[under] > level[over])
                return "on pile " + std::to_string(p) + ", slot " + std::to_string(under) + " (position " +
                       std::to_string(k) + ") lies over slot " + std::to_string(over);
        }
    if (!hand.Empty() && level[hand.Slot] != front)
        return "the card in the hand, slot " + std::to_string(hand.Slot) + ", lies under another card";
    return "";
}

// A hint shown is to frame a move the rules allow now: any card that moves takes
// it away. (It is the only check that goes by the clock, the hint hiding itself
// after a moment, so in a replay it may fail at another event.)
constexpr bool HintMustStayTrue = true;

// What is wrong with the hint on the table, or "" when none shows or it frames
// a move the rules allow now: the top card of a tableau pile, and the top card
// or empty place of a pile that takes it. A card the keys hold still lies on
// its pile, framed, and counts as its top card here; a drag clears the hint.
std::string HintFault(TFormClock& form)
{
    const TFormSeam seam{form};
    const THintFrame* hint = &seam.Hint();
    if (hint->isHidden())
        return "";
    const TTable& table = seam.Table();
    const THand hand = HandOf(table);
    if (hand.Dragging)
        return "a hint shows while " + Text(hand) + " runs";
    if (!HintMustStayTrue)
        return "";
    // The slot on top of pile p as the screen shows it; -1 for an empty pile.
    const auto topOf = [&](int p) {
        if (hand.KeyHolding && table.CardPlace(hand.Slot).Pile == p)
            return hand.Slot;
        return table.PileCount(p) == 0 ? -1 : table.PileCards(p, table.PileCount(p));
    };
    const auto topRect = [&](int p) {
        const int s = topOf(p);
        const TPoint at = s < 0 ? table.PilePos(p) : table.CardPos(s);
        return QRect(at.x, at.y, CardWidth, CardHeight);
    };
    for (int from = 1; from <= TableauPiles; ++from) {
        const int s = topOf(from);
        if (s < 0 || topRect(from) != hint->Card())
            continue;
        for (int to = 1; to <= PileTotal; ++to)
            if (to != from && topRect(to) == hint->Target() && table.CanPut(to, s))
                return "";
        return "the hint frames the top of pile " + std::to_string(from) + ", slot " + std::to_string(s) +
               ", and a place where the rules do not let it go";
    }
    return "the hint frames no top card of the tableau";
}

// How an event may touch the game, for the checks that follow it.
struct TEvent {
    std::string What;
    // A release, or a button that deals, ends the game or flips auto-play.
    bool DragMustBeOver = false;
    // A button that deals, ends the game or flips auto-play, pressed from the
    // keyboard: it puts any card in the hand back.
    bool HandMustBeEmpty = false;
    // A card key (1 to 8, Enter, Esc), plain or with a modifier.
    bool CardKey = false;
    // A card key with Ctrl, Alt or Shift: not a card key to the game.
    bool Modified = false;
    // A press of a mouse button (not a double-click, not a click).
    bool Press = false;
    // A key, or the table's menu: draws no random number.
    bool DrawsNothing = false;
};

class TSoak : public QObject
{
public:
    TSoak(TFormClock& form, std::uint64_t seed) : Form(form), Seam{form}, Chance(seed)
    {
        // The table's menu is picked from here; installed after the box
        // watch, this filter sees a menu first, so its choice comes before the
        // watch's closing.
        qApp->installEventFilter(this);
        connect(Seam.UndoAction(), &QAction::triggered, this, [this] { ++Undos; });
        connect(Seam.RedoAction(), &QAction::triggered, this, [this] { ++Redos; });
        connect(Seam.HintAction(), &QAction::triggered, this, [this] { ++Hints; });
        connect(Seam.NewAction(), &QAction::triggered, this, [this] { ++Deals; });
        connect(Seam.StartAction(), &QAction::triggered, this, [this] { ++Deals; });
    }
    ~TSoak() override { qApp->removeEventFilter(this); }
    TSoak(const TSoak&) = delete;
    TSoak& operator=(const TSoak&) = delete;

    // Makes one random event happen; returns what it was.
    TEvent Step()
    {
        TEvent event;
        QWindow* window = Form.windowHandle();
        // Right after an undo, when there is more to take back, often another
        // one; while moves taken back are owed a redo, often a redo: chains
        // of undos and redos with nothing in between.
        const bool moreToUndo = UndoActed && Seam.Table().CanUndo();
        const std::uint32_t chain = Owed > 0 ? Pick(6) : 6;
        const int kind = moreToUndo && chain < 3 ? UndoKind : chain < 2 ? RedoKind : static_cast<int>(Pick(KindTotal));
        std::ostringstream what;
        // A button that is held down cannot be pressed again: a press, a
        // double-click or a click with a held button becomes its release; and
        // the table's menu is opened only with every button up.
        const Qt::MouseButton wanted = kind < 80 ? AnyButton() : Qt::LeftButton;
        if (kind < 22 || (kind >= 72 && kind < 88) || (kind >= MenuKind && kind < MenuKind + MenuWeight)) {
            const bool menu = kind >= MenuKind;
            if ((menu && Held != Qt::NoButton) || (!menu && (Held & wanted))) {
                const Qt::MouseButton button = menu ? HeldButton() : wanted;
                const QPoint at = Target();
                what << "release " << button << " at " << at.x() << "," << at.y();
                QTest::mouseRelease(window, button, Qt::NoModifier, at);
                Held &= ~Qt::MouseButtons(button);
                event.DragMustBeOver = true;
                event.What = what.str();
                return event;
            }
        }
        if (kind < 22) {
            const Qt::MouseButton button = wanted;
            const QPoint at = Target();
            what << "press " << button << " at " << at.x() << "," << at.y();
            QTest::mousePress(window, button, Qt::NoModifier, at);
            Held |= button;
            event.Press = true;
        } else if (kind < 50) {
            const QPoint at = Target();
            what << "move to " << at.x() << "," << at.y();
            QTest::mouseMove(window, at);
        } else if (kind < 72) {
            // Mostly a held button; sometimes one that is up (the window sees a
            // release it never saw pressed, as after a press outside it).
            const Qt::MouseButton button = Held != Qt::NoButton && Pick(4) != 0 ? HeldButton() : AnyButton();
            const QPoint at = Target();
            what << "release " << button << " at " << at.x() << "," << at.y();
            QTest::mouseRelease(window, button, Qt::NoModifier, at);
            Held &= ~Qt::MouseButtons(button);
            event.DragMustBeOver = true;
        } else if (kind < 80) {
            const Qt::MouseButton button = wanted;
            const QPoint at = Target();
            what << "double-click " << button << " at " << at.x() << "," << at.y();
            QTest::mouseDClick(window, button, Qt::NoModifier, at);
            event.DragMustBeOver = true;
        } else if (kind < 88) {
            // Clicked where it stands, so a drag in progress takes the press
            // instead, as it would.
            QPushButton* button = AnyPanelButton();
            const QPoint at = button->mapTo(&Form, button->rect().center());
            what << "click " << button->objectName().toStdString();
            QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
            event.DragMustBeOver = true;
        } else if (kind < 96) {
            what << "tick";
            Form.TimerSakuseiTimer();
        } else if (kind < 100) {
            // Mostly the designed size; sometimes smaller or larger.
            const QSize size = Pick(3) == 0 ? QSize(960, 685) : QSize(640 + Pick(800), 480 + Pick(560));
            what << "resize to " << size.width() << "x" << size.height();
            Form.resize(size);
            QApplication::processEvents();
        } else if (kind < 108) {
            // A button pressed from the keyboard, as a player who tabbed to it
            // would: it has the focus and Space presses it, whatever the mouse
            // is doing. During a drag the button acts at once; a start, a new
            // game, a give-up or the auto button puts the card in the hand
            // back first.
            QPushButton* button = AnyPanelButton();
            const bool handsBack = button != Form.ButtonRule;
            what << "Space on " << button->objectName().toStdString();
            if (Seam.Table().Dragging()) {
                what << " during a drag";
                if (handsBack)
                    ++KeysDuringDrags;
            }
            button->setFocus(Qt::TabFocusReason);
            QTest::keyClick(button, Qt::Key_Space);
            event.DragMustBeOver = handsBack;
            event.HandMustBeEmpty = handsBack;
            event.DrawsNothing = button != Form.ButtonNew;
        } else if (kind < UndoKind) {
            CardKey(event, what);
        } else if (kind < HintKind) {
            UndoOrRedo(kind < RedoKind, what);
            event.DrawsNothing = true;
        } else if (kind < MenuKind) {
            what << "hint";
            const auto start = std::chrono::steady_clock::now();
            if (Pick(2) == 0) {
                what << " (H)";
                Key(Qt::Key_H);
            } else {
                what << " (the action)";
                Seam.HintAction()->trigger();
            }
            HintTime += std::chrono::steady_clock::now() - start;
            event.DrawsNothing = true;
        } else if (kind < MenuKind + MenuWeight) {
            TableMenu(what);
            event.DragMustBeOver = true; // the right button's release
            event.DrawsNothing = true;
        } else if (kind < TabKind) {
            static constexpr std::array<std::pair<Qt::Key, Qt::KeyboardModifiers>, 4> keys{
                {{Qt::Key_F2, Qt::NoModifier},
                 {Qt::Key_N, Qt::ControlModifier},
                 {Qt::Key_F5, Qt::NoModifier},
                 {Qt::Key_F1, Qt::NoModifier}}};
            const auto [key, modifiers] = keys[Pick(keys.size())];
            what << "key " << QKeySequence(QKeyCombination(modifiers, key)).toString().toStdString();
            Key(key, modifiers);
            event.DrawsNothing = key == Qt::Key_F5 || key == Qt::Key_F1;
        } else {
            // The focus moves on, to a button, the rules text or the window.
            const bool back = Pick(2) == 0;
            what << (back ? "Shift+Tab" : "Tab");
            Key(back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
            event.DrawsNothing = true;
        }
        event.What = what.str();
        return event;
    }

    // Set by the checks after each event: an undo just took a move back, and
    // how many moves taken back since the table last changed otherwise a redo
    // may bring.
    bool UndoActed = false;
    std::size_t Owed = 0;

    // The actions' triggers so far, however they came (keys, menu, trigger()).
    int Undos = 0;
    int Redos = 0;
    int Hints = 0;
    int Deals = 0; // F2, Ctrl+N and F5
    // Starts, new games, give-ups and auto toggles from the keyboard during a drag.
    int KeysDuringDrags = 0;
    // Buttons pressed with Enter.
    int EnterPresses = 0;
    // The table's menu: how often it opened for an entry, and how often the
    // entry was enabled and clicked.
    int MenusOpened = 0;
    int EntriesClicked = 0;
    int EntriesActed = 0; // clicked entries whose action ran
    // Times the window had lost the activation before a key (to a box or a
    // menu) and was activated again, as a player clicking back into it does.
    int Reactivations = 0;
    std::chrono::steady_clock::duration HintTime{};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && MenuChoice >= 0)
            if (auto* menu = qobject_cast<QMenu*>(watched);
                menu != nullptr && menu->actions().contains(Seam.UndoAction()))
                // Picked from the menu's own event loop, once it is on screen.
                QTimer::singleShot(0, menu, [this, menu, choice = MenuChoice] { PickFromMenu(*menu, choice); });
        return QObject::eventFilter(watched, event);
    }

private:
    // The weights of the kinds of event: the mouse, the buttons, the timer and
    // the window's size take 0 to 107 (their shares as before the keys came);
    // the rest come after.
    static constexpr int CardKeyKind = 108;
    static constexpr int UndoKind = CardKeyKind + 12;
    static constexpr int RedoKind = UndoKind + 3;
    static constexpr int HintKind = RedoKind + 3;
    static constexpr int MenuKind = HintKind + 1;
    static constexpr int MenuWeight = 3;
    static constexpr int TabKind = MenuKind + MenuWeight + 2;
    static constexpr int KindTotal = TabKind + 1;

    std::uint32_t Pick(std::size_t n) { return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(Chance); }

    // A key as the player types it, to whatever has the focus. The window's
    // keys (the actions) reach it only while it is the active window.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Activate();
        QTest::keyClick(Form.windowHandle(), key, modifiers);
    }
    // The window active again, as a player clicking back into it makes it;
    // the focus goes back to a control of it.
    void Activate()
    {
        if (QApplication::activeWindow() != &Form) {
            Form.activateWindow();
            QApplication::processEvents();
            ++Reactivations;
        }
    }

    // Mostly a pile's key; now and then Enter or Esc, on the keypad or with a
    // modifier that makes it no card key. While the keys hold no card, Enter
    // presses the button that has the focus, as Space does: then it is that
    // button's key (never the close button's, which would end the soak: Esc
    // goes instead).
    void CardKey(TEvent& event, std::ostringstream& what)
    {
        const int which = static_cast<int>(Pick(20));
        Qt::Key key = which < 14   ? static_cast<Qt::Key>(Qt::Key_1 + Pick(TableauPiles))
                      : which < 17 ? (Pick(2) == 0 ? Qt::Key_Return : Qt::Key_Enter)
                                   : Qt::Key_Escape;
        static constexpr std::array<Qt::KeyboardModifier, 3> others{Qt::ControlModifier, Qt::AltModifier,
                                                                    Qt::ShiftModifier};
        const int modifier = static_cast<int>(Pick(16));
        const Qt::KeyboardModifiers modifiers = modifier == 0   ? Qt::KeypadModifier
                                                : modifier == 1 ? others[Pick(others.size())]
                                                                : Qt::NoModifier;
        const bool modified = (modifiers & ~Qt::KeypadModifier) != Qt::NoModifier;
        QPushButton* pressed = nullptr;
        Activate(); // which may move the focus
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !modified && !Seam.Table().KeyHolding())
            if (auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget()); button != nullptr) {
                if (button == Form.ButtonClose)
                    key = Qt::Key_Escape;
                else
                    pressed = button;
            }
        what << "key " << QKeySequence(QKeyCombination(modifiers & ~Qt::KeypadModifier, key)).toString().toStdString()
             << (modifiers & Qt::KeypadModifier ? " (keypad)" : "");
        if (pressed != nullptr) {
            // As Space on the button: a start, a new game, a give-up or the
            // auto button puts the card in the hand back first.
            const bool handsBack = pressed != Form.ButtonRule;
            what << " on " << pressed->objectName().toStdString();
            ++EnterPresses;
            if (Seam.Table().Dragging()) {
                what << " during a drag";
                if (handsBack)
                    ++KeysDuringDrags;
            }
            Key(key, modifiers);
            event.DragMustBeOver = handsBack;
            event.HandMustBeEmpty = handsBack;
            event.DrawsNothing = pressed != Form.ButtonNew;
            return;
        }
        Key(key, modifiers);
        event.CardKey = true;
        event.Modified = modified;
        event.DrawsNothing = true;
    }

    void UndoOrRedo(bool undo, std::ostringstream& what)
    {
        const int way = static_cast<int>(Pick(undo ? 2 : 3));
        if (undo) {
            what << (way == 0 ? "Ctrl+Z" : "undo (the action)");
            if (way == 0)
                Key(Qt::Key_Z, Qt::ControlModifier);
            else
                Seam.UndoAction()->trigger();
        } else {
            what << (way == 0 ? "Ctrl+Shift+Z" : way == 1 ? "Ctrl+Y" : "redo (the action)");
            if (way == 0)
                Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            else if (way == 1)
                Key(Qt::Key_Y, Qt::ControlModifier);
            else
                Seam.RedoAction()->trigger();
        }
    }

    // A right-click where the table shows no card opens its menu; an entry is
    // clicked there, or the menu closed without one.
    void TableMenu(std::ostringstream& what)
    {
        static constexpr std::array<const char*, 4> entries{"一手戻す", "やり直す", "ヒント", "no entry"};
        const QPoint at = BareTablePoint();
        MenuChoice = static_cast<int>(Pick(entries.size()));
        what << "right-click on the table at " << at.x() << "," << at.y() << ", menu: " << entries[MenuChoice];
        QWindow* window = Form.windowHandle();
        QTest::mousePress(window, Qt::RightButton, Qt::NoModifier, at);
        QTest::mouseRelease(window, Qt::RightButton, Qt::NoModifier, at);
        MenuChoice = -1;
    }

    void PickFromMenu(QMenu& menu, int choice)
    {
        ++MenusOpened;
        QAction* entry = choice < 3 ? menu.actions().value(choice) : nullptr;
        if (entry != nullptr && entry->isEnabled()) {
            ++EntriesClicked;
            const int triggered = Undos + Redos + Hints;
            QTest::mouseClick(&menu, Qt::LeftButton, Qt::NoModifier, menu.actionGeometry(entry).center());
            EntriesActed += Undos + Redos + Hints - triggered;
        }
        if (menu.isVisible())
            menu.close();
    }

    // A point of the window over the bare table: the table's widget itself is
    // under it, no card, no rules text, no scroll bar.
    QPoint BareTablePoint()
    {
        const QWidget* viewport = Form.TableArea->viewport();
        QPoint at;
        for (int tries = 0; tries < 50; ++tries) {
            at = viewport->mapTo(&Form, QPoint(Pick(viewport->width()), Pick(viewport->height())));
            if (Form.childAt(at) == Form.ImageTable)
                break;
        }
        return at;
    }

    Qt::MouseButton AnyButton()
    {
        static constexpr std::array<Qt::MouseButton, 3> all{Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
        return Pick(4) == 0 ? all[1 + Pick(2)] : all[0];
    }

    // Every button of the panel but the one that closes the program.
    QPushButton* AnyPanelButton()
    {
        const std::array<QPushButton*, 5> buttons{Form.ButtonStart, Form.ButtonNew, Form.ButtonGiveUp, Form.ButtonJidou,
                                                  Form.ButtonRule};
        return buttons[Pick(buttons.size())];
    }

    Qt::MouseButton HeldButton()
    {
        for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
            if (Held & b)
                return b;
        return Qt::LeftButton;
    }

    // Where the pointer goes: mostly onto a card (where players click), else
    // anywhere in the window or a little outside it, but never onto the close
    // button, which would end the soak.
    QPoint Target()
    {
        const QRect close(Form.ButtonClose->mapTo(&Form, QPoint(0, 0)), Form.ButtonClose->size());
        QPoint at;
        do {
            const int choice = Pick(10);
            TTrump* trump = Seam.Deck();
            if (choice < 6 && trump != nullptr) {
                const TCard* card = trump->Cards[Pick(52)];
                const QPoint inside(Pick(CardWidth), Pick(CardHeight));
                at = card->mapTo(&Form, inside);
            } else if (choice < 8) {
                // Over the piles' places on the designed table.
                at = Form.ImageTable->mapTo(&Form, QPoint(Pick(1000), Pick(700)));
            } else {
                at = QPoint(static_cast<int>(Pick(Form.width() + 40)) - 20,
                            static_cast<int>(Pick(Form.height() + 40)) - 20);
            }
        } while (close.contains(at));
        return at;
    }

    TFormClock& Form;
    TFormSeam Seam;
    std::mt19937_64 Chance;
    Qt::MouseButtons Held = Qt::NoButton;
    // The entry the next table menu is to be picked with (-1: none is picked
    // here; the box watch closes the menu).
    int MenuChoice = -1;
};

// How often the stream met the situations the soak is for.
struct TTally {
    int CardKeysDuringDrags = 0;
    int PressesDuringKeyHolds = 0;
    int UndoRedoDuringDrags = 0;
    int UndoRedoDuringKeyHolds = 0;
    int KeyPicks = 0;
    int KeyDrops = 0;
    int UndosActed = 0;
    int RedosActed = 0;
    int UndoRedoPairs = 0;
    int DealsFromKeysWithACardInHand = 0;
    int HintsShown = 0;
    std::size_t LongestUndoChain = 0; // undos that acted with nothing changed in between
    int Restarts = 0;                 // games quit and resumed
};

// How often the soak quits in the middle of a game and resumes it.
constexpr std::uint64_t RestartEvery = 1500;

TEST(Soak, RandomInputNeverLosesACardOrLeavesADragRunning)
{
    const std::uint64_t seed = EnvNumber("TOVREL_SOAK_SEED", 20261215);
    // About a minute on the development machine; the slides of the auto
    // button's sweeps, the deals and the end messages take most of it.
    const std::uint64_t events = EnvNumber("TOVREL_SOAK_EVENTS", 32000);
    std::cout << "soak: " << events << " events from seed " << seed << std::endl;

    // Every message box is answered as soon as it shows, and every context menu
    // (a right click on a scroll bar, on the rules text, or on the table's
    // background when the soak does not pick an entry) closed.
    TBoxWatch boxes;
    TMouseTrace trace;
    if (Tracing)
        qApp->installEventFilter(&trace);
    // The window notes its slides: taking moves back must never slide a card.
    TFormClock form;
    form.TimerSakusei->stop();
    TFormSeam{form}.SetSlidePause({});
    TSlideWatch slides(form);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    TSoak soak(form, seed);
    TTally tally;
    // The records before each undo that acted since the table last changed
    // otherwise; a redo that acts must lay the last of them out again. (An
    // event that leaves the records alone, a tick or a card picked up and put
    // back, adds no move to take back and drops none.)
    std::vector<TRecords> undone;
    bool dealt = false; // from the first start on, every card is on the table
    for (std::uint64_t i = 1; i <= events; ++i) {
        const TTable& table = TFormSeam{form}.Table();
        const int errorsBefore = boxes.ErrorBoxes();
        const TRecords recordsBefore = RecordsOf(table);
        const THand handBefore = HandOf(table);
        const std::uint32_t seedBefore = TFormSeam{form}.Random().Seed;
        const bool couldUndo = table.CanUndo();
        const bool couldRedo = table.CanRedo();
        const int undosBefore = soak.Undos;
        const int redosBefore = soak.Redos;
        const int hintsBefore = soak.Hints;
        const int dealsBefore = soak.Deals;
        slides.Slides.clear();

        const TEvent event = soak.Step();

        if (Tracing)
            std::cout << i << ": " << event.What << " hand=" << Text(HandOf(table)) << " playing=" << table.Playing()
                      << " popup="
                      << (QApplication::activePopupWidget()
                              ? QApplication::activePopupWidget()->metaObject()->className()
                              : "-")
                      << " grabber="
                      << (QWidget::mouseGrabber() ? QWidget::mouseGrabber()->metaObject()->className() : "-")
                      << " modal=" << (QApplication::activeModalWidget() ? "yes" : "-") << " focus="
                      << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                                      : std::string("-"))
                      << " qtbuttons=" << int(QGuiApplication::mouseButtons()) << std::endl;
        dealt = dealt || table.Playing();
        const auto replay = [&] {
            return "event " + std::to_string(i) + " (" + event.What + ", with " + Text(handBefore) + " before), seed " +
                   std::to_string(seed) + "; replay with TOVREL_SOAK_SEED=" + std::to_string(seed) +
                   " TOVREL_SOAK_EVENTS=" + std::to_string(i);
        };
        const TRecords records = RecordsOf(table);
        const THand hand = HandOf(table);

        ASSERT_TRUE(form.isVisible()) << "the window closed: " << replay();
        ASSERT_EQ(RecordsFault(table, dealt), "") << replay();
        ASSERT_EQ(ScreenFault(form, dealt), "") << replay();
        ASSERT_EQ(HintFault(form), "") << replay();
        if (event.DragMustBeOver) {
            ASSERT_FALSE(table.Dragging()) << "a drag outlived its end: " << replay();
        }
        if (event.HandMustBeEmpty || soak.Deals != dealsBefore) {
            ASSERT_TRUE(hand.Empty()) << Text(hand) << " outlived a deal, an end or an auto toggle: " << replay();
            if (!handBefore.Empty() && soak.Deals != dealsBefore)
                ++tally.DealsFromKeysWithACardInHand;
        }
        if (event.DrawsNothing) {
            ASSERT_EQ(TFormSeam{form}.Random().Seed, seedBefore)
                << "a key or the table's menu drew a random number: " << replay();
        }

        // The mouse and the keys never hold a card at once, and neither takes
        // the other's card.
        if (handBefore.Dragging && event.CardKey && !event.Modified) {
            ++tally.CardKeysDuringDrags;
            ASSERT_EQ(Text(hand), Text(handBefore)) << "a card key during a drag: " << replay();
            ASSERT_EQ(Changed(recordsBefore, records), "") << "a card key during a drag: " << replay();
        }
        if (event.Modified) {
            ASSERT_EQ(Text(hand), Text(handBefore)) << "a card key with a modifier: " << replay();
            ASSERT_EQ(Changed(recordsBefore, records), "") << "a card key with a modifier: " << replay();
        }
        if (handBefore.KeyHolding && event.Press) {
            ++tally.PressesDuringKeyHolds;
            ASSERT_EQ(Text(hand), Text(handBefore)) << "a mouse press while the keys hold a card: " << replay();
            ASSERT_EQ(Changed(recordsBefore, records), "") << "a mouse press while the keys hold a card: " << replay();
        }
        if (!handBefore.KeyHolding && hand.KeyHolding)
            ++tally.KeyPicks;
        if (handBefore.KeyHolding && !hand.KeyHolding && event.CardKey)
            ++tally.KeyDrops;
        if (soak.Hints != hintsBefore && !TFormSeam{form}.Hint().isHidden())
            ++tally.HintsShown;

        // Taking moves back.
        const int undos = soak.Undos - undosBefore;
        const int redos = soak.Redos - redosBefore;
        soak.UndoActed = false;
        if (undos + redos > 0) {
            ASSERT_EQ(TFormSeam{form}.Random().Seed, seedBefore)
                << "an undo or redo drew a random number: " << replay();
            ASSERT_TRUE(slides.Slides.empty())
                << "an undo or redo slid slot " << slides.Slides.front().Slot << ": " << replay();
            if (!handBefore.Empty()) {
                ++(handBefore.Dragging ? tally.UndoRedoDuringDrags : tally.UndoRedoDuringKeyHolds);
                ASSERT_EQ(Text(hand), Text(handBefore)) << "an undo or redo with a card in the hand: " << replay();
                ASSERT_EQ(Changed(recordsBefore, records), "")
                    << "an undo or redo with a card in the hand: " << replay();
            }
        }
        if (undos == 1 && redos == 0) {
            if (couldUndo) {
                ++tally.UndosActed;
                ASSERT_NE(Changed(recordsBefore, records), "")
                    << "an undo that could act changed nothing: " << replay();
                ASSERT_TRUE(table.CanRedo()) << "nothing to redo after an undo: " << replay();
                undone.push_back(recordsBefore);
                soak.UndoActed = true;
            } else {
                ASSERT_EQ(Changed(recordsBefore, records), "") << "an undo with nothing to take back: " << replay();
            }
        } else if (redos == 1 && undos == 0) {
            if (couldRedo) {
                ++tally.RedosActed;
                ASSERT_NE(Changed(recordsBefore, records), "") << "a redo that could act changed nothing: " << replay();
                if (!undone.empty()) {
                    ++tally.UndoRedoPairs;
                    ASSERT_EQ(Changed(undone.back(), records), "")
                        << "a redo after an undo did not restore the table: " << replay();
                    undone.pop_back();
                }
            } else {
                ASSERT_EQ(Changed(recordsBefore, records), "") << "a redo with nothing to do again: " << replay();
            }
        } else if (undos + redos > 1 || records != recordsBefore) {
            undone.clear();
        }
        soak.Owed = undone.size();
        tally.LongestUndoChain = std::max(tally.LongestUndoChain, undone.size());

        // At every window size.
        ASSERT_EQ(boxes.ErrorBoxes(), errorsBefore) << "error box \"" << boxes.Seen.back().Text << "\" at "
                                                    << form.width() << "x" << form.height() << ": " << replay();

        // Now and then the player quits in the middle of a game and takes it
        // up again: closing the window lets the record go, and the resume
        // lays out the game from the record alone, which must be the game as
        // it stood, undo and redo included.
        if (i % RestartEvery == 0 && table.Playing() && hand.Empty() && QGuiApplication::mouseButtons() == 0 &&
            QApplication::activeModalWidget() == nullptr && QApplication::activePopupWidget() == nullptr) {
            const TState before = table.State();
            const int position = table.History().Position();
            const int length = table.History().Length();
            const bool autoPlay = table.AutoMode();
            form.close();
            form.show();
            form.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&form)) << replay();
            ASSERT_TRUE(TFormSeam{form}.CanResume()) << "the game quit is not there to resume: " << replay();
            TFormSeam{form}.ResumeAction()->trigger();
            ASSERT_FALSE(TFormSeam{form}.CanResume()) << "the resume did not take the game: " << replay();
            ASSERT_TRUE(table.Playing()) << replay();
            ASSERT_TRUE(table.State() == before) << "the resumed game is not the game quit: " << replay();
            ASSERT_EQ(table.History().Position(), position) << replay();
            ASSERT_EQ(table.History().Length(), length) << replay();
            ASSERT_EQ(table.AutoMode(), autoPlay) << replay();
            ASSERT_EQ(ScreenFault(form, dealt), "") << "after the resume: " << replay();
            ++tally.Restarts;
            undone.clear();
            soak.Owed = 0;
        }
    }
    qApp->removeEventFilter(&trace);

    int endMessages = 0;
    int hintMessages = 0;
    for (const TBoxWatch::TSeen& box : boxes.Seen) {
        const bool hintBox = box.Text == "この局面からはもう揃いません。" || box.Text == "動かせるカードがありません。";
        hintMessages += hintBox ? 1 : 0;
        endMessages += !hintBox && box.Icon != QMessageBox::Critical ? 1 : 0;
    }
    std::cout << "soak: " << endMessages << " end messages and " << hintMessages << " hint messages answered, "
              << boxes.ErrorBoxes() << " error boxes, " << soak.KeysDuringDrags
              << " starts, new games, give-ups and auto toggles from the keyboard during a drag, " << soak.EnterPresses
              << " buttons pressed with Enter\n"
              << "soak: keys took " << tally.KeyPicks << " cards and dropped " << tally.KeyDrops << "; "
              << tally.CardKeysDuringDrags << " card keys during drags, " << tally.PressesDuringKeyHolds
              << " presses while the keys held a card, " << tally.DealsFromKeysWithACardInHand
              << " deals from F2, Ctrl+N or F5 with a card in the hand\n"
              << "soak: " << soak.Undos << " undos (" << tally.UndosActed << " acted), " << soak.Redos << " redos ("
              << tally.RedosActed << " acted), " << tally.UndoRedoPairs
              << " redos checked against the table before the undo (up to " << tally.LongestUndoChain
              << " undos deep), " << tally.UndoRedoDuringDrags << " undos or redos during drags, "
              << tally.UndoRedoDuringKeyHolds << " during key holds\n"
              << "soak: the table's menu opened " << soak.MenusOpened << " times for an entry, " << soak.EntriesClicked
              << " enabled entries clicked (" << soak.EntriesActed << " acted); " << soak.Hints << " hints asked ("
              << tally.HintsShown << " shown), "
              << std::chrono::duration_cast<std::chrono::milliseconds>(soak.HintTime).count()
              << " ms in hints; the window activated again " << soak.Reactivations << " times; " << tally.Restarts
              << " games quit and resumed" << std::endl;
    EXPECT_TRUE(dealt) << "the stream never started a game";
    EXPECT_GT(endMessages, 0) << "the stream never ended a game";
    EXPECT_GT(soak.KeysDuringDrags, 0) << "the stream never pressed a button from the keyboard during a drag";
    EXPECT_GT(tally.KeyDrops, 0) << "the keys never played a card";
    EXPECT_GT(soak.EnterPresses, 0) << "Enter never pressed a button";
    EXPECT_GT(tally.CardKeysDuringDrags, 0) << "the stream never pressed a card key during a drag";
    EXPECT_GT(tally.PressesDuringKeyHolds, 0) << "the stream never pressed the mouse while the keys held a card";
    EXPECT_GT(tally.UndoRedoDuringDrags, 0) << "the stream never took a move back during a drag";
    EXPECT_GT(tally.UndoRedoDuringKeyHolds, 0) << "the stream never took a move back while the keys held a card";
    EXPECT_GT(tally.UndoRedoPairs, 0) << "the stream never redid a move right after taking it back";
    EXPECT_GT(tally.LongestUndoChain, 1u) << "the stream never took two moves back in a row";
    EXPECT_GT(tally.Restarts, 0) << "the stream never quit a game and resumed it";
    EXPECT_GT(soak.EntriesClicked, 0) << "the stream never picked an entry of the table's menu";
    EXPECT_EQ(soak.EntriesActed, soak.EntriesClicked) << "an enabled entry of the table's menu, clicked, did nothing";
    EXPECT_GT(tally.HintsShown, 0) << "the stream never saw a hint";
}

} // namespace
