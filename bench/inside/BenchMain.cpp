// Runs every benchmark of the program and prints one table: each figure, its target,
// whether it meets it, and how many runs stand behind it. Figures only: nothing here
// passes or fails a build.

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "LiveSession.h"
#include "LongPlay.h"
#include "ResultTable.h"
#include "StartupRace.h"
#include "Stats.h"
#include "WakeFloor.h"

namespace {

using bench::Fixed;
using bench::RatioLimit;
using bench::Result;

// One frame at the usual display rate.
constexpr double frameMs = 1000.0 / 60.0;

// Defaults for a run without arguments; `longBlock` has no option of its own and keeps its value
// here.
struct Options {
    int rounds = 20;
    int launches = 10;
    double idleSeconds = 10;
    long longRounds = 100'000;
    long longBlock = 1'000;
};

// Takes the arguments as name and value pairs. An unknown name is skipped together with its value,
// a last name without a value is ignored, a repeated option keeps its last value, and text that is
// not a number reads as 0.
Options ParseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view name = argv[i];
        const char* value = argv[i + 1];
        if (name == "--rounds") o.rounds = std::atoi(value);
        if (name == "--launches") o.launches = std::atoi(value);
        if (name == "--idle") o.idleSeconds = std::atof(value);
        if (name == "--long-rounds") o.longRounds = std::atol(value);
    }
    return o;
}

// The folder this executable lies in: the programs of the start-up race lie beside it.
std::string OwnFolder() {
    std::string path(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    // readlink writes no terminator, so its count sets the length. If it fails the path is empty,
    // rfind gives npos, npos + 1 wraps to 0 and the folder is empty too, which leaves the program
    // names relative to the current directory.
    path.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return path.substr(0, path.rfind('/') + 1);
}

// The environment as this process was given it.
std::vector<std::string> Environment() {
    std::vector<std::string> variables;
    for (char** v = environ; *v; ++v) variables.emplace_back(*v);
    return variables;
}

// Goes to standard error, so that standard output can be redirected to keep the table.
void Progress(const char* what) {
    std::fprintf(stderr, "bench: %s\n", what);
    std::fflush(stderr);
}

// Percentile and Max return 0 for no samples, which would pass both limits, hence the separate
// test for an empty list. The limits apply to the unrounded values: a p99 of 2.004 ms prints as
// 2.00 and still misses.
Result TimerError(const char* figure, const std::vector<double>& errors) {
    const double p99 = bench::Percentile(errors, 0.99);
    const double max = bench::Max(errors);
    return {figure,
            "p99 " + Fixed(p99, 2) + " ms, max " + Fixed(max, 2) + " ms, median " +
                Fixed(bench::Median(errors), 2) + " ms",
            "p99 <= 2 ms, max <= 5 ms", !errors.empty() && p99 <= 2 && max <= 5,
            std::to_string(errors.size()) + " rounds"};
}

void AddLiveResults(const bench::LiveFigures& f, std::vector<Result>& results) {
    results.push_back(TimerError("cue error", f.cueErrorMs));
    results.push_back(TimerError("answer error", f.answerErrorMs));

    // The test uses the exact frame time, 16.666... ms, where the target text rounds it: a p99 of
    // 16.68 ms misses.
    const double shownP99 = bench::Percentile(f.shownMs, 0.99);
    results.push_back(
        {"shown within",
         "p99 " + Fixed(shownP99, 2) + " ms, max " + Fixed(bench::Max(f.shownMs), 2) + " ms",
         "p99 <= 16.7 ms", !f.shownMs.empty() && shownP99 <= frameMs,
         std::to_string(f.shownMs.size()) + " changes"});

    // The share of the frames a steady 60 per second would give: 585 frames in 10 s of countdown
    // are 585 / 600, or 97.5 %.
    const double rate =
        f.countdownSeconds > 0 ? static_cast<double>(f.pieFrames) / (f.countdownSeconds * 60.0) : 0;
    // A gap of 34 ms leaves room for one missed frame, two frames being 33.3 ms. A stray
    // activation also fails this row though its text does not mention it; main reports the count
    // on standard error.
    results.push_back(
        {"pie frames",
         Fixed(rate * 100, 1) + " % of 60/s, longest gap " + Fixed(f.longestGapMs, 1) +
             " ms, full at the answer " + std::to_string(f.fullAtAnswer) + "/" +
             std::to_string(f.rounds),
         ">= 95 %, gap <= 34 ms, full exactly at the answer",
         rate >= 0.95 && f.longestGapMs <= 34 && f.rounds > 0 && f.fullAtAnswer == f.rounds &&
             f.strayActivations == 0,
         std::to_string(f.pieFrames) + " frames, " + std::to_string(f.rounds) + " rounds"});

    // CPU milliseconds over elapsed milliseconds: 150 ms in 10 s of countdown is 0.015, shown as
    // 1.50 %.
    const double share =
        f.countdownSeconds > 0 ? f.countdownCpuMs / (f.countdownSeconds * 1000) : 0;
    // Without a single pie-only frame the cost and area would be trivially small, so at least one
    // is required to pass.
    results.push_back(
        {"pie cost",
         Fixed(share * 100, 2) + " % of a core; frame <= " + Fixed(f.largestPieFrameArea, 0) +
             " DP² (pie box " + Fixed(f.pieBoxArea, 0) + "), " +
             std::to_string(f.framesBeyondPieBox) + " beyond it",
         "<= 5 %; no more than the pie's box",
         f.pieOnlyFrames > 0 && share <= 0.05 && f.framesBeyondPieBox == 0 &&
             f.largestPieFrameArea <= f.pieBoxArea,
         Fixed(f.countdownSeconds, 1) + " s, " + std::to_string(f.pieOnlyFrames) + " pie frames"});

    // Pending work fails the row even when no CPU time or paint was counted, since it could still
    // wake the program later.
    results.push_back({"idle cost",
                       Fixed(f.idleCpuMs, 2) + " ms CPU, " + std::to_string(f.idlePaints) +
                           " paints in " + Fixed(f.idleSeconds, 1) + " s" +
                           (f.idleNothingPending ? "" : " (something pending!)"),
                       "<= 5 ms, 0 paints",
                       f.idleNothingPending && f.idleCpuMs <= 5 && f.idlePaints == 0, "1 run"});
}

// Start-up is judged against the same scene in plain Qt, memory against the bare
// window; the other figure of each race only says how much of the difference showing
// the scene costs at all.
void AddStartupResults(const bench::StartupFigures& f, const std::string& against,
                       RatioLimit startup, RatioLimit memory, std::vector<Result>& results) {
    // Medians keep one slow launch from moving the result. With no samples on either side the
    // ratio comes out as 0, which RatioLimit::Met rejects wherever a limit is set.
    const double program = bench::Median(f.programMs);
    const double baseline = bench::Median(f.baselineMs);
    const double ratio = baseline > 0 ? program / baseline : 0;
    // Failed launches are only shown beside the counts; they do not enter the verdict.
    const std::string runs = std::to_string(f.programMs.size()) + " + " +
                             std::to_string(f.baselineMs.size()) + " launches" +
                             (f.failures ? ", " + std::to_string(f.failures) + " failed" : "");
    const std::string suffix = ", against " + against;
    // With a limit of 1.05, 210 ms against 200 ms just meets it. A default RatioLimit has no
    // limit, so the row shows "none" as its target and "-" for its verdict.
    results.push_back({"start-up" + suffix,
                       "median " + Fixed(program, 1) + " ms vs " + against + " " +
                           Fixed(baseline, 1) + " ms: ratio " + Fixed(ratio, 2),
                       startup.Text(), startup.Met(ratio), runs, startup.IsContext()});
    const double programKb = bench::Median(f.programKb);
    const double baselineKb = bench::Median(f.baselineKb);
    const double memoryRatio = baselineKb > 0 ? programKb / baselineKb : 0;
    results.push_back({"memory" + suffix,
                       "median " + Fixed(programKb / 1024, 1) + " MB vs " + against + " " +
                           Fixed(baselineKb / 1024, 1) + " MB: ratio " + Fixed(memoryRatio, 2),
                       memory.Text(), memory.Met(memoryRatio), runs, memory.IsContext()});
}

void AddLongPlayResults(const bench::LongPlayFigures& f, std::vector<Result>& results) {
    // Relative change from the first block to the last: 20,000 ns then 21,000 ns gives 0.05, shown
    // as +5.0 %. The verdict takes the absolute value, so a round that became more than 10 %
    // cheaper misses as well.
    const double change = f.firstBlockNs > 0 ? f.lastBlockNs / f.firstBlockNs - 1 : 0;
    results.push_back(
        {"long play",
         "growth " + std::to_string(f.residentGrowthKb) + " kB resident, " +
             std::to_string(f.heapGrowthBytes) + " B heap; CPU per round " +
             Fixed(f.firstBlockNs / 1000, 1) + " µs first vs " + Fixed(f.lastBlockNs / 1000, 1) +
             " µs last (" + (change >= 0 ? "+" : "") + Fixed(change * 100, 1) + " %)",
         "0 growth; within 10 %",
         f.residentGrowthKb <= 0 && f.heapGrowthBytes <= 0 && std::abs(change) <= 0.10,
         std::to_string(f.rounds) + " rounds, blocks of " + std::to_string(f.blockRounds)});
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before ParseOptions, which would ignore a lone name and go on to run the whole
    // benchmark.
    if (argc == 2 && std::string_view(argv[1]) == "--wake-floor") return bench::WakeFloor::Probe();
    const Options options = ParseOptions(argc, argv);
    const std::string folder = OwnFolder();
    // Copied before the window session starts, so that changes made to the environment during it
    // do not reach the raced programs.
    const std::vector<std::string> environment = Environment();
    std::vector<Result> results;

    Progress("playing in a real window");
    // Only the program's name is passed on, which keeps the benchmark's own options away from Qt.
    int qtArgc = 1;
    std::vector<double> floorMs;
    // Created before play begins and stopped by the callback handed to PlayLive, which stores the
    // samples in `floorMs`; they are therefore read only after PlayLive has returned.
    bench::WakeFloor floor((folder + "pelorin_bench").c_str());
    const bench::LiveFigures live = bench::PlayLive(
        qtArgc, argv, options.rounds, options.idleSeconds, [&] { floorMs = floor.Stop(); });
    AddLiveResults(live, results);
    // Informational, so the table prints "-" and the `true` before the runs is not shown. It tells
    // how much of the cue and answer errors the machine itself could account for.
    results.push_back({"machine wake-up floor",
                       "p99 " + Fixed(bench::Percentile(floorMs, 0.99), 2) + " ms, max " +
                           Fixed(bench::Max(floorMs), 2) + " ms, median " +
                           Fixed(bench::Median(floorMs), 2) + " ms",
                       "none: a bare thread sleeping to deadlines beside the rounds", true,
                       std::to_string(floorMs.size()) + " wake-ups", true});
    std::fprintf(stderr, "bench: slowest change shown after %.1f ms, made by %s\n",
                 live.slowestShownMs, live.slowestShownBy);
    // These details help explain a long gap: high CPU time points at the program, a long wait at
    // other load on the machine.
    std::fprintf(stderr,
                 "bench: longest gap between pie frames %.1f ms, before frame %ld of round %d: "
                 "the program ran %.1f ms, waited %.1f ms for a processor and slept the rest; "
                 "that frame took %.1f ms from change to paint\n",
                 live.longestGapMs, live.longestGapFrame, live.longestGapRound,
                 live.longestGapCpuMs, live.longestGapWaitMs, live.longestGapPaintMs);
    if (live.strayActivations) {
        std::fprintf(stderr, "bench: the window was activated %d times during play\n",
                     live.strayActivations);
    }

    Progress("racing start-up against a bare Qt window");
    // Against the bare window only memory has a limit, 1.25; the start-up ratio is context.
    AddStartupResults(bench::RaceStartup(folder + "bench_prj_Pelorin", folder + "bench_bare_window",
                                         options.launches, environment),
                      "bare Qt", RatioLimit{}, RatioLimit{1.25}, results);
    Progress("racing start-up against the same scene drawn in plain Qt");
    // Here the roles swap: both sides draw the scene, so start-up is held to 1.05 and memory is
    // context.
    AddStartupResults(
        bench::RaceStartup(folder + "bench_prj_Pelorin", folder + "bench_bare_scene_window",
                           options.launches, environment),
        "plain-Qt scene", RatioLimit{1.05}, RatioLimit{}, results);

    Progress("playing long on the virtual clock");
    AddLongPlayResults(bench::PlayLong(options.longRounds, options.longBlock), results);

    // Printed once at the end, because the column widths depend on every row.
    bench::PrintTable(results);
    return 0;
}
