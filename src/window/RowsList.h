#pragma once
// A list of rows that asks for room for its columns whole and for so many
// rows: the statistics window's games and the review's steps, so that a
// window opens showing them, and however small the screen a few still show.

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>

class TRowsList : public QTreeWidget
{
public:
    // shown: the rows the list asks room for; atLeast: the least it keeps.
    // A list of rows read whole, one chosen at a time, nothing edited, its
    // columns as wide as their contents and never moved.
    TRowsList(int shown, int atLeast, QWidget* parent = nullptr) : QTreeWidget(parent), Shown(shown), AtLeast(atLeast)
    {
        setRootIsDecorated(false);
        setUniformRowHeights(true);
        setAllColumnsShowFocus(true);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::SingleSelection);
        header()->setSectionsMovable(false);
        header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    }

    QSize sizeHint() const override { return {ColumnsWidth(), HeightFor(Shown)}; }

protected:
    // The width of every column whole, the frame and the scroll bar's room.
    int ColumnsWidth() const
    {
        int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
        for (int c = 0; c < columnCount(); ++c)
            width += std::max(header()->sectionSizeHint(c), sizeHintForColumn(c));
        return width;
    }
    int HeightFor(int rows) const { return 2 * frameWidth() + header()->sizeHint().height() + rows * RowHeight(); }
    int RowsLeast() const { return AtLeast; }

private:
    int RowHeight() const
    {
        if (topLevelItemCount() > 0)
            return rowHeight(indexFromItem(topLevelItem(0)));
        // An empty list keeps the room of rows of one line of text.
        return fontMetrics().height() + 2 * style()->pixelMetric(QStyle::PM_FocusFrameVMargin, nullptr, this);
    }

    int Shown;
    int AtLeast;
};
