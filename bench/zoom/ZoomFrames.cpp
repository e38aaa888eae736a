// The game's window resized again and again, as a player drags its corner:
// from the designed 960 x 685 up to 1920 x 1080 and back in SIZES steps. For
// each size the time from the resize to the table painted at the new size
// (resize, the events it brings handled, the window painted through), and,
// at every size, the time until every card on the table shows a face drawn
// for the new scale rather than the nearest sheet standing in for it. Prints
// "frame MS" and "sharp MS" lines, one a size; zoom.sh sums them up.
//   usage: zoom_frames [SIZES]       default 60
#include "Card.h"
#include "TovrelU.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <cstdlib>

namespace
{
bool AllSharp(const TFormClock& form)
{
    const auto cards = form.findChildren<TCard*>();
    for (const TCard* card : cards)
        if (card->isVisible() && !card->Sharp())
            return false;
    return !cards.isEmpty();
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int sizes = argc > 1 ? std::atoi(argv[1]) : 60;
    if (sizes < 2) {
        std::fprintf(stderr, "usage: zoom_frames [SIZES of at least 2]\n");
        return 2;
    }
    TFormClock form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        std::fprintf(stderr, "zoom_frames: the window did not show\n");
        return 1;
    }
    // A deal on the table: the sorted deck, as 「ゲーム開始」 deals it.
    form.ButtonStart->click();
    QTest::qWait(500);

    const int half = sizes / 2;
    for (int i = 0; i < sizes; ++i) {
        // Up the first half, down the second.
        const int step = i < half ? i : sizes - 1 - i;
        const double t = half > 1 ? static_cast<double>(step) / (half - 1) : 0;
        const QSize size(960 + static_cast<int>((1920 - 960) * t), 685 + static_cast<int>((1080 - 685) * t));
        QElapsedTimer timer;
        timer.start();
        form.resize(size);
        QCoreApplication::processEvents();
        form.repaint();
        const double frame = timer.nsecsElapsed() / 1e6;
        while (!AllSharp(form) && timer.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QCoreApplication::sendPostedEvents();
        }
        const double sharp = timer.nsecsElapsed() / 1e6;
        std::printf("size %dx%d frame %.3f sharp %.3f%s\n", size.width(), size.height(), frame, sharp,
                    AllSharp(form) ? "" : " (never)");
    }
    return 0;
}
