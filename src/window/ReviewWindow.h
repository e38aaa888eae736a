#pragma once
// The review of a game (「振り返り」): every step of the game in a list, with
// the coach's verdict on the position after it, the step that lost a winnable
// game marked, and a picture of the table after the selected step. From the
// selected step the player can play on as a new game (「この局面から遊ぶ」) to
// try another way.
//
// The verdicts take time (a search for each position the coach cannot tell
// from another), so they are worked on a thread of the window's own and filled
// in as they come; the window never waits for them. The thread is stopped and
// joined when the window closes, and at the latest when it is destroyed.

#include "DealtTable.h"
#include "Deck.h"
#include "Solver.h"
#include "Table.h"

#include <QDialog>
#include <QImage>
#include <QString>
#include <QWidget>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;
class TSheetWatch;

// A game as the review takes it: what the record keeps of one.
struct TReviewGame {
    std::array<TIdentity, SlotCount> Order; // the deck's order before the deal (as TDealtTable takes it)
    std::vector<TTableMove> Moves;          // the steps, 1..n (TTable::StepMove / the record's moves)
};

struct TReviewAccess {
    // Deals the game's deal and plays its first `position` steps as a new game
    // on the table; the window has closed.
    std::function<void(const TReviewGame& game, int position)> PlayFrom;
};

// The picture of the table at one position of the game: the table's teal, the
// spots of the piles, the cards where the table puts them and in the order
// they overlap, their faces drawn for the pixels they fill. The designed table
// is zoomed whole to fit the widget and centred in it.
class TReviewTable : public QWidget
{
    Q_OBJECT
public:
    explicit TReviewTable(QWidget* parent = nullptr);
    ~TReviewTable() override;

    // Shows the table as it lies, the card in slot framed (none: -1). The
    // table is read while painting, so it must live as long as the widget.
    void Show(const TTable* table, const TDeck* deck, int framed);
    int FramedCard() const { return Framed; }

    // The zoom of the designed table, in device pixels a table pixel, and
    // where its corner lands in the widget's device pixels: a table position
    // (x, y) lies at Corner() + round((x, y) * Scale()).
    double Scale() const;
    QPoint Corner() const;
    // The faces were last painted from the sheet of that scale (a nearer one
    // stands in while it is drawn).
    bool Sharp() const { return SheetScale != 0 && SheetScale == Scale(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const TTable* Table = nullptr;
    const TDeck* Deck = nullptr;
    int Framed = -1;
    double SheetScale = 0; // the scale of the sheet last painted from
    std::unique_ptr<TSheetWatch> Watch;
};

class TReviewWindow : public QDialog
{
    Q_OBJECT
public:
    TReviewWindow(TReviewGame game, TReviewAccess access, QWidget* parent = nullptr);
    ~TReviewWindow() override;

    // The list's columns, in the order they are shown.
    enum TColumn { StepColumn, MoveColumn, VerdictColumn, MarkColumn, ColumnCount };

    // The position shown: 0 as dealt, i after step i.
    int Position() const;
    // Every verdict has come (or the review was stopped).
    bool Reviewed() const { return Done; }
    // The step that lost the game, once the verdicts show it.
    std::optional<int> LostStep() const { return Lost; }
    // The verdicts' thread is running.
    bool Reviewing() const { return Worker.joinable(); }

    void done(int result) override;

protected:
    // The arrows step through the game wherever the keyboard is.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillRows();
    void StartReview();
    void StopReview();
    // On the GUI thread: a position's verdict, and the end of the review.
    void VerdictCame(int position, TVerdict verdict);
    void ReviewEnded(const QString& sentence);
    void MarkLost(int step);
    void SelectionChanged();
    void PlayFrom();
    QString StepText(int position) const;

    TReviewGame Game;
    TReviewAccess Access;
    // The game played again on a table of its own, which the picture reads:
    // selecting a step lays that position out on it.
    std::unique_ptr<TDealtTable> Replayed;
    int Steps = 0; // the steps the table took
    std::vector<std::optional<TVerdict>> Verdicts;
    std::optional<int> Lost;
    bool Done = false;
    int Chosen = 0;              // the step the window itself selected last
    bool PlayerSelected = false; // the player moved it since the window opened

    QTreeWidget* List = nullptr;
    TReviewTable* Picture = nullptr;
    QLabel* Caption = nullptr;
    QLabel* Summary = nullptr;
    QPushButton* PlayButton = nullptr;

    std::atomic<bool> Stop{false};
    std::thread Worker;
};
