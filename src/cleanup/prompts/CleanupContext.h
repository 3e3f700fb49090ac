#pragma once
// Everything the prompts and guards need about one cleanup besides the
// transcript; built per request and passed to every model call.
#include "cleanup/prompts/RewriteStyle.h"
#include "cleanup/rules/AppCategory.h"
#include "product/ChineseVariant.h"
#include "product/Replacement.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct CleanupContext {
    std::optional<QString> precedingText;
    QStringList dictionary;
    ChineseVariant chineseVariant = ChineseVariant::simplified;
    bool allowFormatting = false;
    bool spokenCommands = true;
    bool cjkSpacing = true;
    QString customInstructions;
    QList<Replacement> replacements;
    RewriteStyle rewriteStyle = RewriteStyle::light;
    // The user's saved style, already labelled with its precedence header.
    std::optional<QString> rewritePromptOverride;
    bool compact = false;
    AppCategory appCategory = AppCategory::other;
    bool continuesSentence = false;
    QStringList languages;
};
