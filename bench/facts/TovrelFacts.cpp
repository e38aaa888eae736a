// Prints, one fact a line, what the benchmark needs to play the game with the
// mouse: where the buttons and the piles are, how large a card is, and which
// cards the first deal sends to the dial. Everything comes from the game's own
// code: the window as its design lays it out (made on Qt's offscreen platform,
// so no display is needed) and the table dealing the sorted deck.
//
//   window WIDTH HEIGHT              the window's size
//   card WIDTH HEIGHT                a card's size
//   button start|new|auto X Y        a button's middle, in window pixels
//   anchor P X Y                     pile P's anchor: the top-left corner of its first card
//   sweep K CARD FROM TO LEFT TOP    the K-th card an auto-play sweep of the first deal
//                                    (the sorted deck, dealt by the start button before any
//                                    shuffle) sends to the dial: its name ("9H" the nine of
//                                    hearts, "T" a ten), its tableau pile, the dial pile it
//                                    goes to, and its top-left corner before the sweep
//
// Moves to the dial only ever free more such moves, so any first k of the sweep
// can be made by hand in this order, and the sweep then moves the rest.
#include "Deck.h"
#include "Table.h"
#include "TovrelU.h"

#include <QApplication>
#include <QPushButton>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
// The table's view of a screen that is not there: it remembers the order in
// which cards start to slide.
class TSlideOrder : public TTableView
{
public:
    void MoveCard(int, int, int) override {}
    void BringToFront(int) override {}
    void ShowCard(int) override {}
    void SlideCard(int s, TPoint, TPoint) override { Slid.push_back(s); }
    void MarkWin() override {}
    void ShowMessage(const std::string&) override {}

    std::vector<int> Slid;
};

std::string CardName(const TDeck& deck, int s)
{
    static constexpr std::array<char, 14> ranks{'?', 'A', '2', '3', '4', '5', '6', '7', '8', '9', 'T', 'J', 'Q', 'K'};
    static constexpr std::array<char, 4> suits{'C', 'D', 'H', 'S'};
    return {ranks.at(deck.Rank(s)), suits.at(deck.Suit(s))};
}

void PrintButton(const char* name, const TFormClock& form, const QPushButton* button)
{
    const QPoint middle = button->mapTo(&form, button->rect().center());
    std::printf("button %s %d %d\n", name, middle.x(), middle.y());
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    TFormClock form;
    form.TimerSakusei->stop();
    std::printf("window %d %d\n", form.width(), form.height());
    std::printf("card %d %d\n", CardWidth, CardHeight);
    PrintButton("start", form, form.ButtonStart);
    PrintButton("new", form, form.ButtonNew);
    PrintButton("auto", form, form.ButtonJidou);

    TSlideOrder view;
    TTable table(view);
    TDeck deck;
    deck.ResetIdentities();
    table.SetTrump(&deck);
    table.InitLayout();
    for (int p = 1; p <= rules::PileTotal; ++p) {
        const TPoint anchor = table.PilePos(p);
        std::printf("anchor %d %d %d\n", p, anchor.x, anchor.y);
    }

    table.Deal();
    std::array<TPlace, SlotCount> before{};
    std::array<TPoint, SlotCount> at{};
    for (int s = 0; s < SlotCount; ++s) {
        before[s] = table.CardPlace(s);
        at[s] = table.CardPos(s);
    }
    table.AutoMove();
    int k = 0;
    for (const int s : view.Slid)
        std::printf("sweep %d %s %d %d %d %d\n", ++k, CardName(deck, s).c_str(), before[s].Pile,
                    table.CardPlace(s).Pile, at[s].x, at[s].y);
    return 0;
}
