// The random-input soak: the real window, driven by a long, seeded stream of
// random mouse presses, moves, releases and double-clicks with all three buttons,
// button clicks, buttons pressed from the keyboard (often in the middle of a
// drag), auto-play toggles, timer ticks and resizes, delivered through Qt's own
// event routing. After every event the table's records must still hold each
// card exactly once; after every release, and after every start, new game and
// give-up, no drag may be left running; and at no window size may an error box
// appear. Message boxes are answered as soon as they open.
//
// The stream is fixed by its seed; both are printed, so a failure can be
// replayed: TOVREL_SOAK_SEED=<seed> TOVREL_SOAK_EVENTS=<n> window_soak_test
// (TOVREL_SOAK_TRACE=1 also prints every event and where the mouse events went;
// scripts/soak.sh runs longer soaks).
#include "Table.h"
#include "TovrelU.h"
#include "window_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <array>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>

using namespace rules;
using window_test::TBoxWatch;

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

// What is wrong with the table's records now, or "" when they agree: every card
// lies on exactly one pile at the place its CardPlace names, except, during a
// drag, the one card in the hand, whose CardPlace still names where it came from.
std::string RecordsFault(const TTable& table, bool dealt)
{
    std::array<int, 52> seen{};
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
                       " but its place says " + std::to_string(table.CardPlace(s).Pile) + "/" +
                       std::to_string(table.CardPlace(s).Pos);
        }
    }
    if (!dealt)
        return onPiles == 0 ? "" : "cards on the table before any deal";
    for (int s = 0; s < 52; ++s) {
        if (seen[s] > 1)
            return "slot " + std::to_string(s) + " lies on the table twice";
        if (seen[s] == 0) {
            if (!table.Dragging())
                return "slot " + std::to_string(s) + " is lost: on no pile and no drag running";
            // It was the top of a tableau pile when it was picked up. Auto-play
            // switched on from the keyboard during the drag may since have sent
            // cards of that pile to the dial, so the pile may be shorter now.
            const TPlace from = table.CardPlace(s);
            if (from.Pile < 1 || from.Pile > 8 || table.PileCount(from.Pile) > from.Pos - 1)
                return "the card in the hand, slot " + std::to_string(s) + ", does not come from the top of a pile";
        }
    }
    const int expected = table.Dragging() ? 51 : 52;
    return onPiles == expected ? ""
                               : std::to_string(onPiles) + " cards on the piles, expected " + std::to_string(expected);
}

class TSoak
{
public:
    TSoak(TFormClock& form, std::uint64_t seed) : Form(form), Chance(seed) {}

    // Makes one random event happen; returns what it was, for the failure report.
    std::string Step()
    {
        QWindow* window = Form.windowHandle();
        const int kind = Pick(108);
        std::ostringstream what;
        // A button that is held down cannot be pressed again: a press, a
        // double-click or a click with a held button becomes its release.
        const Qt::MouseButton wanted = kind < 80 ? AnyButton() : Qt::LeftButton;
        if (kind < 22 || (kind >= 72 && kind < 88)) {
            if (Held & wanted) {
                const QPoint at = Target();
                what << "release " << wanted << " at " << at.x() << "," << at.y();
                QTest::mouseRelease(window, wanted, Qt::NoModifier, at);
                Held &= ~Qt::MouseButtons(wanted);
                DragMustBeOver = true;
                return what.str();
            }
        }
        if (kind < 22) {
            const Qt::MouseButton button = wanted;
            const QPoint at = Target();
            what << "press " << button << " at " << at.x() << "," << at.y();
            QTest::mousePress(window, button, Qt::NoModifier, at);
            Held |= button;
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
            DragMustBeOver = true;
        } else if (kind < 80) {
            const Qt::MouseButton button = wanted;
            const QPoint at = Target();
            what << "double-click " << button << " at " << at.x() << "," << at.y();
            QTest::mouseDClick(window, button, Qt::NoModifier, at);
            DragMustBeOver = true;
        } else if (kind < 88) {
            // Clicked where it stands, so a drag in progress takes the press
            // instead, as it would.
            QPushButton* button = AnyPanelButton();
            const QPoint at = button->mapTo(&Form, button->rect().center());
            what << "click " << button->objectName().toStdString();
            QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
            DragMustBeOver = true;
        } else if (kind < 96) {
            what << "tick";
            Form.TimerSakuseiTimer();
        } else if (kind < 100) {
            // Mostly the designed size; sometimes smaller or larger.
            const QSize size = Pick(3) == 0 ? QSize(960, 685) : QSize(640 + Pick(800), 480 + Pick(560));
            what << "resize to " << size.width() << "x" << size.height();
            Form.resize(size);
            QApplication::processEvents();
        } else {
            // A button pressed from the keyboard, as a player who tabbed to it
            // would: it has the focus and Space presses it, whatever the mouse
            // is doing. During a drag the button acts at once; a start, a new
            // game or a give-up puts the card in the hand back first.
            QPushButton* button = AnyPanelButton();
            const bool dealsOrEnds =
                button == Form.ButtonStart || button == Form.ButtonNew || button == Form.ButtonGiveUp;
            what << "Space on " << button->objectName().toStdString();
            if (Form.Table.Dragging()) {
                what << " during a drag";
                if (dealsOrEnds)
                    ++KeysDuringDrags;
            }
            button->setFocus(Qt::TabFocusReason);
            QTest::keyClick(button, Qt::Key_Space);
            DragMustBeOver = dealsOrEnds;
        }
        return what.str();
    }

    // The last event must have ended any drag: a release, or a button that
    // deals or ends the game.
    bool DragMustBeOver = false;
    // Starts, new games and give-ups pressed from the keyboard during a drag.
    int KeysDuringDrags = 0;

private:
    std::uint32_t Pick(std::size_t n) { return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(Chance); }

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
    // anywhere in the window or a little outside it.
    QPoint Target()
    {
        const int choice = Pick(10);
        TTrump* trump = Form.Trump.get();
        if (choice < 6 && trump != nullptr) {
            const TCard* card = trump->Cards[Pick(52)];
            const QPoint inside(Pick(CardWidth), Pick(CardHeight));
            return card->mapTo(&Form, inside);
        }
        if (choice < 8) {
            // Over the piles' places on the designed table.
            return Form.ImageTable->mapTo(&Form, QPoint(Pick(1000), Pick(700)));
        }
        return QPoint(static_cast<int>(Pick(Form.width() + 40)) - 20, static_cast<int>(Pick(Form.height() + 40)) - 20);
    }

    TFormClock& Form;
    std::mt19937_64 Chance;
    Qt::MouseButtons Held = Qt::NoButton;
};

TEST(Soak, RandomInputNeverLosesACardOrLeavesADragRunning)
{
    const std::uint64_t seed = EnvNumber("TOVREL_SOAK_SEED", 20261215);
    const std::uint64_t events = EnvNumber("TOVREL_SOAK_EVENTS", 100000);
    std::cout << "soak: " << events << " events from seed " << seed << std::endl;

    // Every message box is answered as soon as it shows, and every context menu
    // (a right click on a scroll bar or on the rules text) closed.
    TBoxWatch boxes;
    TMouseTrace trace;
    if (Tracing)
        qApp->installEventFilter(&trace);
    TFormClock form;
    form.TimerSakusei->stop();
    form.SlidePause = {};
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    TSoak soak(form, seed);
    bool dealt = false; // from the first start on, every card is on the table
    for (std::uint64_t i = 1; i <= events; ++i) {
        const int errorsBefore = boxes.ErrorBoxes();
        soak.DragMustBeOver = false;
        const std::string event = soak.Step();
        if (Tracing)
            std::cout << i << ": " << event << " dragging=" << form.Table.Dragging()
                      << " playing=" << form.Table.Playing() << " popup="
                      << (QApplication::activePopupWidget()
                              ? QApplication::activePopupWidget()->metaObject()->className()
                              : "-")
                      << " grabber="
                      << (QWidget::mouseGrabber() ? QWidget::mouseGrabber()->metaObject()->className() : "-")
                      << " modal=" << (QApplication::activeModalWidget() ? "yes" : "-")
                      << " qtbuttons=" << int(QGuiApplication::mouseButtons()) << std::endl;
        const TTable& table = form.Table;
        dealt = dealt || table.Playing();
        const auto replay = [&] {
            return "event " + std::to_string(i) + " (" + event + "), seed " + std::to_string(seed) +
                   "; replay with TOVREL_SOAK_SEED=" + std::to_string(seed) +
                   " TOVREL_SOAK_EVENTS=" + std::to_string(i);
        };
        const std::string fault = RecordsFault(table, dealt);
        ASSERT_EQ(fault, "") << replay();
        if (soak.DragMustBeOver) {
            ASSERT_FALSE(table.Dragging()) << "a drag outlived its end: " << replay();
        }
        // At every window size.
        ASSERT_EQ(boxes.ErrorBoxes(), errorsBefore) << "error box \"" << boxes.Seen.back().Text << "\" at "
                                                    << form.width() << "x" << form.height() << ": " << replay();
    }
    qApp->removeEventFilter(&trace);
    const int endMessages = boxes.Answered() - boxes.ErrorBoxes();
    std::cout << "soak: " << endMessages << " end messages answered, " << boxes.ErrorBoxes() << " error boxes, "
              << soak.KeysDuringDrags << " starts, new games and give-ups from the keyboard during a drag" << std::endl;
    EXPECT_TRUE(dealt) << "the stream never started a game";
    EXPECT_GT(endMessages, 0) << "the stream never ended a game";
    EXPECT_GT(soak.KeysDuringDrags, 0) << "the stream never pressed a button from the keyboard during a drag";
}

} // namespace
