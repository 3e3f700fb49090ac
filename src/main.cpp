// Program entry. The launch guard sees the untouched arguments before any Qt
// object exists; a refusal ends the process before anything is started.
#include "cleanup/CleanupCLI.h"
#include "cleanup/pipeline/CleanupModelSource.h"
#include "cleanup/rules/CleanupLayoutServices.h"
#include "cleanup/translation/TranslationEvalKit.h"
#include "cli/CleanupBatchCommand.h"
#include "cli/CleanupBench.h"
#include "cli/CleanupCommand.h"
#include "cli/CommandDispatcher.h"
#include "cli/LaunchGuard.h"
#include "cli/MicCommand.h"
#include "cli/TranscribeCommand.h"
#include "cli/TranslateCommand.h"
#include "cli/VerifyCommand.h"
#include "core/io/AppBundle.h"
#include "core/io/ProcessContext.h"
#include "core/log/Log.h"
#include "core/store/JsonFileDefaults.h"
#include "engines/LLMFactory.h"
#include "overlay/commands/OverlaySelfTest.h"
#include "overlay/commands/ResultPreviewCommand.h"
#include "product/L10n.h"
#include "product/LogPlacement.h"
#include "product/Settings.h"
#include "product/UITestEnvironment.h"

#include <QApplication>
#include <QCoreApplication>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

// The areas that own commands register their runners here, before the
// dispatcher runs; a command without a runner is refused as not handled.
void registerCommandRunners(CommandDispatcher& dispatcher)
{
    dispatcher.registerRunner(QStringLiteral("--cleanup"),
                              CommandRunner::status(CleanupCLI::runCleanupOnStandardStreams));
    dispatcher.registerRunner(QStringLiteral("--cleanup-file"),
                              CommandRunner::status(CleanupCLI::runCleanupFileOnStandardStreams));
    dispatcher.registerRunner(QStringLiteral("--cleanup-batch"),
                              CommandRunner::status(CleanupCLI::runBatchOnStandardStreams));
    dispatcher.registerRunner(QStringLiteral("--print-system-prompt"),
                              CommandRunner::status(&CleanupCLI::runPrintSystemPrompt));
    dispatcher.registerRunner(
        QStringLiteral("--near-verbatim-check"),
        CommandRunner::flag([](const QStringList& words) { return CleanupCLI::runNearVerbatimCheck(words.first()); }));
    dispatcher.registerRunner(QStringLiteral("--verify"), CommandRunner::status(VerifyCommand::runOnStandardStreams));
    dispatcher.registerRunner(QStringLiteral("--bench-cleanup"),
                              CommandRunner::status(&CleanupBench::runOnStandardStreams));
    dispatcher.registerRunner(QStringLiteral("--translate"),
                              CommandRunner::status(TranslateCommand::runOnStandardStreams));
    dispatcher.registerRunner(QStringLiteral("--translation-kit"),
                              CommandRunner::flag([](const QStringList&) { return TranslationEvalKit::run(); }));
    dispatcher.registerRunner(QStringLiteral("--mic"), CommandRunner::status(MicCommand::runOnStandardStreams));
    dispatcher.registerRunner(QStringLiteral("--transcribe"),
                              CommandRunner::status(TranscribeCommand::runOnStandardStreams));
    dispatcher.registerRunner(QStringLiteral("--overlay-selftest"), CommandRunner::flag(OverlaySelfTest::run));
    dispatcher.registerRunner(QStringLiteral("--result-preview"), CommandRunner::flag(ResultPreviewCommand::run));
}

bool isApplicationMode(const QStringList& arguments)
{
    return arguments.size() < 2 || !LaunchGuard::command(arguments[1]);
}

// Qt aborts when a GUI application finds no display; say what is missing
// instead of crashing.
bool displayAvailable()
{
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsSet("DISPLAY")
        || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

std::unique_ptr<QCoreApplication> makeApplication(const QStringList& arguments, int& argc, char** argv)
{
    // Until the menu-bar shell exists, application mode shows nothing and
    // needs no display.
    const bool gui = !isApplicationMode(arguments)
        && CommandDispatcher::applicationKind(arguments) == CommandRoute::Application::gui;
    if (!gui)
        return std::make_unique<QCoreApplication>(argc, argv);
    if (!displayAvailable()) {
        std::fputs("vorlentic: this command needs a display: set DISPLAY, or QT_QPA_PLATFORM=offscreen.\n", stderr);
        return nullptr;
    }
    return std::make_unique<QApplication>(argc, argv);
}

// A command run has the English interface; the table lives above the
// localisation layer, so its names are handed down once here.
QSet<QString> commandNames()
{
    QSet<QString> names;
    for (const auto& entry : LaunchGuard::commands()) {
        names.insert(entry.name);
        if (entry.alias)
            names.insert(*entry.alias);
    }
    return names;
}

int runApplicationMode()
{
    Log::info(QStringLiteral("Vorlentic %1 starting (pid %2)")
                  .arg(AppBundle::shared().shortVersion())
                  .arg(qint64(::getpid())));
    Log::flush();
    std::fputs("The menu-bar application is not part of this build yet.\n", stderr);
    return 0;
}

}

int main(int argc, char** argv)
{
    ProcessContext::save(argc, argv);
    Log::setPlaceResolver(&LogPlacement::resolve);
    CleanupLayoutServices::install();
    // A cleanup handed no client gets the one the settings, keys and sign-in choose.
    CleanupModelSource::install(
        [](const Settings& settings) { return LLMFactory::make(settings.cleanupModel(), settings); });
    const QStringList arguments = LaunchGuard::checked(ProcessContext::arguments());

    auto& dispatcher = CommandDispatcher::shared();
    registerCommandRunners(dispatcher);
    // A command no runner handles, or a commands-only build started as the
    // application, is refused here, before any Qt object exists.
    if (!dispatcher.handlesArguments(arguments))
        LaunchGuard::confirmAppMode(arguments);

    // Before anything logs: a fixture run's log goes to its own folder.
    UITestEnvironment::setFixtureHarnessArguments(LaunchGuard::fixtureHarnessArguments());
    L10n::setCommandNames(commandNames());
    // A command-line tool reads the user's settings and changes none of
    // them: the settings file is never rewritten by it.
    if (!isApplicationMode(arguments)
        && CommandDispatcher::applicationKind(arguments) == CommandRoute::Application::core)
        JsonFileDefaults::setSharedAccess(JsonFileDefaults::Access::readOnly);
    const auto app = makeApplication(arguments, argc, argv);
    if (!app)
        return 1;

    const DispatchOutcome outcome = dispatcher.dispatch(arguments);
    switch (outcome.kind) {
    case DispatchOutcome::Kind::handled:
        return 0;
    case DispatchOutcome::Kind::exit:
        return outcome.status;
    case DispatchOutcome::Kind::notHandled:
        break;
    }

    LaunchGuard::confirmAppMode(arguments);
    return runApplicationMode();
}
