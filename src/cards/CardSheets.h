#pragma once
// The card sheet at the scale a face has on screen: the zoom of the table
// times the screen's pixel ratio. At scales 1 and 2 it is the committed
// picture (CardSheet); any other scale is drawn by the same drawing code that
// made those, on a worker thread, the first time it is asked for, and kept
// while it may be wanted again. Until it is ready the nearest ready sheet
// stands in, so that a resize never waits for the drawing.

#include <QImage>
#include <QPointer>

#include <functional>

// A sheet and the scale it was drawn for: its cells are round(72 Scale) x
// round(96 Scale) pixels, standing that far apart. Its pixels are shared, so a
// face cut from it stays valid however long it is kept.
struct TSheet {
    QImage Picture;
    double Scale = 1;
};

// The device pixels a length of the designed card takes at a scale.
int SheetDots(double scale, int length);

// The sheet for scale, when it is drawn (exact is then set true); otherwise
// its drawing is started (the latest scale asked for wins over one asked for
// before and not begun), and the ready sheet nearest to it is given, exact set
// false.
TSheet SheetFor(double scale, bool* exact = nullptr);

// Waits until the sheet for scale is drawn, and gives it: for the tests and
// the benchmarks, which compare what the screen shows with it.
TSheet WaitForSheet(double scale);

// While it lives, ready is called on receiver's thread, through its event
// loop, with the scale of each sheet that has just been drawn.
class TSheetWatch
{
public:
    TSheetWatch(QObject* receiver, std::function<void(double scale)> ready);
    ~TSheetWatch();
    TSheetWatch(const TSheetWatch&) = delete;
    TSheetWatch& operator=(const TSheetWatch&) = delete;

private:
    QObject* Receiver;
    std::function<void(double)> Ready;
    friend class TSheetDrawer;
};
