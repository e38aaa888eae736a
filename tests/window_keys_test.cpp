// The window from the keyboard and through a screen reader's eyes: every key
// goes to the window's QWindow, as the system sends a player's key, so Qt
// routes it to the control with the focus and to the window's shortcuts.
// Names and descriptions are read through Qt's accessibility interfaces. Runs
// on the offscreen platform with the game's own application object
// (WindowTestMain.cpp).
#include "TovrelApp.h"
#include "TovrelU.h"
#include "designed_table.h"
#include "window_test_support.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << text.toStdString();
}

namespace
{

using namespace window_test;

// The game's names for the suits and ranks, as a Japanese player says them.
const char* const SuitWords[] = {"クラブ", "ダイヤ", "ハート", "スペード"};
const char* const RankWords[] = {"",  "エース", "2", "3",  "4",        "5",        "6",
                                 "7", "8",      "9", "10", "ジャック", "クイーン", "キング"};

QString Expected(const TIdentity& card)
{
    return QString::fromUtf8(SuitWords[card.Suit]) + QStringLiteral("の") + QString::fromUtf8(RankWords[card.Rank]);
}

// What a screen reader is told about a control.
QString AccessibleText(QWidget* widget, QAccessible::Text what)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face == nullptr ? QStringLiteral("(no interface)") : face->text(what);
}

// Everything a key or a button could change on the window.
struct TScreen {
    std::vector<QRect> Geometry;
    std::vector<bool> Shown;
    std::vector<TPlace> Places;
    std::vector<QString> Names;
    bool Playing = false;
    bool Holding = false;
    bool RulesShown = false;
    QString Focus;
    QColor Panel;
    QString Time;
    bool WindowShown = false;
    friend bool operator==(const TScreen&, const TScreen&) = default;
};

void PrintTo(const TScreen& screen, std::ostream* out)
{
    *out << "playing " << screen.Playing << ", holding " << screen.Holding << ", rules shown " << screen.RulesShown
         << ", focus " << screen.Focus.toStdString() << ", time " << screen.Time.toStdString() << ", window shown "
         << screen.WindowShown << ", " << screen.Geometry.size() << " cards";
}

class KeysTest : public ::testing::Test
{
protected:
    void SetUp() override { Open(); }

    // A fresh window on screen, active, its timer driven by hand and its slides
    // unpaced. The deck is made as the first tick would.
    void Open()
    {
        Form.reset();
        Form = OpenForm(Time);
        Form->TimerSakuseiTimer();
    }

    // A key as the player types it, to whatever has the focus.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(Form->windowHandle(), key, modifiers);
    }
    void Click(QWidget* widget)
    {
        QTest::mouseClick(Form->windowHandle(), Qt::LeftButton, {}, widget->mapTo(Form.get(), widget->rect().center()));
    }

    TFormSeam Seam() const { return {*Form}; }
    TTable& Table() const { return Seam().Table(); }
    TCard* Card(int s) const { return Seam().Deck()->Cards.at(s); }
    // "9H" is the 9 of hearts, "TC" the 10 of clubs.
    int Slot(const std::string& name) const
    {
        const auto rank = std::string("A23456789TJQK").find(name.at(0));
        const auto suit = std::string("CDHS").find(name.at(1));
        return Seam().Deck()->SlotOf(static_cast<int>(suit), static_cast<int>(rank) + 1);
    }
    int TopOf(int p) { return Table().PileCards(p, Table().PileCount(p)); }

    TScreen Screen() const
    {
        TScreen screen;
        for (const TCard* card : Seam().Deck()->Cards) {
            screen.Geometry.push_back(card->geometry());
            screen.Shown.push_back(card->isVisible());
            screen.Names.push_back(card->accessibleName());
        }
        for (int s = 0; s < SlotCount; ++s)
            screen.Places.push_back(Seam().Table().CardPlace(s));
        screen.Playing = Seam().Table().Playing();
        screen.Holding = Seam().Table().KeyHolding();
        screen.RulesShown = !Form->MemoRule->isHidden();
        const QWidget* focus = QApplication::focusWidget();
        screen.Focus = focus == nullptr ? QString() : focus->objectName();
        screen.Panel = Form->PanelTime->palette().color(QPalette::Window);
        screen.Time = Form->PanelTime->text();
        screen.WindowShown = Form->isVisible();
        return screen;
    }

    TManualClock Time;
    std::unique_ptr<TFormClock> Form;
};

// The cards named below lie where the sorted deal puts them
// (designed::FirstDeal in designed_table.h).

// --- the buttons' keys -------------------------------------------------------------

TEST_F(KeysTest, EachKeyDoesWhatItsButtonDoes)
{
    struct TCase {
        const char* Story;
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        QPushButton* Ui_TFormClock::*Button;
    };
    const TCase cases[] = {
        {"F5 deals as 「ゲーム開始」", Qt::Key_F5, Qt::NoModifier, &Ui_TFormClock::ButtonStart},
        {"F2 shuffles and deals as 「新しいゲーム」", Qt::Key_F2, Qt::NoModifier, &Ui_TFormClock::ButtonNew},
        {"Ctrl+N as 「新しいゲーム」", Qt::Key_N, Qt::ControlModifier, &Ui_TFormClock::ButtonNew},
        {"F1 shows or hides the rules as 「ルール」", Qt::Key_F1, Qt::NoModifier, &Ui_TFormClock::ButtonRule},
        {"Ctrl+Q closes as 「終了」", Qt::Key_Q, Qt::ControlModifier, &Ui_TFormClock::ButtonClose},
    };
    // From the window as it opens (the rules text shown, with the focus), in a
    // game, and in a game with a card held by the keys.
    const std::vector<std::pair<const char*, std::function<void()>>> befores = {
        {"as the window opens", [] {}},
        {"during a game", [this] { Click(Form->ButtonStart); }},
        {"with a card in the hand",
         [this] {
             Click(Form->ButtonStart);
             Key(Qt::Key_3);
         }},
    };
    for (const TCase& c : cases)
        for (const auto& [when, before] : befores) {
            SCOPED_TRACE(testing::Message() << c.Story << ", " << when);
            Open();
            before();
            Key(c.Key, c.Modifiers);
            const TScreen keyed = Screen();

            Open();
            before();
            Click(Form.get()->*c.Button);
            const TScreen clicked = Screen();

            EXPECT_EQ(keyed, clicked);
            if (c.Button == &Ui_TFormClock::ButtonStart || c.Button == &Ui_TFormClock::ButtonNew) {
                EXPECT_FALSE(keyed.Holding) << "a deal starts with the hand empty";
            }
        }
}

TEST_F(KeysTest, ButtonsThatDealOrGiveUpFirstPutTheHeldCardBack)
{
    TBoxWatch boxes;
    Click(Form->ButtonStart);
    const int s = Slot("9H");
    Key(Qt::Key_3);
    ASSERT_TRUE(Table().KeyHolding());
    ASSERT_TRUE(Card(s)->Framed());

    Click(Form->ButtonGiveUp);
    EXPECT_EQ(boxes.Seen.size(), 1u);
    EXPECT_FALSE(Table().KeyHolding());
    EXPECT_FALSE(Card(s)->Framed());
    EXPECT_EQ(Table().CardPlace(s), (TPlace{3, 5}));
    EXPECT_EQ(Card(s)->pos(), QPoint(794, 120));

    // Back from the message box (a desktop gives the window back its activation).
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    Key(Qt::Key_F5);
    Key(Qt::Key_5);
    ASSERT_TRUE(Table().KeyHolding());
    Click(Form->ButtonNew);
    EXPECT_FALSE(Table().KeyHolding());
    for (int t = 0; t < SlotCount; ++t)
        EXPECT_FALSE(Card(t)->Framed()) << t;
    EXPECT_EQ(Table().PileCount(5), 5);
}

TEST_F(KeysTest, TooltipsNameTheKeys)
{
    const std::vector<std::pair<QPushButton*, QString>> tips = {
        {Form->ButtonStart, QStringLiteral("同じ配り方でもう一度配る（F5）")},
        {Form->ButtonNew, QStringLiteral("新しいゲーム（F2、Ctrl+N）")},
        {Form->ButtonGiveUp, QStringLiteral("このゲームをあきらめる")},
        {Form->ButtonJidou, QStringLiteral("文字盤へ自動で送るかどうかを切り替える")},
        {Form->ButtonRule, QStringLiteral("ルールの表示・非表示（F1）")},
        {Form->ButtonClose, QStringLiteral("終了（Ctrl+Q）")},
    };
    for (const auto& [button, tip] : tips) {
        EXPECT_EQ(button->toolTip(), tip) << button->objectName().toStdString();
        if (button != Form->ButtonJidou) {
            EXPECT_EQ(AccessibleText(button, QAccessible::Description), tip) << "a screen reader hears the key too";
        }
    }
}

// --- the card keys ----------------------------------------------------------------------

TEST_F(KeysTest, CardKeysPlayAndShowTheHeldCardFramed)
{
    Click(Form->ButtonStart);
    const int s = Slot("9H");
    const QImage face = Card(s)->grab().toImage();

    Key(Qt::Key_3);
    EXPECT_TRUE(Table().KeyHolding());
    EXPECT_EQ(Table().HeldCard(), s);
    EXPECT_TRUE(Card(s)->Framed());
    const QImage framed = Card(s)->grab().toImage();
    const QColor highlight = Card(s)->palette().color(QPalette::Highlight);
    for (const QPoint at : {QPoint(1, 1), QPoint(70, 50), QPoint(36, 94), QPoint(0, 60)})
        EXPECT_EQ(framed.pixelColor(at), highlight) << at.x() << ", " << at.y();
    EXPECT_EQ(framed.pixel(36, 48), face.pixel(36, 48)) << "the face shows inside the frame";

    Key(Qt::Key_4); // 9H onto TH
    EXPECT_FALSE(Table().KeyHolding());
    EXPECT_FALSE(Card(s)->Framed());
    EXPECT_EQ(Card(s)->grab().toImage(), face);
    EXPECT_EQ(Table().CardPlace(s), (TPlace{4, 6}));
    EXPECT_EQ(Card(s)->pos(), QPoint(878, 140));

    // The keypad's digits and Enter play too; AS goes to four o'clock.
    Key(Qt::Key_8, Qt::KeypadModifier);
    Key(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(Table().CardPlace(Slot("AS")), (TPlace{12, 2}));
    // Esc puts a card back; a key held down takes the card once.
    Key(Qt::Key_1);
    Key(Qt::Key_Escape);
    EXPECT_FALSE(Table().KeyHolding());
    EXPECT_EQ(Table().CardPlace(Slot("7H")), (TPlace{1, 5}));
    QKeyEvent repeated(QEvent::KeyPress, Qt::Key_2, Qt::NoModifier, QStringLiteral("2"), true);
    QApplication::sendEvent(Form.get(), &repeated);
    EXPECT_FALSE(Table().KeyHolding());
    // With a modifier the digits are not the card keys.
    Key(Qt::Key_2, Qt::ControlModifier);
    EXPECT_FALSE(Table().KeyHolding());
}

TEST_F(KeysTest, TypingInTheRulesTextStillEditsIt)
{
    Click(Form->ButtonStart);
    Key(Qt::Key_F1); // shows the rules, the focus on the rules button
    ASSERT_FALSE(Form->MemoRule->isHidden());
    for (int i = 0; i < 10 && !Form->MemoRule->hasFocus(); ++i)
        Key(Qt::Key_Tab);
    ASSERT_TRUE(Form->MemoRule->hasFocus());
    const QString before = Form->MemoRule->toPlainText();

    Key(Qt::Key_3);
    Key(Qt::Key_Return);
    Key(Qt::Key_8);
    Key(Qt::Key_Escape);

    EXPECT_EQ(Form->MemoRule->toPlainText().size(), before.size() + 3);
    EXPECT_TRUE(Form->MemoRule->toPlainText().contains(QStringLiteral("3\n8")));
    EXPECT_FALSE(Table().KeyHolding());
    for (int p = 1; p <= 8; ++p)
        EXPECT_EQ(Table().PileCount(p), 5) << "no card moved";

    // Out of the text (which then hides), the same key takes a card.
    Key(Qt::Key_Tab);
    ASSERT_FALSE(Form->MemoRule->hasFocus());
    Key(Qt::Key_3);
    EXPECT_TRUE(Table().KeyHolding());
}

TEST_F(KeysTest, TheMouseAndTheKeysNeverHoldACardAtOnce)
{
    Click(Form->ButtonStart);
    // Enter is a card key only where no button has the focus (or with a card
    // in the keys' hand), as after the rules text was clicked away.
    Form->setFocus();
    TMouse mouse(*Form);
    const QPoint middle(36, 48);

    // The keys hold 9H: a press on TH picks nothing up, its release drops nothing.
    Key(Qt::Key_3);
    const QPoint ten = Card(Slot("TH"))->pos();
    mouse.Press(Card(Slot("TH")), middle);
    EXPECT_FALSE(Table().Dragging());
    mouse.MoveTo(ten + middle + QPoint(-300, 100));
    mouse.Release();
    EXPECT_TRUE(Table().KeyHolding());
    EXPECT_EQ(Table().PileCount(4), 5);
    EXPECT_EQ(Card(Slot("TH"))->pos(), QPoint(878, 120));
    Key(Qt::Key_Escape);

    // The mouse drags 9H: the keys do nothing until it is let go.
    mouse.Press(Card(Slot("9H")), middle);
    ASSERT_TRUE(Table().Dragging());
    Key(Qt::Key_4);
    Key(Qt::Key_Return);
    Key(Qt::Key_Escape);
    EXPECT_TRUE(Table().Dragging());
    EXPECT_FALSE(Table().KeyHolding());
    // Grabbed at its middle, the card's corner follows the pointer: let go over TH.
    mouse.MoveTo({878, 40});
    mouse.Release();
    EXPECT_EQ(Table().CardPlace(Slot("9H")), (TPlace{4, 6}));
}

TEST_F(KeysTest, EnterPressesTheFocusedButtonUnlessTheKeysHoldACard)
{
    // With nothing in the keys' hand, Enter (either one) does what a click on
    // the button with the focus does, during a game as before one.
    TBoxWatch boxes; // the give-up's message
    QPushButton* Ui_TFormClock::*const buttons[] = {
        &Ui_TFormClock::ButtonStart, &Ui_TFormClock::ButtonNew,  &Ui_TFormClock::ButtonGiveUp,
        &Ui_TFormClock::ButtonJidou, &Ui_TFormClock::ButtonRule, &Ui_TFormClock::ButtonClose,
    };
    for (const auto button : buttons)
        for (const bool inGame : {false, true})
            for (const Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
                const auto ready = [&] {
                    Open();
                    if (inGame)
                        Click(Form->ButtonStart);
                    (Form.get()->*button)->setFocus(Qt::TabFocusReason);
                };
                ready();
                SCOPED_TRACE(testing::Message()
                             << Text((Form.get()->*button)->objectName()) << (inGame ? ", in a game" : "")
                             << (enter == Qt::Key_Enter ? ", the keypad's Enter" : ""));
                Key(enter, enter == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
                const TScreen entered = Screen();
                ready();
                Click(Form.get()->*button);
                EXPECT_EQ(entered, Screen());
            }

    // With a card in the keys' hand, Enter sends it to the dial whatever has
    // the focus: the 「新しいゲーム」 button here shuffles nothing.
    Open();
    Click(Form->ButtonStart);
    const std::uint32_t seed = Seam().Random().Seed;
    Form->ButtonNew->setFocus(Qt::TabFocusReason);
    Key(Qt::Key_8); // the Ace of spades
    ASSERT_TRUE(Table().KeyHolding());
    Key(Qt::Key_Return);
    EXPECT_FALSE(Table().KeyHolding());
    EXPECT_EQ(Table().CardPlace(Slot("AS")), (TPlace{12, 2}));
    EXPECT_EQ(Seam().Random().Seed, seed) << "no new game";

    // A card the mouse drags is in no key's hand: Enter presses the button,
    // which puts the card back first, as Space would.
    Form->ButtonStart->setFocus(Qt::TabFocusReason);
    TMouse mouse(*Form);
    mouse.Carry(Card(Slot("TH")), {36, 48}, {640, 420});
    ASSERT_TRUE(Table().Dragging());
    Key(Qt::Key_Return);
    EXPECT_FALSE(Table().Dragging());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << "the card let go of the mouse";
    mouse.Release();
    EXPECT_EQ(Table().CardPlace(Slot("TH")), (TPlace{4, 5}));
    EXPECT_EQ(Card(Slot("TH"))->pos(), QPoint(878, 120));
    EXPECT_EQ(Table().CardPlace(Slot("AS")), (TPlace{8, 5})) << "the start button dealt afresh";
}

// --- names and descriptions ------------------------------------------------------------

TEST_F(KeysTest, CardsAreNamedByTheirFacesAfterADealAndAfterAShuffle)
{
    const auto expectNamesInStep = [this] {
        for (int s = 0; s < SlotCount; ++s) {
            const QString name = AccessibleText(Card(s), QAccessible::Name);
            EXPECT_EQ(name, Expected(Seam().Deck()->Identity(s))) << "slot " << s;
        }
    };
    Key(Qt::Key_F5);
    expectNamesInStep();
    const std::vector<std::pair<const char*, QString>> sorted = {
        {"7H", QStringLiteral("ハートの7")},        {"AS", QStringLiteral("スペードのエース")},
        {"TC", QStringLiteral("クラブの10")},       {"JD", QStringLiteral("ダイヤのジャック")},
        {"QH", QStringLiteral("ハートのクイーン")}, {"KS", QStringLiteral("スペードのキング")},
    };
    for (const auto& [card, name] : sorted)
        EXPECT_EQ(AccessibleText(Card(Slot(card)), QAccessible::Name), name) << card;
    EXPECT_EQ(AccessibleText(Card(TopOf(1)), QAccessible::Name), QStringLiteral("ハートの7"));

    std::vector<QString> before;
    for (int s = 0; s < SlotCount; ++s)
        before.push_back(Card(s)->accessibleName());
    Key(Qt::Key_F2);
    expectNamesInStep();
    int moved = 0;
    for (int s = 0; s < SlotCount; ++s)
        moved += Card(s)->accessibleName() != before[s];
    EXPECT_GT(moved, SlotCount / 2) << "the shuffle moved most faces, and their names with them";
}

TEST_F(KeysTest, CardsAreDescribedByWhereTheyLie)
{
    Key(Qt::Key_F5);
    const auto description = [this](const std::string& card) {
        return AccessibleText(Card(Slot(card)), QAccessible::Description);
    };
    const std::vector<std::pair<const char*, QString>> dealt = {
        {"7H", QStringLiteral("1番目の山のいちばん上")},  {"QD", QStringLiteral("1番目の山の上から2枚目")},
        {"AC", QStringLiteral("1番目の山の上から5枚目")}, {"AS", QStringLiteral("8番目の山のいちばん上")},
        {"JH", QStringLiteral("5番目の山のいちばん上")},  {"TC", QStringLiteral("文字盤の1時")},
        {"9S", QStringLiteral("文字盤の12時")},           {"KS", QStringLiteral("文字盤の4時")},
    };
    for (const auto& [card, text] : dealt)
        EXPECT_EQ(description(card), text) << card;

    Key(Qt::Key_1);
    EXPECT_EQ(description("7H"), QStringLiteral("手に持っている（1番目の山のいちばん上から）"));
    EXPECT_EQ(description("QD"), QStringLiteral("1番目の山のいちばん上"));
    Key(Qt::Key_Escape);
    EXPECT_EQ(description("7H"), QStringLiteral("1番目の山のいちばん上"));
    EXPECT_EQ(description("QD"), QStringLiteral("1番目の山の上から2枚目"));

    Key(Qt::Key_8);
    Key(Qt::Key_Return);
    EXPECT_EQ(description("AS"), QStringLiteral("文字盤の4時"));
    EXPECT_EQ(description("KS"), QStringLiteral("文字盤の4時の上から2枚目"));
    EXPECT_EQ(description("6H"), QStringLiteral("8番目の山のいちばん上"));
}

TEST_F(KeysTest, ControlsHaveNamesAndTheAutoButtonSaysItsState)
{
    EXPECT_EQ(AccessibleText(Form->PanelTime, QAccessible::Name), QStringLiteral("経過時間"));
    EXPECT_EQ(AccessibleText(Form->MemoRule, QAccessible::Name), QStringLiteral("ルール"));
    EXPECT_EQ(AccessibleText(Form->ImageTable, QAccessible::Name), QStringLiteral("テーブル"));

    const QString off = QStringLiteral("自動で文字盤へ送る：オフ");
    const QString on = QStringLiteral("自動で文字盤へ送る：オン");
    EXPECT_EQ(AccessibleText(Form->ButtonJidou, QAccessible::Description), off);
    Key(Qt::Key_F5);
    Click(Form->ButtonJidou);
    ASSERT_TRUE(Table().AutoMode());
    EXPECT_EQ(AccessibleText(Form->ButtonJidou, QAccessible::Description), on);
    Key(Qt::Key_F2); // a new game starts with auto-play off
    ASSERT_FALSE(Table().AutoMode());
    EXPECT_EQ(AccessibleText(Form->ButtonJidou, QAccessible::Description), off);
    Click(Form->ButtonJidou);
    Click(Form->ButtonJidou);
    EXPECT_EQ(AccessibleText(Form->ButtonJidou, QAccessible::Description), off);

    // The time goes with the panel's name, as the panel shows it.
    Time.Now += std::chrono::seconds(75);
    Form->TimerSakusei->start();
    EXPECT_TRUE(QTest::qWaitFor([this] { return Form->PanelTime->text() == QStringLiteral("  1分15秒"); }));
    QTest::qWait(5);
    Form->TimerSakusei->stop();
    EXPECT_EQ(AccessibleText(Form->PanelTime, QAccessible::Description), QStringLiteral("1分15秒"));
}

// --- a whole game -------------------------------------------------------------------------

TEST_F(KeysTest, WholeGameFromTheSortedDealWonWithTheKeyboardAlone)
{
    TBoxWatch boxes;
    Key(Qt::Key_F5);
    ASSERT_TRUE(Table().Playing());
    ASSERT_TRUE(Form->MemoRule->isHidden());

    for (std::size_t i = 0; i < designed::SortedDealWin.size(); ++i) {
        const auto& [name, to] = designed::SortedDealWin[i];
        SCOPED_TRACE(testing::Message() << "move " << i + 1 << ": " << name << " to pile " << to);
        ASSERT_TRUE(boxes.Seen.empty()) << "won before the last move";
        const int s = Slot(name);
        const int from = Table().CardPlace(s).Pile;
        ASSERT_EQ(TopOf(from), s);
        const int pos = Table().PileCount(to) + 1;

        Key(static_cast<Qt::Key>(Qt::Key_0 + from));
        Key(to <= 8 ? static_cast<Qt::Key>(Qt::Key_0 + to) : Qt::Key_Return);

        ASSERT_EQ(Table().CardPlace(s), (TPlace{static_cast<std::uint8_t>(to), static_cast<std::uint8_t>(pos)}));
        ASSERT_FALSE(Table().KeyHolding());
    }
    for (int p = 1; p <= 8; ++p)
        EXPECT_EQ(Table().PileCount(p), 0);
    ASSERT_EQ(boxes.Seen.size(), 1u);
    EXPECT_EQ(boxes.Seen[0].Text, "\n\n\n\u3000\u3000\u3000おめでとう\u3000\u3000\u3000\n\n\n");
    EXPECT_EQ(Form->PanelTime->palette().color(QPalette::Window), clFuchsia);
    EXPECT_FALSE(Table().Playing());
}

} // namespace
