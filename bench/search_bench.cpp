// The self-play workload of self_play.h for the plain search and the program's fast one in the
// same run, the fast one also on its portable code. Reports search calls per second for each,
// the slowest single move, and at the end the ratios of the rates.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/self_play.h"
#include "engine/oracle_search.h"
#include "engine/search.h"

namespace {

using BestMove = Move (*)(Board&, std::int32_t, std::int32_t, SearchStats*);

Move oracle_best_move(Board& board, std::int32_t side, std::int32_t level, SearchStats* stats) {
    return oracle::best_move(board, side, level, stats);
}
Move fast_best_move(Board& board, std::int32_t side, std::int32_t level, SearchStats* stats) {
    return best_move(board, side, level, stats);
}
// The program's search on its code for every processor, whatever this one has.
Move portable_best_move(Board& board, std::int32_t side, std::int32_t level, SearchStats* stats) {
    const SearchCode fastest = selected_search_code();
    select_search_code(SearchCode::portable);
    const Move m = best_move(board, side, level, stats);
    select_search_code(fastest);
    return m;
}

struct Measured {
    double calls_per_second = 0;
    double slowest_ms = 0;
    std::uint64_t calls = 0;
};
Measured plain;
Measured fast;
Measured portable;

void BM_SelfPlayLevel6(benchmark::State& state, BestMove choose, Measured* measured) {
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
}
BENCHMARK_CAPTURE(BM_SelfPlayLevel6, plain, oracle_best_move, &plain)
    ->Unit(benchmark::kMillisecond);
// A pass of the fast search takes well under a second: a few of them, so that its slowest move
// is the best of several tries.
BENCHMARK_CAPTURE(BM_SelfPlayLevel6, fast, fast_best_move, &fast)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);
BENCHMARK_CAPTURE(BM_SelfPlayLevel6, portable, portable_best_move, &portable)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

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
            Measured& measured = name.find("/fast") != std::string::npos       ? fast
                                 : name.find("/portable") != std::string::npos ? portable
                                                                               : plain;
            measured.calls_per_second = rate->second.value;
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
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (plain.calls_per_second > 0 && fast.calls_per_second > 0) {
        if (plain.calls != fast.calls) {
            std::printf("the two searches made different numbers of calls: %llu and %llu\n",
                        static_cast<unsigned long long>(plain.calls),
                        static_cast<unsigned long long>(fast.calls));
            return 1;
        }
        std::printf("fast / plain search calls per second: %.1f\n",
                    fast.calls_per_second / plain.calls_per_second);
        std::printf("slowest level-6 move: plain %.2f ms, fast %.3f ms\n", plain.slowest_ms,
                    fast.slowest_ms);
    }
    if (plain.calls_per_second > 0 && portable.calls_per_second > 0) {
        if (plain.calls != portable.calls) {
            std::printf("the portable code made %llu calls\n",
                        static_cast<unsigned long long>(portable.calls));
            return 1;
        }
        std::printf("fast search on its portable code: %.1f times the plain one, slowest move "
                    "%.3f ms\n",
                    portable.calls_per_second / plain.calls_per_second, portable.slowest_ms);
    }
    return 0;
}
