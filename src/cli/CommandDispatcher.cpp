#include "cli/CommandDispatcher.h"

#include "cli/StandardStreams.h"
#include "core/shared/SharedInstances.h"

#include "cli/LaunchGuard.h"

#include <stdexcept>

namespace {

using Input = CommandRoute::Input;
using Application = CommandRoute::Application;
using End = CommandRunner::End;

CommandRoute row(const char* command, Input input, End end, Application application,
                 CommandRoute::ArgumentRule rule = {})
{
    return {QString::fromLatin1(command), input, end, application, std::move(rule)};
}

QList<CommandRoute> buildRoutes()
{
    constexpr auto core = Application::core;
    constexpr auto gui = Application::gui;
    const int misuse = LaunchGuard::unknownOptionStatus;
    return {
        row("--version", Input::rest, End::tool, core),
        row("--help", Input::rest, End::tool, core),
        row("--localization-snapshots", Input::rest, End::flag, gui, CommandRoute::exactCount(3, misuse)),
        row("--verifier-transport-benchmark", Input::rest, End::flag, core, CommandRoute::exactCount(3, misuse)),
        row("--latency-next", Input::all, End::flag, core, CommandRoute::exactCount(4, misuse)),
        row("--cleanup-overlap-benchmark", Input::all, End::flag, gui, CommandRoute::exactCount(4, misuse)),
        row("--audio-overlap-benchmark", Input::all, End::flag, gui, CommandRoute::exactCount(4, misuse)),
        row("--sol-tier-probe", Input::rest, End::flag, core, CommandRoute::exactCount(3, misuse)),
        row("--latency-pilot", Input::all, End::flag, core, CommandRoute::exactCount(4, misuse)),
        row("--dictionary-acceptance-fixture", Input::all, End::status, gui),
        row("--physical-retyped-term-fixture", Input::all, End::status, gui),
        row("--quive-native-fixture", Input::all, End::status, gui, CommandRoute::exactCount(4, misuse)),
        row("--quive-native-copy-fixture", Input::all, End::status, gui, CommandRoute::exactCount(4, misuse)),
        row("--quive-ack-delivery-benchmark", Input::all, End::status, gui),
        row("--cleanup-h2-benchmark", Input::all, End::status, core),
        row("--selftest", Input::rest, End::flag, gui),
        row("--insertion-host-test", Input::all, End::flag, gui),
        row("--hosted-selftest", Input::all, End::flag, gui),
        // The child half of a cross-process archive ownership test.
        row("--archive-lease-fixture", Input::rest, End::flag, core, CommandRoute::exactCount(4, 1)),
        row("--account-ui-test", Input::all, End::flag, gui),
        row("--overlay-smooth-selftest", Input::rest, End::flag, gui),
        row("--overlay-transition-demo", Input::rest, End::flag, gui),
        row("--overlay-bar-snapshots", Input::rest, End::flag, gui,
            CommandRoute::atMostOnce(QStringLiteral("--regression-before"), misuse)),
        row("--portal-snapshots", Input::all, End::flag, gui),
        row("--button-interaction-fixture", Input::all, End::flag, gui),
        row("--controller-selftest", Input::rest, End::flag, gui),
        // The cleanup family parses its own flags. A parse error or a usage
        // line ends each of them with 64; a failed run ends with 1.
        row("--cleanup", Input::rest, End::status, core),
        row("--cleanup-file", Input::rest, End::status, core),
        row("--print-system-prompt", Input::rest, End::status, core),
        // A missing path is a usage error (64), a bad pairs file a failure (1).
        row("--near-verbatim-check", Input::rest, End::flag, core,
            CommandRoute::usageBelow(3,
                                     QStringLiteral("usage: --near-verbatim-check PAIRS.json  (list of {raw, "
                                                    "rewrite|proposed})"),
                                     DispatchOutcome::exit(64))),
        row("--cleanup-batch", Input::rest, End::status, core),
        // Its runner checks its own arguments: a usage error ends with 64, a
        // rejected key or no answer with 1.
        row("--verify", Input::rest, End::status, core),
        row("--overlay-selftest", Input::rest, End::flag, gui),
        row("--result-preview", Input::rest, End::flag, gui),
        row("--vyn-eval-check", Input::all, End::flag, core),
        row("--vyn-eval-route", Input::all, End::flag, core),
        row("--bench-cleanup", Input::rest, End::status, core),
        // A failed translation ends with 1 and a usage error with 64.
        row("--translate", Input::rest, End::status, core,
            CommandRoute::usageBelow(4, QStringLiteral("usage: --translate LANGCODE \"text\""),
                                     DispatchOutcome::exit(64))),
        row("--translation-kit", Input::rest, End::flag, core),
        row("--capture-probe", Input::all, End::flag, core),
        // Its runner ends with 1 when the microphone cannot start.
        row("--mic", Input::rest, End::status, core),
        row("--dictation-sequence-test", Input::all, End::flag, gui),
        // Its runner checks its own arguments: a usage error (no file, a
        // flag without its value) ends with 64, a failed transcription with 1.
        row("--transcribe", Input::rest, End::status, core),
    };
}

}

CommandRoute::ArgumentRule CommandRoute::exactCount(int count, int status)
{
    return [count, status](const QStringList& all, const PrintLine&) -> std::optional<DispatchOutcome> {
        if (all.size() == count)
            return std::nullopt;
        return DispatchOutcome::exit(status);
    };
}

CommandRoute::ArgumentRule CommandRoute::atMostOnce(const QString& flag, int status)
{
    return [flag, status](const QStringList& all, const PrintLine&) -> std::optional<DispatchOutcome> {
        if (all.mid(2).count(flag) <= 1)
            return std::nullopt;
        return DispatchOutcome::exit(status);
    };
}

CommandRoute::ArgumentRule CommandRoute::usageBelow(int minimum, const QString& usageLine, DispatchOutcome outcome)
{
    return [minimum, usageLine, outcome](const QStringList& all,
                                         const PrintLine& printLine) -> std::optional<DispatchOutcome> {
        if (all.size() >= minimum)
            return std::nullopt;
        printLine(usageLine);
        return outcome;
    };
}

CommandDispatcher::CommandDispatcher(PrintLine printLine, AppBundle bundle, PrintLine printError)
    : m_printLine(std::move(printLine))
    , m_bundle(std::move(bundle))
    , m_printError(std::move(printError))
{
    registerBuiltIns();
}

CommandDispatcher& CommandDispatcher::shared()
{
    SharedInstances::registerReset(&CommandDispatcher::resetForTests);
    static CommandDispatcher dispatcher;
    return dispatcher;
}

const QList<CommandRoute>& CommandDispatcher::routes()
{
    static const QList<CommandRoute> table = buildRoutes();
    return table;
}

const CommandRoute* CommandDispatcher::route(const QString& command)
{
    for (const auto& route : routes())
        if (route.command == command)
            return &route;
    return nullptr;
}

CommandRoute::Application CommandDispatcher::applicationKind(const QStringList& arguments)
{
    if (arguments.size() < 2)
        return Application::gui;
    const auto name = LaunchGuard::command(arguments[1]);
    if (!name)
        return Application::gui;
    const CommandRoute* found = route(*name);
    return found ? found->application : Application::core;
}

void CommandDispatcher::registerRunner(const QString& command, CommandRunner runner)
{
    const CommandRoute* found = route(command);
    if (!found)
        throw std::logic_error("no dispatch row for command " + command.toStdString());
    if (found->end != runner.end)
        throw std::logic_error("runner kind does not match the dispatch row of " + command.toStdString());
    m_runners.insert(command, std::move(runner));
}

bool CommandDispatcher::handles(const QString& command) const
{
    return m_runners.contains(command);
}

namespace {

// Element 1 is compared by exact equality: "-h" shares the --help row.
QString commandWord(const QStringList& arguments)
{
    return arguments[1] == QLatin1String("-h") ? QStringLiteral("--help") : arguments[1];
}

}

bool CommandDispatcher::handlesArguments(const QStringList& arguments) const
{
    return arguments.size() >= 2 && handles(commandWord(arguments));
}

DispatchOutcome CommandDispatcher::dispatch(const QStringList& arguments) const
{
    if (arguments.size() < 2)
        return DispatchOutcome::notHandled();
    const QString word = commandWord(arguments);
    const CommandRoute* found = route(word);
    const auto runner = m_runners.constFind(word);
    if (!found || runner == m_runners.constEnd())
        return DispatchOutcome::notHandled();
    if (found->rule)
        if (const auto early = found->rule(arguments, m_printError))
            return *early;
    const QStringList input = found->input == Input::rest ? arguments.mid(2) : arguments;
    const int status = runner->body(input);
    if (runner->end == End::tool)
        return DispatchOutcome::handled();
    return DispatchOutcome::exit(status);
}

void CommandDispatcher::forgetRegisteredRunners()
{
    m_runners.clear();
    registerBuiltIns();
}

void CommandDispatcher::resetForTests()
{
    shared().forgetRegisteredRunners();
}

CommandDispatcher::PrintLine CommandDispatcher::standardOutput()
{
    return &StandardStreams::out;
}

CommandDispatcher::PrintLine CommandDispatcher::standardError()
{
    return &StandardStreams::err;
}

void CommandDispatcher::registerBuiltIns()
{
    registerRunner(QStringLiteral("--version"), CommandRunner::tool([this](const QStringList&) {
                       m_printLine(QStringLiteral("Talvenora Quive ") + m_bundle.shortVersion());
                   }));
    registerRunner(QStringLiteral("--help"),
                   CommandRunner::tool([this](const QStringList&) { m_printLine(LaunchGuard::usage()); }));
}
