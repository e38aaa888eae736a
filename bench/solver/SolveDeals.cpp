// Solves the new-game deals one after another and tells how long the solver
// takes: the share of deals won, lost and left unknown within the budget, the
// time and positions per deal, and the time of a hint half-way through each
// winnable game. Every winning line is played on the table, each move checked
// with the table's own rules, before it is counted.
//
// Deal n is the one the game lays out after "new game" has been pressed n
// times with no idle time in between: the game's idle scatter draws from the
// same random source between two deals, so a real session's deals differ.
// With "numbered", deal n is numbered deal n, which is the same everywhere.
//
//   usage: tovrel_solve_deals [deals] [budget in ms] [numbered]     default 1000, 100, new-game deals
#include "Deck.h"
#include "RandomBelow.h"
#include "Solver.h"
#include "Table.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <time.h>
#include <vector>

namespace
{

// One call timed twice: on the wall clock, which the budget is counted in and
// the player waits for, and in this thread's processor time, which leaves out
// the time the machine gave to other programs.
class TStopwatch
{
public:
    TStopwatch() : Wall(std::chrono::steady_clock::now()), Cpu(ThreadCpu()) {}
    double WallMs() const
    {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Wall).count();
    }
    double CpuMs() const { return (ThreadCpu() - Cpu) * 1e3; }

private:
    static double ThreadCpu()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    }
    std::chrono::steady_clock::time_point Wall;
    double Cpu;
};

template <typename T> T Median(std::vector<T> v)
{
    if (v.empty())
        return T{};
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <typename T> T Worst(const std::vector<T>& v)
{
    return v.empty() ? T{} : *std::max_element(v.begin(), v.end());
}

// Plays moves [0, count) of the line on the table, each checked by the table's
// rules; false at the first one the table refuses.
bool Play(TTable& table, const std::vector<TMove>& line, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        const TMove m = line[i];
        if (!rules::IsTableau(m.From) || table.PileCount(m.From) == 0)
            return false;
        const int s = table.PileCards(m.From, table.PileCount(m.From));
        if (!table.IsTopCard(s) || !table.CanPut(m.To, s))
            return false;
        // Onto a card of the dial, the card goes where a double-click sends it.
        if (rules::IsDial(m.To) && table.PileCount(m.To) > 0 && table.ClockPile(s) != m.To)
            return false;
        table.TakeCard(m.From);
        table.PutCard(m.To, s);
    }
    return true;
}

bool DialComplete(const TTable& table, const TDeck& deck)
{
    for (int hour = 1; hour <= rules::Hours; ++hour) {
        const int p = rules::DialPile(hour);
        if (table.PileCount(p) == 0 ||
            !rules::ShowsItsHour(hour, deck.Identity(table.PileCards(p, table.PileCount(p)))))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const int deals = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int budgetMs = argc > 2 ? std::atoi(argv[2]) : 100;
    const TBudget budget{std::chrono::milliseconds(budgetMs)};
    const bool numbered = argc > 3 && std::string(argv[3]) == "numbered";

    TDeck deck;
    deck.ResetIdentities();
    TRandom random;
    TNoView view;
    TTable table(view);
    table.SetTrump(&deck);
    table.InitLayout();

    int won = 0, lost = 0, unknown = 0;
    std::vector<double> times, cpuTimes, hintTimes, hintCpuTimes;
    std::vector<long> nodes;
    int slowest = 0, largest = 0;
    std::vector<int> unknownDeals, lostDeals;
    for (int n = 1; n <= deals; ++n) {
        if (numbered)
            deck.Arrange(NumberedOrder(n));
        else
            deck.Shuffle(random);
        table.Deal();
        const TPosition position = PositionOf(table, deck);

        const TStopwatch watch;
        const TSolution solution = Solve(position, budget);
        const double ms = watch.WallMs();
        cpuTimes.push_back(watch.CpuMs());
        if (times.empty() || ms > Worst(times))
            slowest = n;
        if (nodes.empty() || solution.Nodes > Worst(nodes))
            largest = n;
        times.push_back(ms);
        nodes.push_back(solution.Nodes);

        switch (solution.Verdict) {
        case TVerdict::Won: {
            ++won;
            if (!Play(table, solution.Line, solution.Line.size()) || !DialComplete(table, deck)) {
                std::fprintf(stderr, "deal %d: the winning line does not win on the table\n", n);
                return 1;
            }
            // Half-way through the same game, ask for a hint.
            table.Deal();
            Play(table, solution.Line, solution.Line.size() / 2);
            const TPosition middle = PositionOf(table, deck);
            const TStopwatch hintWatch;
            const THint hint = Hint(middle, budget);
            hintTimes.push_back(hintWatch.WallMs());
            hintCpuTimes.push_back(hintWatch.CpuMs());
            if (hint.Verdict != TVerdict::Won && hint.Verdict != TVerdict::Unknown) {
                std::fprintf(stderr, "deal %d: half-way through a winning line the hint says lost\n", n);
                return 1;
            }
            break;
        }
        case TVerdict::Lost:
            ++lost;
            lostDeals.push_back(n);
            break;
        case TVerdict::Unknown:
            ++unknown;
            unknownDeals.push_back(n);
            break;
        }
    }

    // How long a call takes when the budget runs out: positions no game
    // reaches, 48 shuffled cards on the tableau in piles of six and the other
    // four on top of the first four hours, searched with the hint's own budget.
    std::vector<double> outOfBudget, outOfBudgetCpu;
    int hard = 0;
    TRandom hardRandom;
    for (int k = 0; k < 10; ++k) {
        TDeck cards;
        cards.ResetIdentities();
        cards.Shuffle(hardRandom);
        TPosition crowded;
        for (int s = 0; s < SlotCount - 4; ++s)
            crowded.Piles[s % rules::TableauPiles + 1].push_back(cards.Identity(s));
        for (int hour = 1; hour <= 4; ++hour)
            crowded.Piles[rules::DialPile(hour)].push_back(cards.Identity(SlotCount - hour));
        const TStopwatch watch;
        const THint hint = Hint(crowded);
        const double ms = watch.WallMs();
        const double cpuMs = watch.CpuMs();
        ++hard;
        if (hint.Verdict == TVerdict::Unknown) {
            outOfBudget.push_back(ms);
            outOfBudgetCpu.push_back(cpuMs);
        }
    }

    const auto share = [&](int k) { return 100.0 * k / deals; };
    if (numbered)
        std::printf("Numbered deals 1 to %d; budget %d ms a call.\n\n", deals, budgetMs);
    else
        std::printf("Deals 1 to %d of a game that pressed \"new game\" that many times with no idle time between "
                    "(the idle scatter draws from the same random source, so a real session's deals differ); "
                    "budget %d ms a call.\n\n",
                    deals, budgetMs);
    std::printf("| measure | median | worst |\n|---|---|---|\n");
    std::printf("| deals winnable | %d (%.1f %%) | |\n", won, share(won));
    std::printf("| deals lost | %d (%.1f %%) | |\n", lost, share(lost));
    std::printf("| deals unknown within the budget | %d (%.1f %%) | |\n", unknown, share(unknown));
    std::printf("| solve a deal, wall clock | %.3f ms | %.2f ms (deal %d) |\n", Median(times), Worst(times), slowest);
    std::printf("| solve a deal, processor | %.3f ms | %.2f ms |\n", Median(cpuTimes), Worst(cpuTimes));
    std::printf("| positions expanded a deal | %ld | %ld (deal %d) |\n", Median(nodes), Worst(nodes), largest);
    std::printf("| hint half-way through a winnable deal, wall clock | %.3f ms | %.2f ms |\n", Median(hintTimes),
                Worst(hintTimes));
    std::printf("| hint half-way through a winnable deal, processor | %.3f ms | %.2f ms |\n", Median(hintCpuTimes),
                Worst(hintCpuTimes));
    const long long defaultMs = std::chrono::duration_cast<std::chrono::milliseconds>(TBudget{}.Time).count();
    std::printf("| hint out of budget (the default %lld ms) in %zu of %d crowded positions, wall clock | %.1f ms | "
                "%.1f ms |\n",
                defaultMs, outOfBudget.size(), hard, Median(outOfBudget), Worst(outOfBudget));
    std::printf("| the same, processor | %.1f ms | %.1f ms |\n", Median(outOfBudgetCpu), Worst(outOfBudgetCpu));
    // Which deals, for a look at them; the first few when there are many.
    const auto list = [](const char* what, const std::vector<int>& v) {
        if (v.empty())
            return;
        std::printf("\n%s deals:", what);
        for (std::size_t i = 0; i < v.size() && i < 40; ++i)
            std::printf(" %d", v[i]);
        std::printf(v.size() > 40 ? " ...\n" : "\n");
    };
    list("Lost", lostDeals);
    list("Unknown", unknownDeals);
    return 0;
}
