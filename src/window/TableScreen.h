#pragma once
// The table on screen: the deck's 52 card widgets on the table picture, and
// what the game shows through TTableView there (cards moved, raised, shown and
// slid, the end of a game, and where each card lies, in words, for a screen
// reader); the faces that idle time scatters over the picture; and the hint's
// frames over the cards.

#include "CardSheets.h"
#include "RandomBelow.h"
#include "Table.h"
#include "TableView.h"
#include "TableZoom.h"
#include "Trump.h"
#include "WakeScheduler.h"

#include <QMessageBox>
#include <QString>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

class QWidget;
class THintFrame;
class TPaceReport;
class TTableImage;
class TTimePanel;

// A slide is SlideSteps steps. Plain repaints are so fast that a slide would be
// over before the eye sees it, so the steps keep a beat of this long: a slide
// then lasts about 0.2 s.
constexpr std::chrono::microseconds SlideStepPause{2000};

class TTableScreen : public TTableView, public TWakeScheduler::TScatter
{
public:
    // What the screen tells the window: the mouse on a card (every button
    // alike), the deck made, a message closed.
    struct THooks {
        TCard::TButtonHandler CardMouseDown;
        TCard::TButtonHandler CardMouseUp;
        TCard::TMoveHandler CardMouseMove;
        std::function<void(TTrump& deck)> DeckMade;
        std::function<void()> MessageClosed;
        // The empty table painted again, on a picture made anew for a new zoom.
        std::function<void()> RedrawTable;
    };

    // window: whose client area the faces are scattered over, and whose being
    // seen paces the slides; table: the picture the cards lie on; the panel
    // marks a win; every scattered face is drawn from random; slides are
    // reported to pace.
    TTableScreen(QWidget& window, TTableImage& table, TTimePanel& panel, TRandom& random, TPaceReport& pace,
                 THooks hooks);

    // The deck and its cards: none until the first idle tick or the first deal.
    TTrump* Deck() const { return Trump.get(); }
    // The deck, made now if it was not yet.
    TTrump& MakeDeck();
    THintFrame& Hint() const { return *HintFrame; }

    // The table can be seen: its window is shown, not minimised, and exposed.
    bool OnScreen() const;
    // The table area was resized, or the window went to a screen of another
    // magnification: the table, the faces and the cards are shown at the
    // zoom that now fits, as the window's size and the screen's ratio say.
    void FitZoom(const TTableZoom& zoom);
    const TTableZoom& Zoom() const;
    // The table picture was painted empty (teal, with the piles' spots): the
    // faces the idle time scattered over it are gone.
    void TableDrawn() { ScatteredSince = 0; }
    // The table area was scrolled: where the screen's ratio is not whole the
    // table's corner now lies elsewhere between two device pixels.
    void Scrolled();
    // The part of the table a dragged card keeps to, in table pixels: what
    // the player sees of it (visible, logical pixels of the table widget),
    // within the designed table and the piles that reach beyond it.
    TRect Reach(const QRect& visible) const;

    // The least time between two steps of a slide (SlideStepPause; zero paints
    // the steps as fast as they come).
    void SetSlidePause(std::chrono::microseconds pause) { SlidePause = pause; }
    // Called with the card and the step (1 to SlideSteps) once each step of a
    // slide has been shown, or passed unseen; none when empty.
    void WatchSlides(std::function<void(int s, int step)> watcher) { SlideWatcher = std::move(watcher); }

    // --- the game's view of the screen -----------------------------------------
    void MoveCard(int s, int left, int top) override;
    void BringToFront(int s) override;
    void ShowCard(int s) override;
    void SlideCard(int s, TPoint from, TPoint to) override;
    void MarkWin() override;
    void ShowMessage(const std::string& text) override;
    // A warning of the window's own (the record could not be read or
    // written), in a box like the game's messages; the game goes on as it was.
    void Warn(const QString& text);
    // Something the player asked to know (whether the deal can still be won),
    // in the game's box without an icon; unlike the game's own messages it
    // ends nothing.
    void Inform(const QString& text);
    // The same with a choice: true when the player takes the first button
    // (the default), false for the second or Escape.
    bool Ask(const QString& text, const QString& take, const QString& leave);
    void DescribePlace(int s, int p, int depth) override;
    void MarkHeld(int s, bool on) override;

    // --- the idle scatter --------------------------------------------------------
    void ReadyScatter() override;
    void ScatterFace() override;
    std::int64_t ScatterBehind(std::int64_t count) override;
    void HoldRepaints() override;
    void ReleaseRepaints() override;

private:
    // Where a scattered face lands (its top-left corner) and which it is.
    struct TFaceDraw {
        int X = 0;
        int Y = 0;
        int Face = 0;
    };
    // The draws of one idle tick, in their order.
    TFaceDraw DrawFace(TRandom& random) const;
    TCard* Card(int s) const;
    // A modal box of the program's, in the middle of the screen.
    void ShowBox(QMessageBox::Icon icon, const QString& text);
    // One step of a slide shown at the slide's pace; false when nobody could
    // see it, which then takes no time.
    bool ShowSlideStep(TCard& card);
    // The table grows with the cards shown on it, so that scroll bars come up
    // when a card put on a pile reaches past the visible table.
    void FitTableToCards();
    // The client area's width or height (logical pixels) in table pixels.
    int TablePixels(int logical) const;
    // Lays on the picture, from the last backwards, what ticks idle ticks
    // before this one left behind, their draws made again from random as it
    // stands; each face only where no later one lies, until the table is
    // covered. The draws themselves stay made.
    std::int64_t LayBehind(std::int64_t ticks);
    // The picture is made anew: the table painted again if it had been, and
    // the faces the scatter left since laid again at the new size.
    void RepaintPicture();
    // On a picture just made anew: the table painted again if it had been, and
    // the faces the scatter left laid again.
    void LayAgain();
    void DescribeCard(int s);

    QWidget& Window;
    TTableImage& Image;
    TTimePanel& Panel;
    TRandom& Random;
    TPaceReport& Pace;
    THooks Hooks;
    std::unique_ptr<TTrump> Trump;
    THintFrame* HintFrame = nullptr;

    std::chrono::microseconds SlidePause = SlideStepPause;
    std::chrono::steady_clock::time_point NextSlideStep{}; // when the next step of a slide may start
    std::function<void(int s, int step)> SlideWatcher;

    std::array<QString, SlotCount> PlaceText; // where each card lies, in words
    std::array<TPoint, SlotCount> At{};       // where each card lies, in table pixels
    std::int64_t ScatteredSince = 0;          // idle ticks since the table was painted
    std::unique_ptr<TSheetWatch> SheetReady;
};
