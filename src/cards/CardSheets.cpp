#include "CardSheets.h"

#include "Card.h"
#include "Sheet.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace
{
// The drawn sheets kept besides the committed two: the one the screen shows
// and the one it showed before (a window dragged back and forth between two
// screens, a zoom undone). A larger one is 7 MiB at scale 4.
constexpr std::size_t KeptSheets = 2;

bool Committed(double scale)
{
    return scale == 1 || scale == 2;
}

// How far apart two scales look: by their ratio, not their difference.
double Distance(double a, double b)
{
    return std::abs(std::log(a / b));
}
} // namespace

int SheetDots(double scale, int length)
{
    return static_cast<int>(std::lround(length * scale));
}

// The worker that draws sheets, one at a time, and what it has drawn. One for
// the program; its thread ends with it.
class TSheetDrawer
{
public:
    static TSheetDrawer& Instance()
    {
        static TSheetDrawer drawer;
        return drawer;
    }

    ~TSheetDrawer() { Stop(); }

    // Ends the worker, once it has finished the sheet it is drawing. The
    // application's end calls it, before the program's statics go: the
    // drawing code keeps some of its own, which a worker still drawing would
    // reach after they are gone.
    void Stop()
    {
        {
            const std::lock_guard lock(Lock);
            Stopping = true;
            Wanted.reset();
        }
        Woken.notify_all();
        if (Worker.joinable())
            Worker.join();
        const std::lock_guard lock(Lock);
        Stopping = false;
        StopsWithTheApplication = false; // a later application stops it again
        Finished.notify_all();
    }

    TSheet Sheet(double scale, bool* exact)
    {
        if (Committed(scale)) {
            if (exact != nullptr)
                *exact = true;
            return {CardSheet(static_cast<int>(scale)), scale};
        }
        std::unique_lock lock(Lock);
        if (const TSheet* drawn = Find(scale)) {
            if (exact != nullptr)
                *exact = true;
            return *drawn;
        }
        Want(scale, lock);
        if (exact != nullptr)
            *exact = false;
        // The nearest ready sheet: a drawn one, or a committed one.
        std::optional<TSheet> nearest;
        for (const TSheet& sheet : Drawn)
            if (!nearest || Distance(sheet.Scale, scale) < Distance(nearest->Scale, scale))
                nearest = sheet;
        lock.unlock();
        const double committed = scale > std::sqrt(2.0) ? 2 : 1;
        if (!nearest || Distance(committed, scale) < Distance(nearest->Scale, scale))
            nearest = TSheet{CardSheet(static_cast<int>(committed)), committed};
        return *nearest;
    }

    TSheet Wait(double scale)
    {
        if (Committed(scale))
            return Sheet(scale, nullptr);
        std::unique_lock lock(Lock);
        if (Find(scale) == nullptr)
            Want(scale, lock);
        Finished.wait(lock, [&] { return Find(scale) != nullptr || Failed == scale; });
        if (const TSheet* drawn = Find(scale))
            return *drawn;
        return {};
    }

    void Watch(TSheetWatch* watch)
    {
        const std::lock_guard lock(Lock);
        Watches.push_back(watch);
    }

    void Unwatch(TSheetWatch* watch)
    {
        // Under the lock: the worker tells the watches under it, so once this
        // returns no word of a finished sheet reaches a receiver that is gone.
        const std::lock_guard lock(Lock);
        std::erase(Watches, watch);
    }

private:
    TSheetDrawer() = default;

    const TSheet* Find(double scale) const
    {
        const auto found = std::find_if(Drawn.begin(), Drawn.end(), [&](const TSheet& s) { return s.Scale == scale; });
        return found == Drawn.end() ? nullptr : &*found;
    }

    // Asks for scale: the sheet asked for last is drawn next, and one asked for
    // meanwhile and not yet begun is not drawn at all (a window being dragged
    // larger passes through many sizes that nobody sees for long).
    void Want(double scale, std::unique_lock<std::mutex>& lock)
    {
        if (Drawing == scale || Wanted == scale)
            return;
        Wanted = scale;
        if (!Worker.joinable()) {
            Worker = std::thread([this] { Work(); });
            if (!StopsWithTheApplication && QCoreApplication::instance() != nullptr) {
                StopsWithTheApplication = true;
                qAddPostRoutine([] { Instance().Stop(); });
            }
        }
        lock.unlock();
        Woken.notify_one();
        lock.lock();
    }

    void Work()
    {
        std::unique_lock lock(Lock);
        while (true) {
            Woken.wait(lock, [this] { return Stopping || Wanted.has_value(); });
            if (Stopping)
                return;
            const double scale = *Wanted;
            Wanted.reset();
            Drawing = scale;
            lock.unlock();
            QImage picture;
            try {
                picture = SheetImage(scale);
            } catch (...) {
                picture = QImage(); // a scale the drawing cannot take: nothing to show for it
            }
            lock.lock();
            Drawing.reset();
            if (picture.isNull()) {
                Failed = scale;
            } else {
                picture.setDevicePixelRatio(1);
                Drawn.push_back({picture, scale});
                while (Drawn.size() > KeptSheets)
                    Drawn.pop_front(); // faces cut from it keep their pixels while they show
                for (TSheetWatch* watch : Watches)
                    QMetaObject::invokeMethod(
                        watch->Receiver, [ready = watch->Ready, scale] { ready(scale); }, Qt::QueuedConnection);
            }
            Finished.notify_all();
        }
    }

    std::mutex Lock;
    std::condition_variable Woken;
    std::condition_variable Finished;
    std::deque<TSheet> Drawn;
    std::optional<double> Wanted;
    std::optional<double> Drawing;
    std::optional<double> Failed;
    std::vector<TSheetWatch*> Watches;
    bool Stopping = false;
    bool StopsWithTheApplication = false;
    std::thread Worker;
};

TSheet SheetFor(double scale, bool* exact)
{
    return TSheetDrawer::Instance().Sheet(scale, exact);
}

TSheet WaitForSheet(double scale)
{
    return TSheetDrawer::Instance().Wait(scale);
}

TSheetWatch::TSheetWatch(QObject* receiver, std::function<void(double)> ready)
    : Receiver(receiver), Ready(std::move(ready))
{
    TSheetDrawer::Instance().Watch(this);
}

TSheetWatch::~TSheetWatch()
{
    TSheetDrawer::Instance().Unwatch(this);
}
