#pragma once
// The time panel in the bottom panel: the time spent on the game, in minutes
// and seconds, on the colour of the game's state (the window's before the
// first game, silver during a game, fuchsia once one is won), and read out
// for a screen reader as it shows. During a game it changes every second:
// from the first game on, under X11, it shows through a small window of its
// own (TLabelWindow), whose repaints do not wait for the X server.

#include <QColor>

#include <chrono>

class QLabel;
class QString;
class TLabelWindow;

class TTimePanel
{
public:
    // The label of the window's design; the panel names it for a screen reader
    // and gives it the window's colour.
    explicit TTimePanel(QLabel& label);

    // A game starts: the panel turns silver and changes every second from now on.
    void GameStarts();
    // The game was won: the panel turns fuchsia.
    void MarkWin();
    // Shows the time spent: minutes and seconds only, so after 59:59 the
    // display starts again from 0.
    void ShowTime(std::chrono::seconds spent);

private:
    void SetColour(const QColor& colour);
    void SetText(const QString& text);
    // The description is the time, read out without the panel's padding.
    void Describe();

    QLabel& Label;
    TLabelWindow* Window = nullptr; // the panel's own window, where it has one
};
