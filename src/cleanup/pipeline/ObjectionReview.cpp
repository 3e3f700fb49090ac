#include "cleanup/pipeline/ObjectionReview.h"

#include "cleanup/verification/RewriteRepair.h"
#include "cleanup/verification/RewriteVerification.h"
#include "llm/VynLanguageGate.h"
#include "textrules/MeaningGuard.h"

namespace LongTextProcessing {

namespace {

// Words the speaker stressed or a register the rewrite changed keep the
// rejection even when the quoted objection itself is refuted.
bool keepsStanceAndRegister(const QString& source, const QString& cleaned)
{
    return RewriteVerification::missingStickyWords(source, cleaned).isEmpty()
        && !RewriteVerification::registerProblem(source, cleaned);
}

void accept(Attempt& attempt, const QString& reason)
{
    attempt.status = Status::accepted;
    attempt.reason = reason;
}

}

void reviewObjection(Attempt& attempt, const QString& reply, const QString& source, const QString& cleaned,
                     const CleanupContext& ctx, const CleanupOptions& options)
{
    if (RewriteVerification::objectsOnlyToCorrectedSpan(reply, source, cleaned)
        && keepsStanceAndRegister(source, cleaned)) {
        accept(attempt, QStringLiteral("verifier:corrected-span"));
        return;
    }
    if (RewriteVerification::objectionQuoteIsPresent(reply, source, cleaned)
        && keepsStanceAndRegister(source, cleaned)) {
        accept(attempt, QStringLiteral("verifier:quote-present"));
        return;
    }
    if (const auto problem = RewriteRepair::verifierProblem(reply, source)) {
        attempt.problems = QStringList{*problem};
        return;
    }
    attempt.problems = std::nullopt;
    if (!options.tuning.repair || !RewriteVerification::objectionQuotesUnspokenWords(reply, source, cleaned))
        return;
    if (!VynLanguageGate::isEnglish(QStringList{source, cleaned}, ctx.languages))
        return;
    if (!keepsStanceAndRegister(source, cleaned))
        return;
    if (MeaningGuard::keepsContentWords(source, cleaned))
        accept(attempt, QStringLiteral("verifier:quote-unspoken"));
    else
        attempt.problems = QStringList{RewriteRepair::unquotedDropProblem(reply)};
}

}
