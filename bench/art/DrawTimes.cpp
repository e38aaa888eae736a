// tovrel_draw_times: how long SheetImage takes to draw the whole card sheet at
// each scale, on one thread, as the game draws it off its GUI thread when the
// window changes size. Prints a Markdown table: the fastest and the median of
// several runs, on the wall clock and in the thread's processor time.
//
//   usage: tovrel_draw_times [runs] [scale ...]     default 9 runs; 1 1.5 2 2.25 3 4
#include "Sheet.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <string>
#include <vector>

namespace
{

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    try {
        const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
        std::vector<double> scales;
        for (int i = 2; i < argc; ++i)
            scales.push_back(std::stod(argv[i]));
        if (scales.empty())
            scales = {1, 1.5, 2, 2.25, 3, 4};

        std::printf("| scale | sheet (dots) | fastest (ms) | median (ms) | median, thread CPU (ms) |\n");
        std::printf("| ---: | ---: | ---: | ---: | ---: |\n");
        for (const double scale : scales) {
            std::vector<double> wall;
            std::vector<double> cpu;
            QImage sheet;
            for (int run = 0; run < runs; ++run) {
                const auto start = std::chrono::steady_clock::now();
                const double cpuStart = ThreadSeconds();
                sheet = SheetImage(scale);
                cpu.push_back(ThreadSeconds() - cpuStart);
                wall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            }
            std::printf("| %g | %d x %d | %.1f | %.1f | %.1f |\n", scale, sheet.width(), sheet.height(),
                        1000 * *std::min_element(wall.begin(), wall.end()), 1000 * Median(wall), 1000 * Median(cpu));
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tovrel_draw_times: %s\n", error.what());
        return 1;
    }
    return 0;
}
