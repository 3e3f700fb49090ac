#include "cleanup/pipeline/RuleWarmup.h"

#include "cleanup/pipeline/ModelReply.h"
#include "cleanup/pipeline/SectionJoining.h"
#include "cleanup/pipeline/SectionSplitting.h"
#include "cleanup/rules/LocalCleanup.h"
#include "cleanup/verification/RewriteVerification.h"
#include "layout/LayoutIntent.h"
#include "layout/ParagraphLayout.h"
#include "textrules/CleanupLanguagePolicy.h"
#include "textrules/DictationPunctuation.h"
#include "textrules/ListPunctuation.h"
#include "textrules/MeaningGuard.h"
#include "textrules/MixedLanguageGuard.h"
#include "textrules/SignOffPunctuation.h"

#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace {
// Short utterances that between them reach the patterns a dictation meets:
// fillers, stutters, spoken corrections and addresses, literals, numbers,
// currencies, negations, questions, lists, French and Chinese.
const QStringList& sample()
{
    static const QStringList utterances{
        u"um so I looked at the the release notes and, you know, they look fine, I mean mostly fine"_s,
        u"we have 3 open bugs and about 1,200 users, not 1,300, and it costs twenty dollars at 4:30 pm"_s,
        u"send settings.json to lina dot moss at example dot com, no wait, to tom at example dot org"_s,
        u"first, update the README.md file. second, run the tests at https://example.com/ci?"_s,
        u"one more thing: I don't think we should ship if the tests fail, what's the deadline?"_s,
        u"she said \"never without a review\" and anything anything else can wait until monday"_s,
        u"Bonjour à tous, je ne sais pas si c'est une bonne idée, mais on peut essayer ?"_s,
        u"我觉得我觉得这个 feature 还需要测试，那个，我们明天下午三点开会，不要忘了。"_s,
    };
    return utterances;
}

void checkPair(const QString& raw, const QString& output)
{
    const std::optional<QStringList> languages{{u"en"_s, u"fr"_s, u"zh"_s}};
    MeaningGuard::evaluate(raw, output, 0.35, {});
    MeaningGuard::keepsContentWords(raw, output);
    RewriteVerification::isNearVerbatim(raw, output, {}, languages);
    RewriteVerification::basicCheckFailure(raw, output);
    RewriteVerification::requiresLayoutVerification(raw, output);
    RewriteVerification::missingStickyWords(raw, output);
    RewriteVerification::registerProblem(raw, output);
    MixedLanguageGuard::preservesEnglishWords(raw, output);
    LongTextProcessing::sharedFailure(output, raw, std::nullopt, false, {});
}
}

namespace RuleWarmup {

void run()
{
    const std::optional<QStringList> languages{{u"en"_s}};
    QStringList cleaned;
    for (const QString& raw : sample()) {
        CleanupLanguagePolicy::permitsWordRemoval(raw, languages);
        LocalCleanup::isEmptyOrHesitationOnly(raw, languages);
        LocalCleanup::hasAdjacentRepeat(raw);
        LocalCleanup::hasIMeanMarker(raw);
        const QString light = LocalCleanup::light(raw, true);
        LocalCleanup::fullRewriteFallback(raw, true, AppCategory::email, languages);
        LocalCleanup::finalQuotes(LocalCleanup::presentation(raw, true), raw, AppCategory::other);
        checkPair(raw, light);
        checkPair(raw, LongTextProcessing::modelText(light + u" Thanks"_s, raw));
        cleaned << light;
    }
    const QString whole = sample().join(u"\n"_s);
    LongTextProcessing::chunks(whole, 1800);
    const QString joined = LongTextProcessing::join(cleaned, sample(), {});
    ListPunctuation::apply(joined);
    SignOffPunctuation::apply(joined + u"\nThanks,\nLina"_s);
    LayoutIntent::analyze(whole);
    ParagraphLayout::apply(joined, true, whole);
    DictationPunctuation::preservesLiterals(whole, joined);
}

QFuture<void> start()
{
    static const QFuture<void> warming = QtConcurrent::run(&run);
    return warming;
}
}
