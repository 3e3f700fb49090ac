#pragma once
// One row of the dispatch table: which arguments a command's runner gets,
// what its result means, which argument counts end the process before the
// runner is reached, and which Qt application object the command needs.
#include "cli/CommandRunner.h"
#include "cli/DispatchOutcome.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

struct CommandRoute {
    // `rest`: the arguments after the command word; `all`: the full list,
    // executable path and command word included.
    enum class Input { rest, all };
    // `gui`: renders widgets, opens windows, uses the clipboard or drives
    // the dictation controller (which owns the overlay).
    enum class Application { core, gui };
    using PrintLine = std::function<void(const QString&)>;
    // Checks the full argument list before the runner; an outcome ends the
    // command there (printing, when the rule prints, through the given sink).
    using ArgumentRule = std::function<std::optional<DispatchOutcome>(const QStringList& all, const PrintLine&)>;

    QString command;
    Input input = Input::all;
    CommandRunner::End end = CommandRunner::End::flag;
    Application application = Application::core;
    ArgumentRule rule;

    // A rule that ends with `status` unless the full list has `count`
    // elements; it prints nothing.
    static ArgumentRule exactCount(int count, int status);
    // A rule that ends with `status` when `flag` occurs more than once after
    // the command word.
    static ArgumentRule atMostOnce(const QString& flag, int status);
    // A rule that prints `usageLine` and ends with `outcome` when the full
    // list has fewer than `minimum` elements.
    static ArgumentRule usageBelow(int minimum, const QString& usageLine, DispatchOutcome outcome);
};
