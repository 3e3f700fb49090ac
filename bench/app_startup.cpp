// How long the tray application takes from the start of its process to idle
// (its log's "Start-up finished" line): the wait a user has after login or a
// relaunch before the trigger key works. Needs a display: the private test
// display (VORLENTIC_TEST_DISPLAY) when set, else DISPLAY. Each run uses the
// same private folders, so every start after the first is a returning user's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct PrivateHome {
    std::string root;

    PrivateHome()
    {
        char folder[] = "/tmp/vorlentic-startup.XXXXXX";
        if (mkdtemp(folder))
            root = folder;
    }
    ~PrivateHome()
    {
        if (!root.empty())
            std::system(("rm -rf '" + root + "'").c_str());
    }
    std::string log() const { return root + "/state/Vorlentic/vorlentic.log"; }
};

std::string display()
{
    for (const char* name : {"VORLENTIC_TEST_DISPLAY", "DISPLAY"}) {
        if (const char* value = std::getenv(name); value && *value)
            return value;
    }
    return {};
}

// The caller's environment with the display and the private folders.
std::vector<std::string> environmentFor(const PrivateHome& home)
{
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        if (name == "DISPLAY" || name == "HOME" || name.rfind("XDG_", 0) == 0 || name == "QT_QPA_PLATFORM")
            continue;
        entries.push_back(text);
    }
    entries.push_back("DISPLAY=" + display());
    entries.push_back("QT_QPA_PLATFORM=xcb");
    entries.push_back("HOME=" + home.root);
    for (const char* folder : {"DATA", "STATE", "CONFIG", "CACHE"}) {
        std::string lower = folder;
        for (char& c : lower)
            c = char(std::tolower(c));
        entries.push_back(std::string("XDG_") + folder + "_HOME=" + home.root + "/" + lower);
    }
    return entries;
}

// Lines of the log that finish a start-up.
long finishedStarts(const PrivateHome& home)
{
    std::ifstream file(home.log());
    std::stringstream text;
    text << file.rdbuf();
    const std::string all = text.str();
    long count = 0;
    for (std::size_t at = all.find("Start-up finished in"); at != std::string::npos;
         at = all.find("Start-up finished in", at + 1))
        ++count;
    return count;
}

// Starts the application, waits for idle, returns the time it took (or a
// negative value when it ended first), then quits it.
double runOnce(const PrivateHome& home)
{
    const std::vector<std::string> entries = environmentFor(home);
    std::vector<char*> environment;
    for (const std::string& entry : entries)
        environment.push_back(const_cast<char*>(entry.c_str()));
    environment.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char executable[] = VORLENTIC_EXECUTABLE;
    char show[] = "--show";
    char none[] = "none";
    char* arguments[] = {executable, show, none, nullptr};

    const long before = finishedStarts(home);
    const auto started = std::chrono::steady_clock::now();
    pid_t child = -1;
    const int spawned = posix_spawn(&child, executable, &actions, nullptr, arguments, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    double seconds = -1;
    for (;;) {
        if (finishedStarts(home) > before) {
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            break;
        }
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
            return -1;
        if (std::chrono::steady_clock::now() - started > std::chrono::seconds(30))
            break;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    return seconds;
}

void BM_TrayAppStartToIdle(benchmark::State& state)
{
    if (display().empty()) {
        state.SkipWithError("no display: set VORLENTIC_TEST_DISPLAY or DISPLAY");
        return;
    }
    PrivateHome home;
    if (runOnce(home) < 0) { // the first start writes the folders and the settings
        state.SkipWithError("the application did not reach idle");
        return;
    }
    for (auto _ : state) {
        const double seconds = runOnce(home);
        if (seconds < 0) {
            state.SkipWithError("the application did not reach idle");
            return;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_TrayAppStartToIdle)->Unit(benchmark::kMillisecond)->UseManualTime();

}

BENCHMARK_MAIN();
