#pragma once
// Runs the command named by the first argument after the executable, inside
// the application's own process. Each command has one row in the dispatch
// table; the area that owns a command registers its runner at start-up. A
// command without a runner is not handled by this build: dispatch reports it
// as not handled and the launch guard then refuses it.
#include "cli/CommandRoute.h"
#include "cli/CommandRunner.h"
#include "cli/DispatchOutcome.h"
#include "core/io/AppBundle.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class CommandDispatcher {
public:
    using PrintLine = CommandRoute::PrintLine;

    // Lines go to `printLine` (standard output by default), the usage lines of
    // argument rules to `printError` (standard error by default); the version
    // line reads `bundle`.
    explicit CommandDispatcher(PrintLine printLine = standardOutput(), AppBundle bundle = AppBundle::shared(),
                               PrintLine printError = standardError());
    // The built-in runners refer to this object.
    CommandDispatcher(const CommandDispatcher&) = delete;
    CommandDispatcher& operator=(const CommandDispatcher&) = delete;

    // The process-wide dispatcher that areas register their runners with.
    static CommandDispatcher& shared();

    // One row per command of the launch table, in dispatch order.
    static const QList<CommandRoute>& routes();
    static const CommandRoute* route(const QString& command);

    // Whether the arguments need a GUI application object: application mode
    // and every command whose row asks for one.
    static CommandRoute::Application applicationKind(const QStringList& arguments);

    // Throws std::logic_error for a name without a row (an alias is no row)
    // or a runner whose kind differs from the row's.
    void registerRunner(const QString& command, CommandRunner runner);
    bool handles(const QString& command) const;
    // Whether dispatch would reach a runner for these arguments (element 1
    // names a command, or "-h", with a registered runner).
    bool handlesArguments(const QStringList& arguments) const;

    DispatchOutcome dispatch(const QStringList& arguments) const;

    // Forgets every registered runner except the built-in ones.
    void forgetRegisteredRunners();
    // The shared dispatcher forgets its registered runners.
    static void resetForTests();

    static PrintLine standardOutput();
    static PrintLine standardError();

private:
    void registerBuiltIns();

    PrintLine m_printLine;
    AppBundle m_bundle;
    PrintLine m_printError;
    QHash<QString, CommandRunner> m_runners;
};
