// Program entry. The launch guard sees the untouched arguments before any Qt
// object exists; a refusal ends the process before anything is started.
#include "app/ApplicationMode.h"
#include "cleanup/pipeline/CleanupModelSource.h"
#include "cleanup/pipeline/RuleWarmup.h"
#include "cli/CleanupBatchCommand.h"
#include "cli/CleanupBench.h"
#include "cli/CleanupCLI.h"
#include "cli/CleanupCommand.h"
#include "cli/CommandDispatcher.h"
#include "cli/LaunchGuard.h"
#include "cli/MicCommand.h"
#include "cli/StandardStreams.h"
#include "cli/TranscribeCommand.h"
#include "cli/TranslateCommand.h"
#include "cli/TranslationKitCommand.h"
#include "cli/VerifyCommand.h"
#include "core/io/ProcessContext.h"
#include "core/log/Log.h"
#include "core/process/HeapRetention.h"
#include "core/store/JsonFileDefaults.h"
#include "engines/LLMFactory.h"
#include "learning/notice/LearnedNoticePlacement.h"
#include "overlay/commands/OverlaySelfTest.h"
#include "overlay/commands/ResultPreviewCommand.h"
#include "overlay/panel/OverlayPanel.h"
#include "product/L10n.h"
#include "product/LogPlacement.h"
#include "product/Settings.h"
#include "product/UITestEnvironment.h"

#include <QApplication>
#include <QCoreApplication>
#include <memory>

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
    dispatcher.registerRunner(QStringLiteral("--translation-kit"), CommandRunner::flag([](const QStringList&) {
                                  return TranslationKitCommand::runOnStandardStreams();
                              }));
    dispatcher.registerRunner(QStringLiteral("--mic"), CommandRunner::status(MicCommand::runOnStandardStreams));
    dispatcher.registerRunner(QStringLiteral("--transcribe"),
                              CommandRunner::status(TranscribeCommand::runOnStandardStreams));
    dispatcher.registerRunner(QStringLiteral("--overlay-selftest"), CommandRunner::flag(OverlaySelfTest::run));
    dispatcher.registerRunner(QStringLiteral("--result-preview"), CommandRunner::flag(ResultPreviewCommand::run));
}

// The learning area's placement of the word-learned notice, for the overlay
// below it. The rule works with y pointing up; flipping every rectangle about
// one line keeps what is above and below, so any line serves.
std::optional<QRectF> placeLearnedNotice(const QRectF& bar, const QRectF& visible, const std::optional<QRectF>& caret)
{
    const auto flip = [](const QRectF& r) { return QRectF(r.x(), -r.y() - r.height(), r.width(), r.height()); };
    const auto placed = LearnedNoticePlacement::frame(flip(bar), flip(visible),
                                                      caret ? std::optional<QRectF>(flip(*caret)) : std::nullopt);
    if (!placed)
        return std::nullopt;
    return flip(*placed);
}

bool isApplicationMode(const QStringList& arguments)
{
    return arguments.size() < 2 || !LaunchGuard::command(arguments[1]);
}

// The runs that clean dictated text: the application and the cleanup
// commands. Only they warm the cleanup rules; a command such as --version
// pays nothing for them.
bool cleansText(const QStringList& arguments)
{
    static const QStringList commands{QStringLiteral("--cleanup"), QStringLiteral("--cleanup-file"),
                                      QStringLiteral("--cleanup-batch"), QStringLiteral("--bench-cleanup"),
                                      QStringLiteral("--near-verbatim-check")};
    return isApplicationMode(arguments) || commands.contains(arguments[1]);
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
    // The application lives in the desktop's status area; commands that
    // draw need the display too.
    const bool gui = isApplicationMode(arguments)
        || CommandDispatcher::applicationKind(arguments) == CommandRoute::Application::gui;
    if (!gui)
        return std::make_unique<QCoreApplication>(argc, argv);
    if (!displayAvailable()) {
        StandardStreams::err(isApplicationMode(arguments)
                                 ? QStringLiteral("vorlentic: the application needs a display: set DISPLAY.")
                                 : QStringLiteral("vorlentic: this command needs a display: set DISPLAY, or "
                                                  "QT_QPA_PLATFORM=offscreen."));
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

}

int main(int argc, char** argv)
{
    ProcessContext::save(argc, argv);
    // Before the first allocation that matters: every dictation finds the
    // memory its checks freed still mapped.
    HeapRetention::keepFreedMemory();
    Log::setPlaceResolver(&LogPlacement::resolve);
    // A cleanup handed no client gets the one the settings, keys and sign-in choose.
    CleanupModelSource::install(
        [](const Settings& settings) { return LLMFactory::make(settings.cleanupModel(), settings); });
    OverlayPanel::learnedPlacement() = &placeLearnedNotice;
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
    // The rules compile their patterns on a pool thread while the user
    // speaks, so the first dictation pays no more than the second.
    if (cleansText(arguments))
        RuleWarmup::start();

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
    return ApplicationMode::run(arguments);
}
