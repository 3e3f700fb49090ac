#pragma once
// The code behind one command, registered with the dispatcher by the area
// that owns the command. How its result ends the process is fixed by the
// kind, which must match the command's row in the dispatch table.
#include <QStringList>
#include <functional>

struct CommandRunner {
    enum class End {
        // Returns a Bool: status 0 when true, 1 when false.
        flag,
        // Returns the process's exit status, passed on unchanged.
        status,
        // Runs and reports nothing; the process ends with status 0.
        tool,
    };

    End end = End::tool;
    // Normalised to a status for `flag` and `status`; 0 for `tool`.
    std::function<int(const QStringList&)> body;

    static CommandRunner flag(std::function<bool(const QStringList&)> run)
    {
        return {End::flag, [run = std::move(run)](const QStringList& input) { return run(input) ? 0 : 1; }};
    }
    static CommandRunner status(std::function<int(const QStringList&)> run) { return {End::status, std::move(run)}; }
    static CommandRunner tool(std::function<void(const QStringList&)> run)
    {
        return {End::tool, [run = std::move(run)](const QStringList& input) {
                    run(input);
                    return 0;
                }};
    }
};
