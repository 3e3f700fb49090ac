#include "cleanup/experimental/AnchoredEditRewriteClient.h"

#include "cleanup/experimental/ExperimentalRewriteContract.h"

AnchoredEditRewriteClient::AnchoredEditRewriteClient(std::shared_ptr<const LLMClient> delegate)
    : m_base(std::move(delegate))
{
}

const QString& AnchoredEditRewriteClient::instruction()
{
    static const QString text = QStringLiteral(
        "The earlier editing policy defines the desired final text, but this experiment changes the\n"
        "output representation. Return exactly one JSON object: "
        "{\"edits\":[{\"old\":\"source span\",\"new\":\"replacement\"}]}.\n"
        "No Markdown fences, commentary, version, offsets or other fields. Apply the same Full rewrite\n"
        "quality, meaning, correction, dictionary, language and formatting policy to the resulting text.\n"
        "Each old string must occur exactly once in the ORIGINAL transcript, must be nonempty, and must\n"
        "not overlap another old string. Copy its characters exactly; widen a repeated anchor just enough\n"
        "to identify it uniquely. All edits refer to the original, never to another edit's result. Use\n"
        "complete visible characters, including emoji/combining marks. To add punctuation or a line break,\n"
        "replace a nearby unique word/span with that same text plus the punctuation or line break. Use\n"
        "JSON escapes for quotes and newlines. To delete a false start or explicit correction, replace\n"
        "that unique span with the final intended wording or an empty string. Keep all untouched text.\n"
        "Do not include unchanged edits. Use at most 64 edits, no old span longer than 512 characters, and\n"
        "keep changes local: for inputs longer than 80 characters, old spans may cover at most 80% of the\n"
        "original characters. Each new span must be at most max(128, three times the old span length).\n"
        "When no edit is needed, return {\"edits\":[]}. Do not replace the entire transcript to evade this\n"
        "contract. An invalid patch is rejected; it will never be inserted as text.");
    return text;
}

QString AnchoredEditRewriteClient::name() const
{
    return m_base->name() + QStringLiteral(" anchored-edit-experiment");
}

bool AnchoredEditRewriteClient::supportsConcurrentRequests() const
{
    return m_base->supportsConcurrentRequests();
}

QCoro::Task<QString> AnchoredEditRewriteClient::complete(LLMRequest request, LLMCallContext context) const
{
    context.cancellation.throwIfCancelled();
    const QString transcript = ExperimentalRewriteContract::source(request.user);
    static const QString cleanedLine = QStringLiteral("Return only the cleaned transcript.");
    // source() has checked that the message ends with that line.
    request.user
        = request.user.left(request.user.size() - cleanedLine.size()) + QStringLiteral("Return only the edits JSON.");
    request.system += QStringLiteral("\n\n") + instruction();
    auto call = m_base->complete(std::move(request), context);
    const QString reply = co_await call;
    context.cancellation.throwIfCancelled();
    const auto edits = ExperimentalRewriteContract::decode(reply);
    co_return ExperimentalRewriteContract::apply(edits, transcript);
}
