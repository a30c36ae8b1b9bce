// The self-play workload of self_play.h for the plain search and the program's fast one in the
// same run, the fast one on each code this processor has (the fastest is the one the game uses).
// Reports search calls per second for each, the slowest single move, and at the end the ratios
// of the rates.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "bench/self_play.h"
#include "engine/oracle_search.h"
#include "engine/search.h"

namespace {

using BestMove = Move (*)(Board&, std::int32_t, std::int32_t, SearchStats*);

Move oracle_best_move(Board& board, std::int32_t side, std::int32_t level, SearchStats* stats) {
    return oracle::best_move(board, side, level, stats);
}
// The program's search on one code, whatever the processor's fastest; the code is selected
// around the call so that the benchmarks may run in any order.
template <SearchCode code>
Move fast_best_move(Board& board, std::int32_t side, std::int32_t level, SearchStats* stats) {
    const SearchCode fastest = selected_search_code();
    select_search_code(code);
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
Measured fast[std::size(SEARCH_CODES)];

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
// is the best of several tries. Only the codes this processor has.
template <std::size_t index> void register_fast() {
    constexpr SearchCode code = SEARCH_CODES[index];
    if (search_code_available(code)) {
        benchmark::RegisterBenchmark(
            (std::string("BM_SelfPlayLevel6/fast_") + search_code_name(code)).c_str(),
            BM_SelfPlayLevel6, fast_best_move<code>, &fast[index])
            ->Unit(benchmark::kMillisecond)
            ->MinTime(3.0);
    }
}
template <std::size_t... indices> void register_all_fast(std::index_sequence<indices...>) {
    (register_fast<indices>(), ...);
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
            for (std::size_t i = 0; i < std::size(SEARCH_CODES); ++i) {
                if (name.find(std::string("/fast_") + search_code_name(SEARCH_CODES[i])) !=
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
    register_all_fast(std::make_index_sequence<std::size(SEARCH_CODES)>());
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (std::size_t i = 0; i < std::size(SEARCH_CODES); ++i) {
        const Measured& code = fast[i];
        if (plain.calls_per_second <= 0 || code.calls_per_second <= 0) {
            continue;
        }
        const char* name = search_code_name(SEARCH_CODES[i]);
        if (plain.calls != code.calls) {
            std::printf("the %s code made %llu calls, the plain search %llu\n", name,
                        static_cast<unsigned long long>(code.calls),
                        static_cast<unsigned long long>(plain.calls));
            return 1;
        }
        std::printf("fast search on its %s code: %.1f times the plain one; slowest level-6 move "
                    "%.3f ms (plain %.2f ms)%s\n",
                    name, code.calls_per_second / plain.calls_per_second, code.slowest_ms,
                    plain.slowest_ms,
                    SEARCH_CODES[i] == selected_search_code() ? ", the game's" : "");
    }
    return 0;
}
