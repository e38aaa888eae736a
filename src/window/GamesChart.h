#pragma once
// The record in a picture, for the statistics window: every game a mark at the
// time it was started, its kind told by the mark's shape (a filled circle for
// a win, a cross for a game given up, a hollow square for one lost, a triangle
// for one the solver finished, 「お手本」) and by its colour. A win stands as high
// as the time on the panel at the win; the others stand on a row of their own
// beneath. Two lines give the share won over the last 10 and the last 100
// games, against a second axis of 0 to 100 %. Games that can still be taken
// up have no mark and do not count in the shares: they are neither won nor
// lost yet.
//
// It is drawn with the painter each time it is shown, in logical coordinates,
// its sizes taken from the font, so it is sharp on any screen and costs
// nothing until the statistics window is opened. A screen reader knows it as
// 「成績のグラフ」 and reads, as its description, one sentence with the figures
// the picture shows.

#include "Statistics.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <optional>
#include <span>
#include <vector>

class QPainter;

class TGamesChart : public QWidget
{
    Q_OBJECT
public:
    // What a game's mark says of it.
    enum class TKind { Won, GivenUp, Lost, Demonstrated };

    explicit TGamesChart(QWidget* parent = nullptr);

    // The games to draw, in any order; games without a move are left out, as
    // the statistics leave them out.
    void SetGames(std::span<const TGameSummary> games);

    // Draws the chart as the widget shows it, laid out for this rectangle of
    // the painter's (the widget paints itself through it).
    void Draw(QPainter& painter, const QRect& area) const;
    // Where the times and the shares are drawn, in the widget's coordinates:
    // 100 % and the top of the time axis along its top edge, 0 along its
    // bottom edge; the row of the games not won lies beneath it.
    QRectF PlotRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    static std::optional<TKind> KindOf(const TGameSummary& game);

    struct TMark {
        qint64 At = 0; // when it was started, in ms since the epoch
        int Seconds = 0;
        TKind Kind = TKind::Won;
        // The share won over the last 10 and the last 100 marked games, this
        // one included (over all of them, while there are fewer).
        double Share10 = 0;
        double Share100 = 0;
    };
    struct TLayout;

    TLayout LayoutFor(const QRect& area) const;
    void DrawLegend(QPainter& painter, const TLayout& layout) const;
    static QString SentenceOf(const std::vector<TMark>& marks, bool anyGame);

    std::vector<TMark> Marks; // oldest first
    int LongestWin = 0;       // seconds
    bool AnyGame = false;     // marked or still open
};
