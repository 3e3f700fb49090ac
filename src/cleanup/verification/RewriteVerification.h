#pragma once
// Whether a model's rewrite of a dictated transcript kept what the speaker
// said. The local checks (numbers, literals, addresses, mixed-language
// words, brackets, sticky words, the French register, list layout over a
// condition) are pure and cheap and run before any verifier is asked; the
// model verifier is one short request. Every pattern is compiled once and
// shared read-only between threads. The checks layout also runs (basic
// checks, layout scope, near-verbatim, sticky words) sit below layout, in
// textrules/RewriteChecks.h, in this same namespace.
#include "core/text/Regex.h"
#include "llm/LLMCallContext.h"
#include "product/Replacement.h"
#include "textrules/RewriteChecks.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>

class LLMClient;

namespace RewriteVerification {

struct Verdict {
    bool accepted = false;
    // The verifier's reply, trimmed; absent when no verifier was asked.
    std::optional<QString> reply;
    QString reason;
    bool operator==(const Verdict&) const = default;
};

// French register: a "ne" the rewrite added to a negation said without it.
bool isFrench(const QString& text);
std::optional<QString> registerProblem(const QString& raw, const QString& rewritten);
std::optional<QString> withoutAddedNe(const QString& raw, const QString& rewritten);

// The quoted spans of a verifier reply ("…", “…”, 「…」, «…»), in order.
QStringList quotedSpans(const QString& text);

// Objection review: whether a verifier's objection still stands.
struct DropObjection {
    QStringList quotes; // the quoted spans of the body
    QString frame; // the body with every quoted span as one space
    QStringList frameWords;
};
// The words an objection may use outside its quotes.
const QSet<QString>& objectionFrameWords();
std::optional<DropObjection> dropObjection(const QString& reply);
bool isDropObjection(const QString& reply);
QStringList quoteWords(const QString& text);
bool objectionQuoteIsPresent(const QString& reply, const QString& transcript, const QString& rewritten);
bool objectionQuotesUnspokenWords(const QString& reply, const QString& transcript, const QString& rewritten);
bool unchangedRepairConfirms(const QString& reply, const QString& transcript, const QString& candidate);
// The objection concerns only words the speaker corrected away aloud.
bool objectsOnlyToCorrectedSpan(const QString& reply, const QString& transcript, const QString& rewritten);

// Two words match when equal or when their lemma sets intersect.
bool wordsMatch(const QString& a, const QString& b);
// The quote trimmed of white space and punctuation at both ends.
QString trimmedQuote(const QString& quote);

// Quote presence: the quoted words were spoken and each spoken occurrence
// has its own occurrence in the rewrite.
bool quoteIsPresent(const QString& quote, const QStringList& heard, const QString& resolved,
                    const QStringList& resolvedWords, const QString& rewritten, const QStringList& output);
bool hanQuoteIsPresent(const QString& quote, const QString& resolved, const QString& rewritten);
std::optional<qsizetype> phraseEnd(const QStringList& words, const QStringList& tokens, qsizetype start);
QList<qsizetype> phraseOccurrences(const QList<QStringList>& fragments, const QStringList& tokens);
QStringList followingWords(qsizetype after, const QStringList& tokens);

// Numbering talk ("the second one is", "第三个就是") in a quote.
int numberedListCount(const QString& text);
std::optional<QString> quoteWithoutNumberingTalk(const QString& quote, int listCount);
int ordinalValue(const QString& text);
int chineseNumber(const QString& text);

// The model verifier.
QString systemPrompt();
QString lightFalseStartPrompt();
bool isPass(const QString& reply);
bool isRetractedPass(const QString& reply);
QString loggableReason(const QString& reply);
// The user message of a verifier request: compact JSON, sorted keys.
QByteArray verifierMessage(const QString& raw, const QString& rewritten, const QStringList& vocabulary);
// Local checks first; a model request only when they pass and the rewrite
// differs. Throws the client's failure, and CancellationError when the
// calling task was cancelled by the time the reply came.
// `context` carries the call label and the caller's cancellation.
QCoro::Task<Verdict> verify(QString raw, QString rewritten, const LLMClient& client,
                            std::chrono::duration<double> timeout, QStringList vocabulary, bool lightFalseStart,
                            bool allowStreaming, LLMCallContext context = {});
QCoro::Task<bool> accepts(QString raw, QString rewritten, const LLMClient& client,
                          std::chrono::duration<double> timeout, bool lightFalseStart, QStringList vocabulary,
                          LLMCallContext context = {});
}
