// The self-play workload of self_play.h for the plain search and the program's fast one in the
// same run, the fast one on each worker this processor has (the first of them is the game's).
// Reports search calls per second for each, the slowest single move, and at the end the ratios
// of the rates.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/self_play.h"
#include "engine/search.h"
#include "engine/search/plain_search.h"
#include "engine/search/workers.h"

namespace {

struct Measured {
    double calls_per_second = 0;
    double slowest_ms = 0;
    std::uint64_t calls = 0;
};
Measured plain;
std::vector<Measured> fast(search_workers().size());

// The plain search when worker is nullptr, else the program's search on that worker, whatever
// the processor's first choice; the worker is selected for the benchmark alone, so that the
// benchmarks may run in any order.
void BM_SelfPlayLevel6(benchmark::State& state, const SearchWorker* worker, Measured* measured) {
    const SearchWorker& first_choice = selected_search_worker();
    if (worker != nullptr) {
        select_search_worker(*worker);
    }
    const auto choose = [worker](Board& board, std::int32_t side, std::int32_t level,
                                 SearchStats* stats) {
        return worker != nullptr ? best_move(board, side, level, stats)
                                 : plain_search::best_move(board, side, level, stats);
    };
    const std::vector<self_play::Opening> starts = self_play::game_starts();

    // The calls of the workload, counted once outside the timing: the game asks without
    // statistics, and so does the timed loop.
    SearchStats stats;
    std::vector<std::uint64_t> move_calls;
    self_play::play_games(starts, [&](int, Board& board, std::int32_t side) {
        const std::uint64_t before = stats.calls;
        const Move m = choose(board, side, self_play::LEVEL, &stats);
        move_calls.push_back(stats.calls - before);
        return m;
    });

    std::vector<double> fastest(move_calls.size(), 1e300);
    for (auto _ : state) {
        self_play::play_games(starts, [&](int index, Board& board, std::int32_t side) {
            const auto t0 = std::chrono::steady_clock::now();
            const Move m = choose(board, side, self_play::LEVEL, nullptr);
            double& best = fastest[static_cast<std::size_t>(index)];
            best = std::min(best, self_play::milliseconds_since(t0));
            return m;
        });
    }
    // The slowest move is the one whose best time over the iterations is the longest, so a
    // pause from elsewhere on the machine does not count as the search's own.
    const auto slowest = std::max_element(fastest.begin(), fastest.end());
    const std::size_t slowest_index = static_cast<std::size_t>(slowest - fastest.begin());
    state.counters["calls/s"] = benchmark::Counter(static_cast<double>(stats.calls) *
                                                       static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
    state.counters["calls"] = static_cast<double>(stats.calls);
    state.counters["moves"] = static_cast<double>(move_calls.size());
    state.counters["slowest_ms"] = *slowest;
    state.counters["slowest_calls"] = static_cast<double>(move_calls[slowest_index]);
    measured->slowest_ms = *slowest;
    measured->calls = stats.calls;
    select_search_worker(first_choice);
}
BENCHMARK_CAPTURE(BM_SelfPlayLevel6, plain, nullptr, &plain)->Unit(benchmark::kMillisecond);

// A pass of the fast search takes well under a second: a few of them, so that its slowest move
// is the best of several tries. Only the workers this processor has, the slowest first: the
// portable worker's slowest move reads longer when it runs after the vector workers.
void register_fast() {
    for (std::size_t i = search_workers().size(); i-- > 0;) {
        const SearchWorker& worker = search_workers()[i];
        if (search_worker_available(worker)) {
            benchmark::RegisterBenchmark(
                (std::string("BM_SelfPlayLevel6/fast_") + worker.name).c_str(), BM_SelfPlayLevel6,
                &worker, &fast[i])
                ->Unit(benchmark::kMillisecond)
                ->MinTime(3.0);
        }
    }
}

// Keeps the calls/s figures as reported, for the ratio printed at the end.
class Reporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const auto rate = run.counters.find("calls/s");
            if (run.run_type != Run::RT_Iteration || rate == run.counters.end()) {
                continue;
            }
            const std::string name = run.benchmark_name();
            Measured* measured = &plain;
            for (std::size_t i = 0; i < search_workers().size(); ++i) {
                if (name.find(std::string("/fast_") + search_workers()[i].name) !=
                    std::string::npos) {
                    measured = &fast[i];
                }
            }
            measured->calls_per_second = rate->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    register_fast();
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (std::size_t i = search_workers().size(); i-- > 0;) {
        const SearchWorker& worker = search_workers()[i];
        const Measured& measured = fast[i];
        if (plain.calls_per_second <= 0 || measured.calls_per_second <= 0) {
            continue;
        }
        if (plain.calls != measured.calls) {
            std::printf("the %s worker made %llu calls, the plain search %llu\n", worker.name,
                        static_cast<unsigned long long>(measured.calls),
                        static_cast<unsigned long long>(plain.calls));
            return 1;
        }
        std::printf("fast search on its %s worker: %.1f times the plain one; slowest level-6 "
                    "move %.3f ms (plain %.2f ms)%s\n",
                    worker.name, measured.calls_per_second / plain.calls_per_second,
                    measured.slowest_ms, plain.slowest_ms,
                    &worker == &selected_search_worker() ? ", the game's" : "");
    }
    return 0;
}
