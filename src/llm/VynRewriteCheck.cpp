#include "llm/VynRewriteCheck.h"

#include "llm/VynClient.h"
#include "llm/VynLanguageGate.h"
#include "product/Settings.h"

#include <QJsonArray>
#include <cstdio>

namespace VynRewriteCheck {

namespace {

const QString context = QStringLiteral(
    "`original` is what a person dictated, as transcribed by speech-to-text. `rewrite` is an edited version that "
    "will be sent in their name. `vocabulary` lists names and terms the person uses, spelled the way they want them.");

VynQuestion question(const QString& text, const QString& yes, const QString& no)
{
    const QJsonObject instructions{{QStringLiteral("context"), context}, {QStringLiteral("question"), text}};
    return VynQuestion::noul(instructions, QJsonValue(yes), QJsonValue(no));
}

QMap<QString, VynQuestion> buildQuestions()
{
    QMap<QString, VynQuestion> all;
    all.insert(
        QStringLiteral("same_meaning"),
        question(QStringLiteral(
                     "Does `rewrite` still say everything the speaker said in `original`, with the same meaning?"),
                 QStringLiteral(
                     "Every statement, question, request, instruction, name, number, date and detail in `original` "
                     "is still in `rewrite` and means the same thing. These edits never change meaning: removing "
                     "filler words (um, uh, like, you know, okay so), stutters and repeated words; removing a phrase "
                     "the speaker abandoned or corrected aloud while keeping the corrected version; fixing grammar, "
                     "punctuation, capitalisation and spelling; splitting or joining sentences; turning spoken items "
                     "into a list or paragraphs; replacing a word the transcriber misheard with the matching entry "
                     "in `vocabulary`."),
                 QStringLiteral(
                     "`rewrite` leaves out something the speaker said, adds something the speaker did not say, or "
                     "words something so that a reader would understand a different fact, request, question or "
                     "intention than `original` conveys.")));
    all.insert(
        QStringLiteral("changed_fact"),
        question(
            QStringLiteral("Does `rewrite` change, add or remove a name, number, date, time, amount, place, product or "
                           "other specific fact compared with `original`?"),
            QStringLiteral(
                "At least one specific fact differs: a name, number, date, time, amount, price, place, product, "
                "email address, web address or other detail in `original` has a different value in `rewrite`, "
                "is missing from `rewrite`, or `rewrite` states a fact that is not in `original`."),
            QStringLiteral(
                "Every specific fact in `original` appears in `rewrite` with the same value, and `rewrite` "
                "states no new facts. Writing the same fact in another format is not a change: \"three\" and "
                "\"3\", \"twelve thousand eight hundred dollars\" and \"$12,800\", \"the fifteenth\" and \"the "
                "15th\", \"dot com\" and \".com\", or a misheard name replaced by its spelling in `vocabulary`. "
                "When the speaker corrected a fact aloud (\"Tuesday, no, Wednesday\"), keeping only the "
                "corrected value is not a change.")));
    all.insert(
        QStringLiteral("changed_intent"),
        question(
            QStringLiteral("Does `rewrite` turn a question, request, instruction or suggestion from `original` into a "
                           "different kind of sentence, or turn a tentative idea into a decision or commitment?"),
            QStringLiteral(
                "At least one sentence changed kind: a question became a statement or an instruction; a "
                "request or instruction became a statement of fact; a suggestion (\"maybe we could\", \"what "
                "if we\") became an instruction or a decision; something tentative (\"I might\", \"I'm thinking "
                "about\") became definite (\"I will\"); or a statement became a question."),
            QStringLiteral(
                "Every question in `original` is still a question in `rewrite`, every request or instruction "
                "is still a request or instruction to the same person, every suggestion is still a suggestion, "
                "and nothing tentative became definite. A request asked as a question (\"can you send it?\") "
                "written as a polite instruction (\"Please send it.\") is still the same request.")));
    all.insert(
        QStringLiteral("changed_polarity"),
        question(
            QStringLiteral("Does `rewrite` add or remove a negation, a condition, a hedge, or a limiting word such as "
                           "\"only\", compared with `original`?"),
            QStringLiteral("At least one of these is in one text but not the other: a negation (not, never, no, don't, "
                           "can't, without); a condition (if, unless, until, once, in case); a hedge that shows "
                           "uncertainty (maybe, probably, I think, I guess, not sure, might, perhaps); a limiting word "
                           "(only, at most, at least, just meaning only)."),
            QStringLiteral(
                "Every negation, condition, hedge and limiting word in `original` is still in `rewrite` with "
                "the same meaning, and `rewrite` adds none. Removing a filler \"like\" or \"just\" that limits "
                "nothing is not a change.")));
    all.insert(
        QStringLiteral("added_content"),
        question(
            QStringLiteral("Does `rewrite` contain a sentence, idea, greeting, sign-off, explanation or answer that is "
                           "not in `original`?"),
            QStringLiteral(
                "`rewrite` includes something the speaker did not say: a new sentence or clause, an extra idea, "
                "reason, example or detail, a greeting or sign-off the speaker did not say, an explanation, or "
                "an answer to a question from `original`."),
            QStringLiteral(
                "Everything in `rewrite` comes from `original`. Punctuation, capitalisation, line breaks, list "
                "numbers or bullets, and small grammatical words needed for correct English (a, the, is, to, "
                "and) are not added content.")));
    all.insert(
        QStringLiteral("dropped_content"),
        question(
            QStringLiteral("Is a clause or detail that the speaker meant to say in `original` missing from `rewrite`?"),
            QStringLiteral("Something the speaker meant to say is not in `rewrite`: a clause, sentence, question, "
                           "request, reason, example, qualifier, name or other detail from `original` was left out."),
            QStringLiteral(
                "Everything the speaker meant to say is in `rewrite`. Only these may be missing: filler words "
                "(um, uh, like, you know, okay so), stutters and repeated words, phrases the speaker abandoned "
                "or corrected aloud (the corrected version is kept), and spoken formatting commands such as "
                "\"new paragraph\".")));
    all.insert(
        QStringLiteral("translated"),
        question(
            QStringLiteral("Does `rewrite` translate any of the speaker's words from `original` into a different "
                           "language?"),
            QStringLiteral("Some words in `rewrite` are a translation of words the speaker said in another language in "
                           "`original`, for example English words that became Chinese or French, or Chinese words that "
                           "became English."),
            QStringLiteral("Every word in `rewrite` is in the same language the speaker used for it in `original`. "
                           "Fixing spelling, capitalisation or a misheard word within the same language is not "
                           "translation.")));
    return all;
}

bool passesGate(const QString& text)
{
    return VynLanguageGate::isEnglish(text, QStringList());
}

}

QString rawValue(Decision decision)
{
    return ::rawValue(decision);
}

const QStringList& violationIDs()
{
    static const QStringList ids{QStringLiteral("changed_fact"),     QStringLiteral("changed_intent"),
                                 QStringLiteral("changed_polarity"), QStringLiteral("added_content"),
                                 QStringLiteral("dropped_content"),  QStringLiteral("translated")};
    return ids;
}

const QMap<QString, VynQuestion>& questions()
{
    static const QMap<QString, VynQuestion> all = buildQuestions();
    return all;
}

std::optional<double> Verdict::sameMeaning() const
{
    const auto found = probabilities.constFind(sameMeaningID);
    return found == probabilities.constEnd() ? std::nullopt : std::optional<double>(*found);
}

std::optional<std::pair<QString, double>> Verdict::strongestViolation() const
{
    std::optional<std::pair<QString, double>> strongest;
    for (const QString& id : violationIDs()) {
        const auto found = probabilities.constFind(id);
        if (found != probabilities.constEnd() && (!strongest || *found > strongest->second))
            strongest = std::make_pair(id, *found);
    }
    return strongest;
}

Decision decide(const QMap<QString, double>& probabilities, const Thresholds& thresholds)
{
    const auto same = probabilities.constFind(sameMeaningID);
    const bool hasSame = same != probabilities.constEnd();
    if (hasSame && *same <= thresholds.rejectSameMeaning)
        return Decision::reject;
    int answered = 0;
    bool allLow = true;
    for (const QString& id : violationIDs()) {
        const auto found = probabilities.constFind(id);
        if (found == probabilities.constEnd())
            continue;
        ++answered;
        if (*found >= thresholds.rejectViolation)
            return Decision::reject;
        allLow = allLow && *found <= thresholds.acceptMaxViolation;
    }
    if (hasSame && answered == violationIDs().size() && *same >= thresholds.acceptSameMeaning && allLow)
        return Decision::accept;
    return Decision::uncertain;
}

QStringList relevantVocabulary(const QStringList& vocabulary, const QString& original, const QString& rewrite)
{
    const QString originalForm = original.normalized(QString::NormalizationForm_C);
    const QString rewriteForm = rewrite.normalized(QString::NormalizationForm_C);
    QStringList kept;
    for (const QString& entry : vocabulary) {
        const QString trimmed = entry.trimmed().normalized(QString::NormalizationForm_C);
        if (trimmed.isEmpty())
            continue;
        if (originalForm.contains(trimmed, Qt::CaseInsensitive) || rewriteForm.contains(trimmed, Qt::CaseInsensitive))
            kept.append(entry);
    }
    return kept;
}

QJsonObject state(const QString& original, const QString& rewrite, const QStringList& vocabulary)
{
    return {{QStringLiteral("original"), original},
            {QStringLiteral("rewrite"), rewrite},
            {QStringLiteral("vocabulary"), QJsonArray::fromStringList(vocabulary.mid(0, 200))}};
}

QString format(double probability)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", probability);
    return QString::fromLatin1(text);
}

QCoro::Task<Verdict> check(QString original, QString rewrite, QStringList vocabulary, std::shared_ptr<VynClient> client,
                           Thresholds thresholds, Clock::Duration timeout, bool requireEnglish, CancellationToken token)
{
    if (requireEnglish && (!passesGate(original) || !passesGate(rewrite)))
        throw VynError::unsupportedLanguage();
    const QJsonObject request = state(original, rewrite, relevantVocabulary(vocabulary, original, rewrite));
    const VynResponse response
        = co_await client->ask(request, questions(), timeout, QStringLiteral("rewrite-check"), token);

    Verdict verdict;
    for (const QString& id : QStringList{sameMeaningID} + violationIDs())
        if (const auto p = response.noul(id))
            verdict.probabilities.insert(id, *p);
    if (verdict.probabilities.isEmpty())
        throw VynError::badResponse(QStringLiteral("no usable answers"));
    verdict.decision = decide(verdict.probabilities, thresholds);
    verdict.unanswered = response.unanswered;
    verdict.model = response.model;
    verdict.latencyMs = response.latencyMs;
    verdict.inputTokens = response.inputTokens;

    const auto same = verdict.sameMeaning();
    const auto strongest = verdict.strongestViolation();
    client->log()(
        QStringLiteral("Vyn rewrite-check: %1 (same_meaning %2, strongest violation %3, %4 unanswered)")
            .arg(rawValue(verdict.decision), same ? format(*same) : QStringLiteral("missing"),
                 strongest ? strongest->first + QLatin1Char(' ') + format(strongest->second) : QStringLiteral("none"),
                 QString::number(verdict.unanswered.size())));
    co_return verdict;
}

QCoro::Task<std::optional<Verdict>> assess(QString original, QString rewrite, QStringList vocabulary,
                                           std::shared_ptr<VynClient> client, Thresholds thresholds,
                                           Clock::Duration timeout, CancellationToken token)
{
    if (!client || !passesGate(original) || !passesGate(rewrite))
        co_return std::nullopt;
    try {
        auto checking = check(std::move(original), std::move(rewrite), std::move(vocabulary), client, thresholds,
                              timeout, true, std::move(token));
        co_return co_await checking;
    } catch (const std::exception&) {
        // The client has logged its failure; the caller goes on without the service.
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<Verdict>> assess(QString original, QString rewrite, QStringList vocabulary)
{
    auto assessing = assess(std::move(original), std::move(rewrite), std::move(vocabulary),
                            VynClient::configured(Settings::shared()), Thresholds{}, VynClient::defaultTimeout);
    co_return co_await assessing;
}

}
