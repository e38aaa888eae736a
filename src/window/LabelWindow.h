#pragma once
// A label that changes every second, shown through a small window of its own.
//
// Under X11 Qt hands a window's picture to the X server through shared memory.
// Before it paints again over pixels it has handed over since, it waits for
// the server to have read them: a round trip, two more wake-ups of the program.
// The time panel repaints the same few pixels once a second all game long, so
// on the main window's picture that wait came every second, while a game at
// rest has little else to do. This window keeps a row of pictures of the
// label and paints each repaint into the next one in turn, so the wait comes
// only when the row starts over. The row is small: a few pictures of the
// label's size.
//
// The label stays where the window's design puts it, with its text, colours,
// font and accessible name, and still takes the mouse; it no longer paints
// itself onto the main window, which this window's cover hides it from. Grabs
// of the main window still show it. Whoever changes the label calls Repaint().

#include <QBackingStore>
#include <QWindow>

class QWidget;

class TLabelWindow : public QWindow
{
public:
    // Pictures of the label kept in turn: the wait for the X server comes once
    // every this many repaints.
    static constexpr int Pictures = 8;

    // Covers the label with its own window where that saves the waits (under
    // X11), and returns it; elsewhere leaves the label to paint itself and
    // returns nullptr.
    static TLabelWindow* Cover(QWidget* label);

    // Shows the label as it is now.
    void Repaint();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    explicit TLabelWindow(QWidget* label);

    QWidget* Label;
    QBackingStore Store{this};
    int Shown = 0; // which picture the window shows
};
