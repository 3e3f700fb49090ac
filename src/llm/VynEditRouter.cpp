#include "llm/VynEditRouter.h"

#include "llm/VynClient.h"
#include "llm/VynLanguageGate.h"
#include "product/Settings.h"

namespace VynEditRouter {

namespace {

QMap<QString, VynQuestion> buildQuestions()
{
    const QJsonObject instructions{
        {QStringLiteral("context"),
         QStringLiteral("`transcript` is text a person dictated with speech-to-text. An editor will turn it into "
                        "clean written text.")},
        {QStringLiteral("question"),
         QStringLiteral("Does `transcript` contain anything an editor should change besides adding or fixing "
                        "punctuation and capitalisation?")},
    };
    const QString yes = QStringLiteral(
        "`transcript` contains at least one of these: a filler word (um, uh, er, like, you know, I mean, okay so, "
        "basically); a stutter or a repeated word or phrase (\"the the\", \"we should, we should\"); a false start or "
        "an abandoned phrase; a spoken self-correction (\"Tuesday, no, Wednesday\", \"actually make that\", \"sorry, I "
        "mean\"); a grammar error; a run-on sentence that should be split into several sentences; items spoken one "
        "after another that should be written as a list (\"first\u2026 second\u2026\"); a spoken greeting or sign-off "
        "that should go on its own line; spoken punctuation or formatting, or a spelled-out email address or web "
        "address (\"new paragraph\", \"at gmail dot com\", \"slash\").");
    const QString no = QStringLiteral(
        "`transcript` is already well-formed written text apart from punctuation and capitalisation: no filler "
        "words, stutters, repeated words, false starts, self-corrections, grammar errors, run-on sentences, spoken "
        "lists, greeting or sign-off layout, or spoken formatting. Repetition the speaker clearly meant for emphasis "
        "(\"really, really important\") does not need changing.");
    return {{questionID, VynQuestion::noul(instructions, QJsonValue(yes), QJsonValue(no))}};
}

bool passesGate(const QString& text)
{
    return VynLanguageGate::isEnglish(text, QStringList());
}

}

const QMap<QString, VynQuestion>& questions()
{
    static const QMap<QString, VynQuestion> all = buildQuestions();
    return all;
}

QJsonObject state(const QString& transcript)
{
    return {{QStringLiteral("transcript"), transcript}};
}

QCoro::Task<Estimate> probability(QString transcript, std::shared_ptr<VynClient> client, Clock::Duration timeout,
                                  bool requireEnglish, CancellationToken token)
{
    if (requireEnglish && !passesGate(transcript))
        throw VynError::unsupportedLanguage();
    VynResponse response
        = co_await client->ask(state(transcript), questions(), timeout, QStringLiteral("edit-route"), token);
    const auto p = response.noul(questionID);
    if (!p)
        throw VynError::badResponse(QStringLiteral("no usable answers"));
    co_return Estimate{*p, std::move(response)};
}

QCoro::Task<std::optional<double>> needsEdit(QString transcript, std::shared_ptr<VynClient> client,
                                             Clock::Duration timeout, CancellationToken token)
{
    if (!client || !passesGate(transcript))
        co_return std::nullopt;
    try {
        auto estimating = probability(std::move(transcript), client, timeout, true, std::move(token));
        const Estimate estimate = co_await estimating;
        co_return estimate.probability;
    } catch (const std::exception&) {
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<double>> needsEdit(QString transcript)
{
    auto asking
        = needsEdit(std::move(transcript), VynClient::configured(Settings::shared()), VynClient::defaultTimeout);
    co_return co_await asking;
}

}
