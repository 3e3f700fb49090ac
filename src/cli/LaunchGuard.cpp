#include "cli/LaunchGuard.h"

#include "cli/StandardStreams.h"

#include <QFileInfo>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace LaunchGuard {

namespace {

QList<Entry> buildTable()
{
    const QStringList cleanupFamily{u"--cleanup"_s, u"--cleanup-file"_s, u"--cleanup-batch"_s,
                                    u"--print-system-prompt"_s};
    const QStringList vynEval{u"--vyn-eval-check"_s, u"--vyn-eval-route"_s};
    // One row per line keeps the table readable as a table.
    // clang-format off
    return {
        // Commands: valid only as the first argument.
        Entry::command(QStringLiteral("--version"), std::nullopt, Role::tool, SafeRun::allowed(),
                       QStringLiteral("print the version")),
        Entry::command(QStringLiteral("--help"), QStringLiteral("-h"), Role::tool, SafeRun::allowed(),
                       QStringLiteral("print the command summary")),
        Entry::command(QStringLiteral("--selftest"), std::nullopt, Role::harness, SafeRun::allowed(),
                       QStringLiteral("[--only SUITE]... [--repeat N] [--seed S] [--report JSON_PATH]  offline checks")),
        Entry::command(QStringLiteral("--insertion-host-test"), std::nullopt, Role::harness, SafeRun::refused(QStringLiteral("drives Chrome (another app) with the production inserter")),
                       QStringLiteral("--case NAME --report JSON_PATH")),
        Entry::command(QStringLiteral("--hosted-selftest"), std::nullopt, Role::harness, SafeRun::allowed(),
                       QStringLiteral("... --ui-test  hosted-service fixture")),
        Entry::command(QStringLiteral("--account-ui-test"), std::nullopt, Role::harness, SafeRun::allowed(),
                       QStringLiteral("--ui-test OUTPUT_DIRECTORY  account sign-in UI fixture")),
        Entry::command(QStringLiteral("--archive-lease-fixture"), std::nullopt, Role::harness, SafeRun::allowed(),
                       QStringLiteral("DIR READY_FILE  cross-process fixture")),
        Entry::command(QStringLiteral("--controller-selftest"), std::nullopt, Role::harness, SafeRun::allowed(),
                       QStringLiteral("[--only SUITE]... [--repeat N] [--seed S] [--report JSON_PATH]  controller checks")),
        Entry::command(QStringLiteral("--cleanup"), std::nullopt, Role::tool, SafeRun::allowed(),
                       QStringLiteral("\"text\" [cleanup flags]")),
        Entry::command(QStringLiteral("--cleanup-file"), std::nullopt, Role::tool, SafeRun::allowed(),
                       QStringLiteral("PATH [--report JSON_PATH] [cleanup flags]")),
        Entry::command(QStringLiteral("--print-system-prompt"), std::nullopt, Role::tool, SafeRun::allowed(),
                       QStringLiteral("[cleanup flags]")),
        Entry::command(QStringLiteral("--near-verbatim-check"), std::nullopt, Role::tool, SafeRun::allowed(),
                       QStringLiteral("PAIRS.json")),
        Entry::command(QStringLiteral("--cleanup-batch"), std::nullopt, Role::tool, SafeRun::allowed(),
                       QStringLiteral("IN.json OUT.json [--concurrency N] [cleanup flags]")),
        Entry::command(QStringLiteral("--verify"), std::nullopt, Role::tool, SafeRun::refused(QStringLiteral("takes a key on the command line")),
                       QStringLiteral("PROVIDER KEY|-  (-: the key from standard input)")),
        Entry::command(QStringLiteral("--overlay-smooth-selftest"), std::nullopt, Role::harness, SafeRun::allowed(),
                       QStringLiteral("[background] [--report JSON_PATH]  off-screen floating-bar transitions")),
        Entry::command(QStringLiteral("--overlay-transition-demo"), std::nullopt, Role::harness, SafeRun::refused(QStringLiteral("visible transition demo unless explicitly placed offscreen; coordinate before visible use")),
                       QStringLiteral("[rounds=N] [pause=SECONDS] [screen=INDEX] [offscreen]")),
        Entry::command(QStringLiteral("--overlay-bar-snapshots"), std::nullopt, Role::harness, SafeRun::allowed(),
                       QStringLiteral("--ui-test OUTPUT_DIRECTORY [--regression-before]  off-screen production floating-bar matrix in ten languages")),
        Entry::command(QStringLiteral("--overlay-selftest"), std::nullopt, Role::harness, SafeRun::allowed(),
                       QStringLiteral("native overlay checks")),
        Entry::command(QStringLiteral("--localization-snapshots"), std::nullopt, Role::harness, SafeRun::allowed(),
                       QStringLiteral("OUTPUT_DIRECTORY  off-screen localized native fixtures")),
        Entry::command(QStringLiteral("--portal-snapshots"), std::nullopt, Role::harness, SafeRun::allowed(),
                       QStringLiteral("--ui-test OUTPUT_DIRECTORY  off-screen portal pages, themes, sizes and languages")),
        Entry::command(QStringLiteral("--button-interaction-fixture"), std::nullopt, Role::harness, SafeRun::refused(QStringLiteral("opens a synthetic native window; isolated CI desktop only")),
                       QStringLiteral("--ui-test ABSOLUTE_OUTPUT_DIRECTORY  isolated native button interactions")),
        Entry::command(QStringLiteral("--verifier-transport-benchmark"), std::nullopt, Role::harness, SafeRun::allowed(),
                       QStringLiteral("OUT_JSON  paired synthetic verifier transport requests")),
        Entry::command(QStringLiteral("--latency-next"), std::nullopt, Role::harness, SafeRun::allowed(),
                       QStringLiteral("IN_JSON OUT_JSON  isolated edit and fallback comparison")),
        Entry::command(QStringLiteral("--cleanup-overlap-benchmark"), std::nullopt, Role::harness, SafeRun::allowed(),
                       QStringLiteral("IN_JSON OUT_JSON  synthetic pause-time cleanup comparison")),
        Entry::command(QStringLiteral("--audio-overlap-benchmark"), std::nullopt, Role::harness, SafeRun::allowed(),
                       QStringLiteral("IN_JSON OUT_JSON  paired synthetic-audio pause cleanup comparison")),
        Entry::command(QStringLiteral("--sol-tier-probe"), std::nullopt, Role::harness, SafeRun::allowed(),
                       QStringLiteral("OUT_JSON  exact model and tier synthetic access probe")),
        Entry::command(QStringLiteral("--latency-pilot"), std::nullopt, Role::harness, SafeRun::allowed(),
                       QStringLiteral("IN_JSON OUT_JSON  isolated synthetic writer/Vyn comparison")),
        Entry::command(QStringLiteral("--result-preview"), std::nullopt, Role::harness, SafeRun::refused(QStringLiteral("interactive: waits up to 120 s for a click and can replace the clipboard")),
                       QStringLiteral("[--dismiss-only]")),
        Entry::command(QStringLiteral("--vyn-eval-check"), std::nullopt, Role::tool, SafeRun::allowed(),
                       QStringLiteral("IN.json OUT.json [options]")),
        Entry::command(QStringLiteral("--vyn-eval-route"), std::nullopt, Role::tool, SafeRun::allowed(),
                       QStringLiteral("IN.json OUT.json [options]")),
        Entry::command(QStringLiteral("--bench-cleanup"), std::nullopt, Role::tool, SafeRun::allowed(),
                       QStringLiteral("time clean-up strategies")),
        Entry::command(QStringLiteral("--translate"), std::nullopt, Role::tool, SafeRun::allowed(),
                       QStringLiteral("LANGCODE \"text\"")),
        Entry::command(QStringLiteral("--translation-kit"), std::nullopt, Role::tool, SafeRun::allowed(),
                       QStringLiteral("< OPERATIONS.json  offline translation prompts and checks for the eval")),
        Entry::command(QStringLiteral("--capture-probe"), std::nullopt, Role::harness, SafeRun::refused(QStringLiteral("opens real audio inputs")),
                       QStringLiteral("NAME SECONDS [NAME SECONDS ...] [--keep-warm]")),
        Entry::command(QStringLiteral("--mic"), std::nullopt, Role::tool, SafeRun::refused(QStringLiteral("opens the real microphone")),
                       QStringLiteral("[SECONDS]")),
        Entry::command(QStringLiteral("--dictation-sequence-test"), std::nullopt, Role::harness, SafeRun::allowed(),
                       QStringLiteral("--report JSON_PATH")),
        Entry::command(QStringLiteral("--transcribe"), std::nullopt, Role::tool, SafeRun::allowed(),
                       QStringLiteral("file.wav [options]")),
        Entry::command(QStringLiteral("--dictionary-acceptance-fixture"), std::nullopt, Role::harness, SafeRun::refused(QStringLiteral("opens its own synthetic window and learned notice and launches one bounded private child; run only when coordinated")),
                       QStringLiteral("--report FRESH_ROOT/report.json  isolated D27 relaunch and D34 dictionary fixture")),
        Entry::command(QStringLiteral("--physical-retyped-term-fixture"), std::nullopt, Role::harness, SafeRun::refused(QStringLiteral("opens a fresh synthetic TextEdit document and waits for physical keyboard input; coordinate with the human")),
                       QStringLiteral("--report JSON_PATH  private physical Zek-to-Zeck learning fixture")),
        Entry::command(QStringLiteral("--quive-native-fixture"), std::nullopt, Role::harness, SafeRun::refused(QStringLiteral("opens its own window and needs Accessibility trust; run only when coordinated")),
                       QStringLiteral("--report JSON_PATH  native synthetic insertion, learning and notice fixture")),
        Entry::command(QStringLiteral("--quive-native-copy-fixture"), std::nullopt, Role::harness, SafeRun::refused(QStringLiteral("opens its own window and Copy card and needs Accessibility trust; run only when coordinated")),
                       QStringLiteral("--report JSON_PATH  native synthetic Copy fallback (L09) fixture")),
        Entry::command(QStringLiteral("--quive-ack-delivery-benchmark"), std::nullopt, Role::harness, SafeRun::refused(QStringLiteral("opens its own window, needs Accessibility trust and, without --fake-provider, calls the provider; run only when coordinated")),
                       QStringLiteral("IN_JSON OUT_JSON [--fake-provider]  acknowledged-delivery fixture (stop-to-confirmed-text, L15)")),
        Entry::command(QStringLiteral("--cleanup-h2-benchmark"), std::nullopt, Role::harness, SafeRun::refused(QStringLiteral("calls the provider unless --fake-client; run only under both provider locks when coordinated")),
                       QStringLiteral("IN_JSON OUT_JSONL [--fake-client]  pinned in-memory cleanup-only trials (H2)")),
        // Launch options of the application, also accepted after any command.
        Entry::launchOption(QStringLiteral("--ui-test"), false, QStringLiteral("preview with a private data folder")),
        Entry::launchOption(QStringLiteral("--simulate"), false, QStringLiteral("mock transcriber; nothing is typed")),
        Entry::launchOption(QStringLiteral("--mock"), false, QStringLiteral("mock transcriber")),
        Entry::launchOption(QStringLiteral("--show"), true, QStringLiteral("open a window at launch")),
        Entry::launchOption(QStringLiteral("--diagnose-shortcuts"), false, QStringLiteral("log shortcut metadata")),
        Entry::launchOption(QStringLiteral("--setup-step"), true, QStringLiteral("preview a setup step (with --ui-test)")),
        Entry::launchOption(QStringLiteral("--setup-permissions-missing"), false, QStringLiteral("preview missing permissions (with --ui-test)")),
        // Options that belong to the commands listed in their row.
        Entry::option(QStringLiteral("--only"), {u"--selftest"_s, u"--controller-selftest"_s}, true),
        Entry::option(QStringLiteral("--repeat"), {u"--selftest"_s, u"--controller-selftest"_s}, true),
        Entry::option(QStringLiteral("--seed"), {u"--selftest"_s, u"--controller-selftest"_s}, true),
        Entry::option(QStringLiteral("--report"), {u"--overlay-smooth-selftest"_s, u"--selftest"_s, u"--controller-selftest"_s, u"--cleanup-file"_s, u"--transcribe"_s, u"--dictation-sequence-test"_s, u"--insertion-host-test"_s, u"--hosted-selftest"_s, u"--quive-native-fixture"_s, u"--quive-native-copy-fixture"_s, u"--physical-retyped-term-fixture"_s, u"--dictionary-acceptance-fixture"_s}, true),
        Entry::option(QStringLiteral("--regression-before"), {u"--overlay-bar-snapshots"_s}, false),
        Entry::option(QStringLiteral("--reopen-root"), {u"--dictionary-acceptance-fixture"_s}, true),
        Entry::option(QStringLiteral("--dismiss-only"), {u"--result-preview"_s}, false),
        Entry::option(QStringLiteral("--realtime"), {u"--transcribe"_s}, false),
        Entry::option(QStringLiteral("--inject-disconnect-after"), {u"--transcribe"_s}, true),
        Entry::option(QStringLiteral("--retry-recovery"), {u"--transcribe"_s}, false),
        Entry::option(QStringLiteral("--archive-root"), {u"--transcribe"_s}, true),
        Entry::option(QStringLiteral("--keep-warm"), {u"--capture-probe"_s}, false),
        Entry::option(QStringLiteral("--case"), {u"--insertion-host-test"_s}, true),
        Entry::option(QStringLiteral("--fake-client"), {u"--cleanup-h2-benchmark"_s}, false),
        Entry::option(QStringLiteral("--fake-provider"), {u"--quive-ack-delivery-benchmark"_s}, false),
        Entry::option(QStringLiteral("--mode"), cleanupFamily, true),
        Entry::option(QStringLiteral("--prompt-file"), cleanupFamily, true),
        Entry::option(QStringLiteral("--system-prompt-file"), cleanupFamily, true),
        Entry::option(QStringLiteral("--light-prompt-file"), cleanupFamily, true),
        Entry::option(QStringLiteral("--verifier-file"), cleanupFamily, true),
        Entry::option(QStringLiteral("--repair-file"), cleanupFamily, true),
        Entry::option(QStringLiteral("--no-repair"), cleanupFamily, false),
        Entry::option(QStringLiteral("--app-styles-file"), cleanupFamily, true),
        Entry::option(QStringLiteral("--app"), cleanupFamily, true),
        Entry::option(QStringLiteral("--continues"), cleanupFamily, false),
        Entry::option(QStringLiteral("--no-fast-path"), cleanupFamily, false),
        Entry::option(QStringLiteral("--vyn"), cleanupFamily, false),
        Entry::option(QStringLiteral("--no-vyn"), cleanupFamily, false),
        Entry::option(QStringLiteral("--no-hedge"), cleanupFamily, false),
        Entry::option(QStringLiteral("--simulate-early"), {u"--cleanup-batch"_s}, false),
        Entry::option(QStringLiteral("--concurrency"), {u"--cleanup-batch"_s, u"--vyn-eval-check"_s, u"--vyn-eval-route"_s}, true),
        Entry::option(QStringLiteral("--timeout"), vynEval, true),
        Entry::option(QStringLiteral("--limit"), vynEval, true),
        Entry::option(QStringLiteral("--accept-same"), vynEval, true),
        Entry::option(QStringLiteral("--accept-max-violation"), vynEval, true),
        Entry::option(QStringLiteral("--reject-same"), vynEval, true),
        Entry::option(QStringLiteral("--reject-violation"), vynEval, true),
    };
    // clang-format on
}

QList<Entry> rowsOfKind(Kind kind)
{
    QList<Entry> rows;
    for (const auto& entry : table())
        if (entry.kind == kind)
            rows << entry;
    return rows;
}

QSet<QString> namesOf(const QList<Entry>& rows)
{
    QSet<QString> names;
    for (const auto& entry : rows)
        names.insert(entry.name);
    return names;
}

QString buildUsage()
{
    QStringList lines{
        QStringLiteral("usage: Vorlentic COMMAND [ARGUMENTS]   (a command must be the first argument)"),
        QStringLiteral("       Vorlentic [LAUNCH OPTIONS]      (starts the app)"),
        QStringLiteral("commands:"),
    };
    for (const auto& entry : commands()) {
        QString line = QStringLiteral("  ") + entry.name;
        if (entry.alias)
            line += QStringLiteral(", ") + *entry.alias;
        lines << line + QStringLiteral("  ") + entry.usage;
    }
    lines << QStringLiteral("launch options:");
    for (const auto& entry : launchOptions()) {
        QString line = QStringLiteral("  ") + entry.name;
        if (entry.takesValue)
            line += QStringLiteral(" VALUE");
        lines << line + QStringLiteral("  ") + entry.usage;
    }
    return lines.join(QLatin1Char('\n'));
}

bool isDoubleDash(const QString& argument)
{
    return argument.startsWith(QLatin1String("--"));
}

const QString& scratchRefusal()
{
    static const QString message = QStringLiteral("scratch build: commands only. This build never starts the app.");
    return message;
}

Decision decideAppMode(const QStringList& remaining, bool scratch)
{
    // Values of launch options are not skipped: a value that looks like an
    // option is checked as one.
    for (const auto& argument : remaining) {
        if (!isDoubleDash(argument) || launchOptionNames().contains(argument))
            continue;
        if (commandNames().contains(argument))
            return Decision::refuse(unknownOptionStatus,
                                    argument
                                        + QStringLiteral(" must be the first argument; put options "
                                                         "such as -AppleLanguages after it."));
        return Decision::refuse(unknownOptionStatus,
                                QStringLiteral("unknown option ") + argument + QStringLiteral("."));
    }
    if (scratch)
        return Decision::refuse(scratchAppModeStatus, scratchRefusal());
    return Decision::app();
}

const Entry* optionRow(const QString& argument, const QString& command)
{
    for (const auto& entry : commandOptions())
        if (entry.name == argument && entry.commands.contains(command))
            return &entry;
    for (const auto& entry : launchOptions())
        if (entry.name == argument)
            return &entry;
    return nullptr;
}

Decision decideCommandMode(const QString& command, const QStringList& remaining)
{
    for (qsizetype i = 1; i < remaining.size(); ++i) {
        const auto& argument = remaining[i];
        if (!isDoubleDash(argument))
            continue;
        const Entry* row = optionRow(argument, command);
        if (!row)
            return Decision::refuse(unknownOptionStatus,
                                    QStringLiteral("unknown option ") + argument + QStringLiteral(" for ") + command
                                        + QStringLiteral("."));
        // A value that looks like an option is left to be checked as one.
        if (row->takesValue && i + 1 < remaining.size() && !isDoubleDash(remaining[i + 1]))
            ++i;
    }
    return Decision::runCommand(command);
}

[[noreturn]] void exitRefused(int status, const QString& message)
{
    StandardStreams::writeErr(refusalText(message).toUtf8());
    std::exit(status);
}

}

QString rawValue(Kind kind)
{
    return ::rawValue(kind);
}

std::optional<Kind> kindFromRaw(const QString& raw)
{
    return fromRaw<Kind>(raw);
}

QString rawValue(Role role)
{
    return ::rawValue(role);
}

std::optional<Role> roleFromRaw(const QString& raw)
{
    return fromRaw<Role>(raw);
}

Entry Entry::command(const QString& name, const std::optional<QString>& alias, Role role, const SafeRun& safeRun,
                     const QString& usage)
{
    return {Kind::command, name, alias, role, safeRun, false, usage, {}};
}

Entry Entry::launchOption(const QString& name, bool takesValue, const QString& usage)
{
    return {Kind::launchOption, name, std::nullopt, Role::tool, SafeRun::allowed(), takesValue, usage, {}};
}

Entry Entry::option(const QString& name, const QStringList& of, bool takesValue)
{
    return {Kind::option, name, std::nullopt, Role::tool, SafeRun::allowed(), takesValue, {}, of};
}

const QList<Entry>& table()
{
    static const QList<Entry> rows = buildTable();
    return rows;
}

const QList<Entry>& commands()
{
    static const QList<Entry> rows = rowsOfKind(Kind::command);
    return rows;
}

const QList<Entry>& launchOptions()
{
    static const QList<Entry> rows = rowsOfKind(Kind::launchOption);
    return rows;
}

const QList<Entry>& commandOptions()
{
    static const QList<Entry> rows = rowsOfKind(Kind::option);
    return rows;
}

const QSet<QString>& commandNames()
{
    static const QSet<QString> names = namesOf(commands());
    return names;
}

const QSet<QString>& launchOptionNames()
{
    static const QSet<QString> names = namesOf(launchOptions());
    return names;
}

const QHash<QString, QString>& aliases()
{
    static const QHash<QString, QString> map = [] {
        QHash<QString, QString> result;
        for (const auto& entry : commands())
            if (entry.alias)
                result.insert(*entry.alias, entry.name);
        return result;
    }();
    return map;
}

const QSet<QString>& fixtureHarnessArguments()
{
    static const QSet<QString> names = [] {
        QSet<QString> result;
        for (const auto& entry : commands())
            if (entry.role == Role::harness)
                result.insert(entry.name);
        return result;
    }();
    return names;
}

const QStringList& safeRunCommands()
{
    static const QStringList names = [] {
        QStringList result;
        for (const auto& entry : commands())
            if (entry.safeRun.isAllowed())
                result << entry.name;
        return result;
    }();
    return names;
}

const QString& usage()
{
    static const QString text = buildUsage();
    return text;
}

std::optional<QString> command(const QString& named)
{
    if (commandNames().contains(named))
        return named;
    const auto alias = aliases().constFind(named);
    if (alias != aliases().constEnd())
        return *alias;
    return std::nullopt;
}

Decision decide(const QStringList& arguments, bool scratch)
{
    const QStringList remaining = arguments.mid(1);
    if (remaining.isEmpty())
        return scratch ? Decision::refuse(scratchAppModeStatus, scratchRefusal()) : Decision::app();
    if (const auto name = command(remaining.first()))
        return decideCommandMode(*name, remaining);
    return decideAppMode(remaining, scratch);
}

bool scratchMark(const AppBundle& bundle)
{
    const auto flag = bundle.info.value(QLatin1String(scratchInfoKey));
    if (flag.isBool() && flag.toBool())
        return true;
    if (bundle.executablePath.isEmpty())
        return false;
    return QFileInfo::exists(bundle.executablePath + QLatin1String(scratchMarkerSuffix));
}

QStringList checked(const QStringList& arguments, const AppBundle& bundle)
{
    const Decision decision = decide(arguments, scratchMark(bundle));
    if (decision.kind == Decision::Kind::refuse)
        exitRefused(decision.status, decision.message);
    return arguments;
}

void confirmAppMode(const QStringList& arguments, const AppBundle& bundle)
{
    const Decision decision = decide(arguments, scratchMark(bundle));
    switch (decision.kind) {
    case Decision::Kind::app:
        return;
    case Decision::Kind::refuse:
        exitRefused(decision.status, decision.message);
    case Decision::Kind::command:
        exitRefused(unknownOptionStatus, decision.command + QStringLiteral(" is not handled by this build."));
    }
}

QString refusalText(const QString& message)
{
    return QStringLiteral("error: ") + message + QStringLiteral(" Nothing was started.\n") + usage()
        + QStringLiteral("\n[") + QLatin1String(marker) + QStringLiteral("]\n");
}

}
