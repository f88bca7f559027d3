// Peak resident memory of the game in its window against a bare GL program
// that opens its window and context the same way, measured in the same run.
// Both run as their own processes through SDL's offscreen video driver (the
// game as a player starts it, on the 60-screw level, sound on the dummy
// output); each is stopped with SIGTERM once it has used the same amount of
// processor time, after its peak (VmHWM) and current (VmRSS) resident sizes
// are read from /proc: once during the level's opening (the goal's figure)
// and once well after it, with the level live. Report with LP_NUM_THREADS=1.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace
{

// The goal: the game's peak against the bare program's.
constexpr double MemoryGoal = 1.15;
// Processor time each program gets before it is measured: start-up and a few hundred frames.
constexpr double BusySeconds = 2.0;
// And before it is measured again: the opening is over, the level live and its interface drawn.
constexpr double LiveSeconds = 8.0;
constexpr double LongestWait = 120.0;

struct Resident
{
    double peakMiB = 0.0;
    double nowMiB = 0.0;
    // The peak once the program has been busy for LiveSeconds.
    double livePeakMiB = 0.0;
    bool ok = false;
};

double CpuSeconds(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Fields after the command name (which may hold spaces): state is field 3, utime 14, stime 15.
    const auto close = text.rfind(')');
    if (close == std::string::npos) return 0.0;
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    double ticks = 0.0;
    for (int i = 3; i <= 15 && rest >> field; ++i)
        if (i >= 14) ticks += std::atof(field.c_str());
    return ticks / double(sysconf(_SC_CLK_TCK));
}

double StatusMiB(pid_t pid, const std::string& key)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key + ":", 0) == 0) return std::atof(line.c_str() + key.size() + 1) / 1024.0;
    return 0.0;
}

// Runs `args` with the offscreen video driver, reads its memory once it has been busy for
// BusySeconds and again at LiveSeconds, then stops it.
Resident Measure(const std::vector<std::string>& args, std::string& error)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
    {
        const std::string entry = *e;
        if (entry.rfind("SDL_VIDEODRIVER=", 0) != 0) env.push_back(entry);
    }
    env.push_back("SDL_VIDEODRIVER=offscreen");
    if (!std::getenv("SDL_AUDIODRIVER")) env.push_back("SDL_AUDIODRIVER=dummy");
    std::vector<char*> argv, envp;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
    {
        error = "cannot start " + args[0];
        return {};
    }
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    bool exited = false;
    // Waits until the program has been busy for `seconds`; false when it stopped or took too long.
    const auto busyFor = [&](double seconds)
    {
        while (CpuSeconds(pid) < seconds)
        {
            if (waitpid(pid, &status, WNOHANG) == pid)
            {
                exited = true;
                return false;
            }
            if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > LongestWait)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    };
    Resident result;
    if (busyFor(BusySeconds))
    {
        result.peakMiB = StatusMiB(pid, "VmHWM");
        result.nowMiB = StatusMiB(pid, "VmRSS");
        if (busyFor(LiveSeconds)) result.livePeakMiB = StatusMiB(pid, "VmHWM");
    }
    if (exited)
    {
        error = args[0] + " stopped by itself (status " + std::to_string(status) + ")";
        return result;
    }
    kill(pid, SIGTERM);
    waitpid(pid, &status, 0);
    result.ok = result.peakMiB > 0.0 && result.livePeakMiB > 0.0;
    if (!result.ok) error = "cannot read the memory of " + args[0];
    return result;
}

void WindowMemoryAgainstBareGl(benchmark::State& state)
{
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("boltworks-memory-" + std::to_string(getpid()));
    std::filesystem::create_directories(data);
    const std::vector<std::string> game = {BOLTWORKS_BENCH_GAME, "--level",
                                           std::string(BOLTWORKS_BENCH_CONTENT_DIR) + "/levels/level-06.json",
                                           "--data-dir", data.string()};
    const std::vector<std::string> bare = {BOLTWORKS_BENCH_BARE_GL};
    std::vector<double> gamePeak, gameNow, barePeak, gameLive, bareLive;
    std::string error;
    // The very first start compiles the shaders and keeps them in the data folder; a player's
    // later starts take them from there. The first is reported on its own.
    const Resident first = Measure(game, error);
    if (!first.ok)
    {
        state.SkipWithError(error.c_str());
        std::filesystem::remove_all(data);
        return;
    }
    for (auto _ : state)
    {
        const Resident b = Measure(bare, error);
        const Resident g = Measure(game, error);
        if (!b.ok || !g.ok)
        {
            state.SkipWithError(error.c_str());
            break;
        }
        barePeak.push_back(b.peakMiB);
        gamePeak.push_back(g.peakMiB);
        gameNow.push_back(g.nowMiB);
        bareLive.push_back(b.livePeakMiB);
        gameLive.push_back(g.livePeakMiB);
    }
    std::filesystem::remove_all(data);
    if (gamePeak.empty()) return;
    const auto median = [](std::vector<double> v)
    {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double gameMiB = median(gamePeak), bareMiB = median(barePeak);
    state.counters["game_peak_MiB"] = gameMiB;
    state.counters["game_now_MiB"] = median(gameNow);
    state.counters["bare_peak_MiB"] = bareMiB;
    state.counters["x_bare"] = gameMiB / bareMiB;
    // Later in the level: the interface drawn in full and the model turning.
    state.counters["live_game_peak_MiB"] = median(gameLive);
    state.counters["live_bare_peak_MiB"] = median(bareLive);
    state.counters["live_x_bare"] = median(gameLive) / median(bareLive);
    state.counters["first_start_peak_MiB"] = first.peakMiB;
    state.counters["first_start_x_bare"] = first.peakMiB / bareMiB;
    char label[128];
    std::snprintf(label, sizeof label,
                  "goal: later starts <= %.2fx the bare GL program %s (first start %.2fx)", MemoryGoal,
                  gameMiB / bareMiB <= MemoryGoal ? "met" : "MISSED", first.peakMiB / bareMiB);
    state.SetLabel(label);
}
BENCHMARK(WindowMemoryAgainstBareGl)->Iterations(3)->Unit(benchmark::kSecond);

} // namespace
