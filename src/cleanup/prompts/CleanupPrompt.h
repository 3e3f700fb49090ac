#pragma once
// The system prompt and user message of a cleanup request, the cleaning of
// a model's reply, and the output token budget. Three system prompts: the
// full-rewrite template, the compact light prompt and the numbered light
// prompt.
#include "cleanup/prompts/CleanupContext.h"

#include <QString>
#include <optional>

namespace CleanupPrompt {
QString continuationRule();
QString vocabularyRule();
// The override when set, else the built-in texts.
QString lightCleanupContract();
QString defaultFullRewriteInstructions();

QString system(const CleanupContext& context);
QString compactSystem(const CleanupContext& context, const QString& script);
// The trimmed saved style when there is one, else the default instructions.
QString fullRewriteInstructions(const std::optional<QString>& override);
QString user(const QString& transcript, const CleanupContext& context);
QString postprocess(const QString& reply);
QString stripLeakedTags(const QString& reply, const QString& transcript);
int maxTokens(const QString& text);
bool continuesUnfinishedSentence(const std::optional<QString>& precedingText);
// "Simplified" or "Traditional".
QString scriptWord(ChineseVariant variant);
}
