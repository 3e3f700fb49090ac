#pragma once
// Whether a transcript still needs the language model or is clean enough to
// be finished locally, from its cues (lists, fillers, spoken commands,
// spelled addresses, missing punctuation). Pure functions.
#include "cleanup/rules/AppCategory.h"

#include <QString>

namespace CleanupPolicy {
struct Decision {
    bool needsModel = false;
    QString reason;
    bool operator==(const Decision&) const = default;
};

// The clean-mode decision.
Decision decide(const QString& raw, bool cjkSpacing, bool spokenCommands);
// The rewrite-mode decision: the clean-mode one, then the cues only a
// rewrite acts on (tics, spoken lists, corrections, letters, and a short
// run of instructions that the model must lay out).
Decision decideForRewrite(const QString& raw, bool cjkSpacing, bool spokenCommands,
                          AppCategory appCategory = AppCategory::other);

bool hasSelfCorrection(const QString& text);
bool hasFalseStartCompound(const QString& text);
// "like", "oh" or "ah" used as a work-dictation filler a model must judge.
bool hasWorkTicToReview(const QString& text);
bool looksLikeLetter(const QString& text, AppCategory appCategory);
// Ideographs count two thirds of a word.
double tokenEstimate(const QString& text);
}
