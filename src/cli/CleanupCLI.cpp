#include "cli/CleanupCLI.h"

#include "cleanup/pipeline/CleanupPipeline.h"
#include "cleanup/prompts/CleanupPrompt.h"
#include "cleanup/prompts/FullRewriteTemplate.h"
#include "cleanup/prompts/PromptOverrides.h"
#include "cli/StandardStreams.h"
#include "core/error/FileError.h"
#include "core/io/BoundedRead.h"
#include "core/text/Utf8Validation.h"
#include "product/Settings.h"
#include <variant>

using namespace Qt::StringLiterals;

namespace {
struct LoadError {
    QString message;
};

// The trimmed text of a prompt file, or the parser's message.
std::variant<QString, LoadError> loadPrompt(const QString& flag, const QString& path)
{
    const auto cannotRead = [&](const QString& why) { return LoadError{u"Could not read "_s + path + u": "_s + why}; };
    QByteArray bytes;
    try {
        bytes = BoundedRead::regularFile(path, CleanupCLI::promptFileLimit);
    } catch (const FileError& error) {
        return cannotRead(error.description());
    }
    if (const auto offset = Utf8Validation::firstInvalidByte(bytes))
        return cannotRead(u"the file is not UTF-8 text (invalid byte at offset %1)"_s.arg(*offset));
    const QString text = QString::fromUtf8(bytes);
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return LoadError{flag + u" file is empty"_s};
    return trimmed;
}

std::optional<QString>* overrideFor(const QString& flag)
{
    if (flag == u"--prompt-file")
        return &PromptOverrides::fullRewrite();
    if (flag == u"--light-prompt-file")
        return &PromptOverrides::lightCleanup();
    if (flag == u"--verifier-file")
        return &PromptOverrides::verifier();
    if (flag == u"--repair-file")
        return &PromptOverrides::repair();
    if (flag == u"--app-styles-file")
        return &PromptOverrides::appStyles();
    return nullptr;
}

QString templateMessage(const QStringList& problems)
{
    QStringList known;
    for (const QString& name : FullRewriteTemplate::placeholders())
        known << u"{{"_s + name + u"}}"_s;
    return u"--system-prompt-file: "_s + problems.join(u"; "_s) + u". Known placeholders: "_s + known.join(u' ');
}
}

namespace CleanupCLI {

DictationMode Options::mode(const Settings& settings) const
{
    if (modeName == u"full")
        return DictationMode::rewrite;
    if (modeName == u"light")
        return DictationMode::clean;
    if (modeName == u"verbatim")
        return DictationMode::verbatim;
    return settings.dictationMode() == DictationMode::rewrite ? DictationMode::rewrite : DictationMode::clean;
}

CleanupPipeline::Request Options::request(const QString& raw, DictationMode mode, const Settings& settings,
                                          const std::optional<QString>& bundleID,
                                          const std::optional<QString>& rewritePromptOverride) const
{
    CleanupPipeline::Request r;
    r.raw = raw;
    r.mode = mode;
    r.rewritePromptOverride = rewritePromptOverride.value_or(settings.rewritePromptOverride());
    r.bundleID = bundleID ? bundleID : this->bundleID;
    r.continuesSentence = continues;
    r.allowFastPath = fastPath;
    return r;
}

Options parse(const QStringList& arguments)
{
    Options o;
    qsizetype i = 0;
    while (i < arguments.size() && !o.error) {
        const QString& word = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        const QString value = hasValue ? arguments[i + 1] : QString();
        if (word == u"--mode") {
            if (hasValue && (value == u"full" || value == u"light" || value == u"verbatim"))
                o.modeName = value;
            else
                o.error = u"--mode must be full, light or verbatim"_s;
            i += 2;
        } else if (word == u"--system-prompt-file" || overrideFor(word)) {
            if (!hasValue) {
                o.error = word + u" needs a file path"_s;
                break;
            }
            auto loaded = loadPrompt(word, value);
            if (auto* failure = std::get_if<LoadError>(&loaded)) {
                o.error = failure->message;
                if (auto* target = overrideFor(word))
                    target->reset();
            } else if (word == u"--system-prompt-file") {
                const QString& text = std::get<QString>(loaded);
                const QStringList problems = FullRewriteTemplate::problems(text);
                if (problems.isEmpty())
                    PromptOverrides::fullRewriteSystem() = text;
                else
                    o.error = templateMessage(problems);
            } else {
                *overrideFor(word) = std::get<QString>(loaded);
            }
            i += 2;
        } else if (word == u"--app" || word == u"--report") {
            auto& field = word == u"--app" ? o.bundleID : o.reportPath;
            field = hasValue ? std::optional<QString>(value) : std::nullopt;
            i += 2;
        } else if (word == u"--concurrency") {
            bool ok = false;
            const int n = hasValue ? value.toInt(&ok, 10) : 0;
            if (!ok || n < 1)
                o.error = u"--concurrency needs a positive number"_s;
            else
                o.concurrency = std::min(n, 32);
            i += 2;
        } else {
            if (word == u"--no-repair")
                o.repair = false;
            else if (word == u"--continues")
                o.continues = true;
            else if (word == u"--no-fast-path")
                o.fastPath = false;
            else if (word == u"--vyn")
                o.vyn = true;
            else if (word == u"--no-vyn")
                o.vyn = false;
            else if (word == u"--no-hedge")
                o.hedging = false;
            else if (word == u"--simulate-early")
                o.simulateEarly = true;
            else
                o.positional << word;
            ++i;
        }
    }
    return o;
}

std::optional<QString> systemPrompt(const Options& options)
{
    const Settings& settings = Settings::shared();
    const DictationMode mode = options.mode(settings);
    if (mode == DictationMode::verbatim)
        return std::nullopt;
    CleanupPipeline::Request request;
    request.mode = mode;
    request.rewritePromptOverride = settings.rewritePromptOverride();
    request.bundleID = options.bundleID;
    request.continuesSentence = options.continues;
    request.allowFastPath = options.fastPath;
    return CleanupPrompt::system(CleanupPipeline::context(request, settings));
}

int runPrintSystemPrompt(const QStringList& arguments)
{
    const Options options = parse(arguments);
    if (options.error) {
        // A usage error, as for the other cleanup commands.
        StandardStreams::err(*options.error);
        return 64;
    }
    const auto prompt = systemPrompt(options);
    if (!prompt) {
        StandardStreams::err(u"Verbatim mode sends no prompt."_s);
        return 1;
    }
    StandardStreams::out(*prompt);
    return 0;
}
}
