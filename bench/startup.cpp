// How long `vorlentic --version` takes from start to exit, and the most
// memory it held: the price every command and the application's start pay
// before doing anything.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// One run with its output sent to /dev/null; the child's peak resident size
// in KiB, or -1 when it did not end with status 0.
long runOnce()
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char executable[] = VORLENTIC_EXECUTABLE;
    char version[] = "--version";
    char* arguments[] = {executable, version, nullptr};
    pid_t child = -1;
    const int spawned = posix_spawn(&child, executable, &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    struct rusage usage { };
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

void BM_VersionCommandStart(benchmark::State& state)
{
    long peak = 0;
    for (auto _ : state) {
        const long kib = runOnce();
        if (kib < 0) {
            state.SkipWithError("vorlentic --version did not end with status 0");
            return;
        }
        peak = std::max(peak, kib);
    }
    state.counters["peak_MiB"] = double(peak) / 1024.0;
}
BENCHMARK(BM_VersionCommandStart)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20)->Repetitions(5);

}

BENCHMARK_MAIN();
