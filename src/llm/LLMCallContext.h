#pragma once
// What travels with one model call besides its prompts: the label that names
// it in the log, the capture hooks of benchmarks and latency tools, the
// verifier-streaming override and the call's cancellation. It is a plain
// copyable value passed down explicitly; a child call (a hedged duplicate, a
// section of a long text) gets a copy and changes only what differs.
#include "core/async/CancellationToken.h"
#include "core/time/Clock.h"
#include "llm/LLMServiceTierMetadata.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <exception>
#include <functional>
#include <optional>

struct LLMCallContext {
    // Receives every "LLM call" line right after it is logged. Called on the
    // thread that writes the line, so it must be safe from any thread.
    using MetadataCapture = std::function<void(const QString& line)>;
    // Receives a streamed verifier reply: its raw bytes, the answer text, the
    // number of chunks and the call's log line. Its presence also makes the
    // stream parser keep the raw bytes.
    using StreamCapture
        = std::function<void(const QByteArray& raw, const QString& text, qint64 eventCount, const QString& line)>;

    std::optional<QString> label;
    MetadataCapture metadataCapture;
    StreamCapture streamCapture;
    // Overrides the environment's verifier-streaming switch for this call (it
    // cannot lift a switch-off after protocol errors).
    std::optional<bool> verifierStreamingOverride;
    CancellationToken cancellation;

    // The label, or "request" when none is set.
    QString labelOrDefault() const { return label.value_or(QStringLiteral("request")); }
    // A copy with another label, for a child call.
    LLMCallContext withLabel(const QString& childLabel) const
    {
        auto child = *this;
        child.label = childLabel;
        return child;
    }
    LLMCallContext withCancellation(CancellationToken token) const
    {
        auto child = *this;
        child.cancellation = std::move(token);
        return child;
    }

    // The call and failure lines. They carry metadata only: the label, the
    // model, numbers, tier names from a fixed list and an all-digit
    // processing time; never prompt or answer text, keys or other reply text.

    // "LLM call <label> <model>: HTTP <status> <ms> ms" and the known fields
    // of the reply body (tier, token counts) and of the tier metadata.
    QString line(const QString& provider, const QString& model, int status, qint64 elapsedMs,
                 const std::optional<QJsonObject>& body, const std::optional<QString>& processingMs,
                 const std::optional<LLMServiceTierMetadata>& serviceTier) const;
    // Writes the line of a reply evaluated now (started: the attempt's start
    // on `clock`) and hands it to the metadata capture. Returns the line.
    QString log(Clock& clock, const QString& provider, const QString& model, int status, Clock::Duration started,
                const std::optional<QJsonObject>& body, const std::optional<QString>& processingMs,
                const std::optional<LLMServiceTierMetadata>& serviceTier) const;
    // "LLM failure class=<class> domain=<domain> code=<code> elapsed_ms=<ms>".
    static QString failureLine(std::exception_ptr error, qint64 elapsedMs);
    static void failure(Clock& clock, std::exception_ptr error, Clock::Duration started);

    // Whole milliseconds since `started`, cut toward zero.
    static qint64 elapsedMs(Clock& clock, Clock::Duration started);
};
