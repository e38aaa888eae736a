#pragma once
// The hint on the table: a frame round the card to move and one round where
// it goes, laid over the cards for about a second. It takes no mouse events,
// so play goes on through it.

#include <QRect>
#include <QTimer>
#include <QWidget>

class THintFrame : public QWidget
{
    Q_OBJECT
public:
    // How long a hint stays on the table.
    static constexpr int ShownMilliseconds = 1200;

    explicit THintFrame(QWidget* table);

    // Frames the two rectangles (table pixels) over everything on the table.
    void Show(const QRect& card, const QRect& target);
    // The table grew or shrank, or took another zoom: the frames still cover it.
    void Fit();
    // Takes the frames away at once.
    void Clear();

    const QRect& Card() const { return CardRect; }
    const QRect& Target() const { return TargetRect; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect CardRect;
    QRect TargetRect;
    QTimer Shown;
};
