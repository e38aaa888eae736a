// The card widget and the deck on screen, on Qt's offscreen platform: faces are
// cut from the right cell of the sheet, the widgets follow the deck's
// bookkeeping, and the see-through mode lets the table show through the face.
#include "Card.h"
#include "RandomBelow.h"
#include "Trump.h"
#include "card_names.h"

#include <QColor>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace
{

// Ranks count from 1 and suits from 0, so the rank loses one before it becomes a column while the
// suit is the row as it stands. Suit 3, rank 13 is column 12, row 3: with cells of 72 by 96 the
// copy starts at (864, 288).
QImage CellOf(int suit, int rank)
{
    return CardSheet().copy((rank - 1) * CardWidth, suit * CardHeight, CardWidth, CardHeight);
}

// Sets the alpha byte to ff, so that two pixels taken from different images compare by red, green
// and blue alone.
QRgb Opaque(QRgb colour)
{
    return colour | 0xff000000;
}

// A form holding the deck's 52 cards, as the main window does.
class DeckOnForm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Large enough for the whole fan: the last card's corner is at (612, 408), so a card of 72
        // by 96 ends at (684, 504).
        Form.resize(960, 685);
        Trump.CreateCards(&Form);
    }

    // Every widget shows the identity the deck gives its slot.
    void ExpectWidgetsFollowTheDeck()
    {
        // Goes by the deck's bookkeeping and holds the widget against it, so a card that took a
        // new suit and rank but kept its old picture fails too.
        for (int s = 0; s < SlotCount; ++s) {
            const TCard* card = Trump.Cards[s];
            // A fatal failure leaves this helper but not the test that called it, which runs on
            // with its next line.
            ASSERT_NE(card, nullptr);
            EXPECT_EQ(card->Tag(), s);
            EXPECT_EQ(card->Suit, Trump.Suit(s)) << "slot " << s;
            EXPECT_EQ(card->Rank, Trump.Rank(s)) << "slot " << s;
            EXPECT_EQ(card->Picture(), CellOf(Trump.Suit(s), Trump.Rank(s))) << "slot " << s;
            // The way back, from identity to slot, must agree with the way there.
            EXPECT_EQ(Trump.SlotOf(card->Suit, card->Rank), s);
        }
    }

    // Declared before the deck and so destroyed after it: the cards, being the form's children,
    // are still there while the deck is taken down.
    QWidget Form;
    TTrump Trump;
};

TEST(CardFace, DrawFaceCopiesTheCellOfTheCardsIdentity)
{
    // The corners are plain numbers, worked out without CellOf or the size constants. Suit 2, rank
    // 10 is 9 * 72 = 648 from the left and 2 * 96 = 192 from the top.
    struct Case {
        int Suit;
        int Rank;
        int Left;
        int Top;
    };
    QWidget form;
    // Lives on the stack although it has a parent. It is destroyed before the form and takes
    // itself off the form's list of children, so it is not deleted twice; declared the other way
    // round, it would be.
    TCard card(&form);
    for (const Case c : {Case{3, 13, 864, 288}, Case{0, 1, 0, 0}, Case{2, 10, 648, 192}, Case{1, 12, 792, 96}}) {
        card.Suit = static_cast<std::uint8_t>(c.Suit);
        card.Rank = static_cast<std::uint8_t>(c.Rank);
        card.DrawFace();
        EXPECT_EQ(card.Picture().size(), QSize(72, 96));
        EXPECT_EQ(card.Picture(), CardSheet().copy(c.Left, c.Top, 72, 96)) << "suit " << c.Suit << ", rank " << c.Rank;
    }
}

TEST(CardFace, RedrawingAnUnchangedCardLeavesItsPictureUnchanged)
{
    QWidget form;
    TCard card(&form);
    card.Suit = 2;
    card.Rank = 7;
    card.DrawFace();
    // Held by value, not by reference: a reference would follow the redraw and the comparison
    // below would compare the picture with itself.
    const QImage before = card.Picture();
    card.DrawFace();
    EXPECT_EQ(card.Picture(), before);
    EXPECT_EQ(card.Picture(), CellOf(2, 7));
}

TEST(CardFace, ANewCardIsAVisibleChildOfItsOwnerAndOfCardSize)
{
    QWidget form;
    auto* card = new TCard(&form); // owned by form
    EXPECT_EQ(card->parentWidget(), &form);
    EXPECT_EQ(card->size(), QSize(72, 96));
    // The form is not shown here, so isVisible() would be false for any child; isHidden() asks
    // about the card's own state.
    EXPECT_FALSE(card->isHidden());
}

// The sorted deck, slot 0 first: clubs, diamonds, hearts, spades, each Ace to King.
using card_names::NameOf;

// Each card takes three characters, its name and a space, so slot s begins at 3 * s. The spaces
// that end the first three lines keep that step across the joins: slot 13 begins at 39, "AD".
const char* const SortedDeck = "AC 2C 3C 4C 5C 6C 7C 8C 9C TC JC QC KC "
                               "AD 2D 3D 4D 5D 6D 7D 8D 9D TD JD QD KD "
                               "AH 2H 3H 4H 5H 6H 7H 8H 9H TH JH QH KH "
                               "AS 2S 3S 4S 5S 6S 7S 8S 9S TS JS QS KS";

// Reads the widget's own suit and rank rather than the deck's, so the name is that of the card as
// the widget knows it.
std::string Face(const TCard* card)
{
    return NameOf({card->Suit, card->Rank});
}

TEST_F(DeckOnForm, CreateCardsFansTheSortedDeckDiagonally)
{
    for (int s = 0; s < SlotCount; ++s) {
        const TCard* card = Trump.Cards[s];
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->pos(), QPoint(12 * s, 8 * s)) << "slot " << s;
        EXPECT_EQ(card->parentWidget(), &Form);
        // Takes two characters from the slot's place in the list, leaving out the space.
        EXPECT_EQ(Face(card), std::string(SortedDeck + 3 * s, 2)) << "slot " << s;
    }
    // The same order as a formula: the Ace of hearts, suit 2 and rank 1, is in slot 26.
    for (int suit = 0; suit < 4; ++suit)
        for (int rank = 1; rank <= 13; ++rank)
            EXPECT_EQ(Trump.SlotOf(suit, rank), 13 * suit + rank - 1);
    ExpectWidgetsFollowTheDeck();
}

TEST_F(DeckOnForm, CreateCardsAgainKeepsTheWidgetsAndRestoresTheSortedFan)
{
    const auto before = Trump.Cards;
    TRandom random;
    Trump.Shuffle(random);
    // Together with the shuffle this disturbs both the order and the fan, so that both have to be
    // restored.
    Trump.Cards[5]->move(400, 300);
    Trump.CreateCards(&Form);
    EXPECT_EQ(Trump.Cards, before) << "existing cards are reused, not made again";
    // Counts the form's children as well, since a surplus card would not show in the deck's own
    // list.
    EXPECT_EQ(Form.findChildren<TCard*>().size(), SlotCount);
    // Slot 5's place in the fan: 12 * 5 and 8 * 5.
    EXPECT_EQ(Trump.Cards[5]->pos(), QPoint(60, 40));
    for (int s = 0; s < SlotCount; ++s)
        EXPECT_EQ(NameOf(Trump.Identity(s)), std::string(SortedDeck + 3 * s, 2)) << "slot " << s;
    ExpectWidgetsFollowTheDeck();
}

TEST_F(DeckOnForm, WidgetsFollowTheDeckThroughShufflesAndExchanges)
{
    TRandom random;
    Trump.Shuffle(random);
    ExpectWidgetsFollowTheDeck();
    // The three exchanges take the two ends of the range, a slot with itself, and a higher number
    // before a lower one.
    Trump.Exchange(0, 51);
    Trump.Exchange(17, 17);
    Trump.Exchange(30, 2);
    ExpectWidgetsFollowTheDeck();
    Trump.Shuffle(random);
    ExpectWidgetsFollowTheDeck();
}

TEST_F(DeckOnForm, NoCardEverShowsTheLastRowOfTheSheet)
{
    // The suits use rows 0 to 3 of the sheet, so these thirteen cells, from row 4, belong to no
    // card of the deck.
    std::vector<QImage> lastRow;
    for (int column = 0; column < 13; ++column)
        lastRow.push_back(CardSheet().copy(column * CardWidth, 4 * CardHeight, CardWidth, CardHeight));
    // Compares pixels, not suit and rank, so a face cut from the wrong row is found even when the
    // card's identity is right. A failure ends this lambda, not the test.
    auto expectNoneShown = [&](const std::string& when) {
        for (const TCard* card : Trump.Cards)
            for (std::size_t column = 0; column < lastRow.size(); ++column)
                ASSERT_NE(card->Picture(), lastRow[column])
                    << when << ": slot " << card->Tag() << " shows last-row cell " << column;
    };
    expectNoneShown("after CreateCards");
    TRandom random;
    for (int round = 0; round < 3; ++round) {
        Trump.Shuffle(random);
        expectNoneShown("after shuffle " + std::to_string(round + 1));
    }
}

TEST_F(DeckOnForm, HidingAllCardsTwiceIsHarmless)
{
    // The idle scatter hides every card at each wake, whether they are hidden
    // already or not: a second hide must leave the deck exactly as the first.
    Form.show();
    for (const TCard* card : Trump.Cards)
        ASSERT_TRUE(card->isVisible()) << "slot " << card->Tag() << " shows with the form";
    // What a hide could disturb, card by card in slot order. It is returned by value, so the first
    // snapshot stays as it was when the second hide runs.
    const auto snapshot = [&] {
        std::vector<std::tuple<bool, QRect, const QWidget*>> cards;
        for (const TCard* card : Trump.Cards)
            cards.emplace_back(card->isHidden(), card->geometry(), card->parentWidget());
        return cards;
    };

    Trump.HideAll();
    const auto once = snapshot();
    for (const auto& [hidden, geometry, parent] : once) {
        EXPECT_TRUE(hidden);
        EXPECT_EQ(parent, &Form);
    }
    Trump.HideAll();
    EXPECT_EQ(snapshot(), once) << "the second hide changed the deck";
    EXPECT_EQ(Form.findChildren<TCard*>().size(), SlotCount);
    ExpectWidgetsFollowTheDeck();

    // Hidden twice, a card still shows again with one show.
    Trump.Cards[7]->show();
    // A child is visible only while its parent is, so this also shows that hiding the cards left
    // the form on screen.
    EXPECT_TRUE(Trump.Cards[7]->isVisible());
}

TEST_F(DeckOnForm, MouseEventsReachTheHandlersWithTheCardAndItsCoordinates)
{
    struct TCall {
        std::string Kind;
        int Slot;
        Qt::MouseButton Button;
        bool Double;
        int X;
        int Y;
    };
    std::vector<TCall> calls;
    Trump.SetMouseEvents(
        [&](TCard* c, Qt::MouseButton b, TShiftState s, int x, int y) {
            calls.push_back({"down", c->Tag(), b, s.Double, x, y});
        },
        [&](TCard* c, Qt::MouseButton b, TShiftState s, int x, int y) {
            calls.push_back({"up", c->Tag(), b, s.Double, x, y});
        },
        [&](TCard* c, TShiftState s, int x, int y) {
            // The move handler is given no button, so the record holds NoButton in its place.
            calls.push_back({"move", c->Tag(), Qt::NoButton, s.Double, x, y});
        });

    // The position is the card's own, and the global one is derived from it. sendEvent delivers at
    // once, without the event queue, so the event may live on the stack and the call is on record
    // when send returns.
    auto send = [](TCard* card, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at) {
        QMouseEvent event(type, QPointF(at), card->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(card, &event);
    };
    // A drag: press, a move with the button held, release; then a double-click's second press.
    send(Trump.Cards[7], QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {5, 9});
    send(Trump.Cards[7], QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {20, 30});
    // The held buttons are those still down after the event, hence none at a release, while the
    // press above already counts its own.
    send(Trump.Cards[7], QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {21, 31});
    // Qt gives a double-click's second press an event type of its own; it must arrive as another
    // "down", told apart by the flag.
    send(Trump.Cards[44], QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, {1, 2});

    // Fatal, because the lines below index the four entries.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].Kind, "down");
    EXPECT_EQ(calls[0].Slot, 7);
    EXPECT_EQ(calls[0].Button, Qt::LeftButton);
    EXPECT_FALSE(calls[0].Double);
    EXPECT_EQ(QPoint(calls[0].X, calls[0].Y), QPoint(5, 9));
    EXPECT_EQ(calls[1].Kind, "move");
    EXPECT_EQ(QPoint(calls[1].X, calls[1].Y), QPoint(20, 30));
    EXPECT_EQ(calls[2].Kind, "up");
    EXPECT_EQ(QPoint(calls[2].X, calls[2].Y), QPoint(21, 31));
    EXPECT_EQ(calls[3].Kind, "down");
    EXPECT_EQ(calls[3].Slot, 44);
    EXPECT_TRUE(calls[3].Double) << "the second press of a double-click carries the flag";
}

// A card over a teal table, rendered together with the table.
class CardOverTable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Table.resize(200, 200);
        // Has the table paint its palette's Window colour, which is the teal that must appear
        // behind the card.
        Table.setAutoFillBackground(true);
        QPalette palette = Table.palette();
        palette.setColor(QPalette::Window, QColor(TableColour));
        Table.setPalette(palette);
        Card = new TCard(&Table); // owned by Table
        Card->move(CardAt);
        Card->Suit = 0;
        Card->Rank = 1;
        Card->DrawFace();
        Table.show();

        // One pixel of the face's white and one of ink (the card's edge, top middle).
        const QImage& face = Card->Picture();
        White = QPoint(CardWidth / 2, CardHeight - 1);
        Ink = QPoint(CardWidth / 2, 0);
        // These two check the choice of sample pixels, (36, 95) and (36, 0), against the face
        // itself. A fatal failure in SetUp keeps the test body from running on samples that do not
        // fit.
        ASSERT_EQ(Opaque(face.pixel(White)), Opaque(face.pixel(0, CardHeight - 1)));
        ASSERT_NE(Opaque(face.pixel(Ink)), Opaque(face.pixel(White)));
    }

    // Grabs the table with its child, so the pixel is what card and table make together. The
    // card's offset is added: White at (36, 95) is read at (76, 125).
    QRgb Rendered(QPoint onCard)
    {
        const QImage shot = Table.grab().toImage();
        return Opaque(shot.pixel(CardAt + onCard));
    }

    // Written with full alpha, so it can be compared directly with what Opaque returns.
    static constexpr QRgb TableColour = 0xff008080;
    const QPoint CardAt{40, 30};
    QWidget Table;
    TCard* Card = nullptr;
    QPoint White;
    QPoint Ink;
};

TEST_F(CardOverTable, TransparentCardLetsTheTableShowThroughItsWhite)
{
    const QImage& face = Card->Picture();
    EXPECT_EQ(Rendered(White), Opaque(face.pixel(White))) << "opaque: the face's white";
    EXPECT_EQ(Rendered(Ink), Opaque(face.pixel(Ink)));

    Card->SetTransparent(true);
    EXPECT_TRUE(Card->Transparent());
    EXPECT_EQ(Rendered(White), TableColour) << "see-through: the table";
    EXPECT_EQ(Rendered(Ink), Opaque(face.pixel(Ink))) << "ink stays";
    // Every white pixel of the face shows the table, every other pixel the face.
    const QImage shot = Table.grab().toImage();
    // The bottom left corner stands for the face's white, as in SetUp.
    const QRgb white = Opaque(face.pixel(0, CardHeight - 1));
    // All 6912 pixels are read from the one shot; Rendered would draw the table again for each.
    for (int y = 0; y < CardHeight; ++y)
        for (int x = 0; x < CardWidth; ++x) {
            const QRgb own = Opaque(face.pixel(x, y));
            ASSERT_EQ(Opaque(shot.pixel(CardAt + QPoint(x, y))), own == white ? TableColour : own)
                << "at (" << x << ", " << y << ")";
        }

    Card->SetTransparent(false);
    EXPECT_FALSE(Card->Transparent());
    EXPECT_EQ(Rendered(White), Opaque(face.pixel(White))) << "opaque again: the face's white is back";
}

TEST_F(CardOverTable, ANewFaceWhileTransparentIsSeenThroughToo)
{
    // The mode is set before the face changes, so the new face has to be made see-through without
    // another call to SetTransparent.
    Card->SetTransparent(true);
    Card->Suit = 3;
    Card->Rank = 13;
    Card->DrawFace();
    const QImage shot = Table.grab().toImage();
    const QImage& face = Card->Picture();
    // Makes sure the face did change, or the loop below could pass on the old one.
    ASSERT_EQ(face, CellOf(3, 13));
    const QRgb white = Opaque(face.pixel(0, CardHeight - 1));
    for (int y = 0; y < CardHeight; ++y)
        for (int x = 0; x < CardWidth; ++x) {
            const QRgb own = Opaque(face.pixel(x, y));
            ASSERT_EQ(Opaque(shot.pixel(CardAt + QPoint(x, y))), own == white ? TableColour : own)
                << "at (" << x << ", " << y << ")";
        }
}

} // namespace
