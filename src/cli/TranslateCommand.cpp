#include "cli/TranslateCommand.h"

#include "cleanup/translation/Translator.h"
#include "cli/MainThreadWait.h"
#include "cli/StandardStreams.h"
#include "core/error/ErrorText.h"
#include "core/time/LiveClock.h"
#include "engines/LLMFactory.h"
#include "product/Settings.h"
#include "product/TranslationLanguage.h"

#include <optional>

namespace TranslateCommand {

namespace {

struct Outcome {
    std::optional<Translator::Translation> translation;
    QString error;
    qint64 elapsedMs = 0;
};

QCoro::Task<Outcome> translateOnce(QString text, TranslationLanguage target, Settings* settings,
                                   std::function<std::shared_ptr<const LLMClient>(Settings&)> make)
{
    Clock& clock = LiveClock::shared();
    const Clock::Duration started = clock.uptime();
    Outcome outcome;
    try {
        std::shared_ptr<const LLMClient> client = make(*settings);
        auto translating = Translator::translate(text, target, *settings, requestTimeout, std::move(client));
        outcome.translation = co_await translating;
    } catch (...) {
        outcome.error = ErrorText::userTextOf(std::current_exception());
    }
    outcome.elapsedMs = std::chrono::duration_cast<std::chrono::milliseconds>(clock.uptime() - started).count();
    co_return outcome;
}

std::shared_ptr<const LLMClient> factoryClient(Settings& settings)
{
    return LLMFactory::make(settings.cleanupModel(), settings);
}

}

QString usage()
{
    return QStringLiteral("usage: --translate LANGCODE \"text\"");
}

int run(const QStringList& arguments, const Environment& environment)
{
    if (arguments.size() < 2) {
        environment.err(usage());
        return 64;
    }
    const TranslationLanguage target = TranslationLanguage::find(arguments[0]);
    const QString text = arguments.mid(1).join(QLatin1Char(' '));
    Settings* settings = environment.settings ? environment.settings : &Settings::shared();
    auto make = environment.makeClient ? environment.makeClient : factoryClient;

    const std::optional<Outcome> outcome
        = MainThreadWait::wait([&] { return translateOnce(text, target, settings, make); }, budget);
    if (!outcome) {
        environment.err(QStringLiteral("error: no translation within %1 seconds").arg(budget.count()));
        return 1;
    }
    if (!outcome->translation) {
        environment.err(QStringLiteral("error: ") + outcome->error);
        return 1;
    }
    environment.out(QStringLiteral("model:      ") + outcome->translation->clientName + QStringLiteral("  (")
                    + QString::number(outcome->elapsedMs) + QStringLiteral(" ms)"));
    environment.out(QStringLiteral("raw:        ") + text);
    environment.out(target.name + QStringLiteral(":  ") + outcome->translation->text);
    return 0;
}

int runOnStandardStreams(const QStringList& arguments)
{
    Environment environment;
    environment.out = &StandardStreams::out;
    environment.err = &StandardStreams::err;
    return run(arguments, environment);
}

}
