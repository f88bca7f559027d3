// Cold start of the headless game on the 60-screw level (one frame and its
// state line), against programs that do nothing but load libraries: every
// library the game's two programs use (the window program's display, sound and
// GL libraries too: the goal's floor), and only those a headless run opens.
// The three are started in turn, each round measured together, so a busy
// machine slows all of them; the figures are the median ratios of the rounds.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace
{
constexpr double Goal = 1.2;

struct Cost
{
    double wallMs = 0.0;
    double cpuMs = 0.0;
};

double Ms(const timeval& t)
{
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
}

// Starts the program with its output thrown away and waits for it; false when it did not run to a clean end.
bool Run(const std::vector<std::string>& args, Cost& cost)
{
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return false;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return false;
    cost.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    cost.cpuMs = Ms(usage.ru_utime) + Ms(usage.ru_stime);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The shared libraries the dynamic loader brings in for a program, by name (it lists them without running
// it).
std::set<std::string> LoadedLibraries(const std::string& program)
{
    std::set<std::string> names;
    FILE* out = popen(("LD_TRACE_LOADED_OBJECTS=1 '" + program + "'").c_str(), "r");
    if (!out) return names;
    char line[1024];
    while (std::fgets(line, sizeof line, out))
    {
        std::istringstream words(line);
        std::string name;
        if (words >> name) names.insert(name);
    }
    pclose(out);
    return names;
}

double Median(std::vector<double> values)
{
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

void BM_ColdStartHeadless(benchmark::State& state)
{
    std::string data = (std::filesystem::temp_directory_path() / "boltworks-coldstart-XXXXXX").string();
    if (!mkdtemp(data.data()))
    {
        state.SkipWithError("cannot make a data folder");
        return;
    }
    const std::vector<std::string> game = {
        BOLTWORKS_BINARY, "--headless",
        "--data-dir",     data,
        "--level",        BOLTWORKS_BENCH_CONTENT_DIR "/levels/level-06.json",
        "--frames",       "1"};
    const std::vector<std::string> baseline = {COLDSTART_BASELINE};
    const std::vector<std::string> headlessBaseline = {COLDSTART_BASELINE_HEADLESS};
    const auto fail = [&](const char* why)
    {
        state.SkipWithError(why);
        std::filesystem::remove_all(data);
    };
    if (LoadedLibraries(BOLTWORKS_WINDOW_BINARY) != LoadedLibraries(baseline[0]))
        return fail("the baseline does not load the same libraries as the game's window program");
    if (LoadedLibraries(game[0]) != LoadedLibraries(headlessBaseline[0]))
        return fail("the headless baseline does not load the same libraries as the headless game");
    // One run of each first: the settings file is made and the files are in the page cache.
    Cost warm;
    if (!Run(game, warm) || !Run(baseline, warm) || !Run(headlessBaseline, warm))
        return fail("the game or a baseline did not run to a clean end");
    std::vector<double> gameMs, baselineMs, headlessMs, wallRatios, cpuRatios, headlessRatios;
    for (auto _ : state)
    {
        Cost base, headless, run;
        if (!Run(baseline, base) || !Run(headlessBaseline, headless) || !Run(game, run))
        {
            state.SkipWithError("a run did not end cleanly");
            break;
        }
        state.SetIterationTime(run.wallMs / 1e3);
        gameMs.push_back(run.wallMs);
        baselineMs.push_back(base.wallMs);
        headlessMs.push_back(headless.wallMs);
        wallRatios.push_back(run.wallMs / base.wallMs);
        headlessRatios.push_back(run.wallMs / headless.wallMs);
        if (base.cpuMs > 0.0) cpuRatios.push_back(run.cpuMs / base.cpuMs);
    }
    std::filesystem::remove_all(data);
    const double ratio = Median(wallRatios);
    state.counters["game_ms"] = Median(gameMs);
    state.counters["baseline_ms"] = Median(baselineMs);
    state.counters["ratio"] = ratio;
    state.counters["cpu_ratio"] = Median(cpuRatios);
    state.counters["headless_libraries_ms"] = Median(headlessMs);
    state.counters["ratio_headless_libraries"] = Median(headlessRatios);
    state.counters["goal"] = Goal;
    state.SetLabel(ratio <= Goal ? "goal met (ratio <= 1.2)" : "goal missed (ratio > 1.2)");
}
BENCHMARK(BM_ColdStartHeadless)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
