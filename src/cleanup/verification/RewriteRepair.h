#pragma once
// What the one repair request of a rejected rewrite needs: its prompts, the
// problem lines for every kind of rejection (each one line in a fixed
// wording), and the test that refuses a repaired text which added fillers,
// duplicated text, added ordinal items or lost a sticky word. Pure.
#include "cleanup/verification/RewriteVerification.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace RewriteRepair {
QString systemPrompt();
QString user(const QString& transcript, const QString& rewrite, const QStringList& problems);
QString unspokenListNumbersProblem();
// None for a code that is no basic check, or when no text applies.
std::optional<QStringList> basicProblems(const QString& code, const QString& raw, const QString& rewritten,
                                         bool bulletsAllowed);
QStringList stickyProblems(const QList<RewriteVerification::StickyWord>& words);
QString numberProblem(const QString& spoken);
// The longer of the transcript and the rewrite in user-perceived characters
// (the repair's token budget follows it); the transcript on a tie.
QString longerText(const QString& transcript, const QString& rewrite);
std::optional<QString> listIntroProblem(const QString& raw, const QString& rewritten);
QString unquotedDropProblem(const QString& reply);
// The objection of a reply when it is specific enough to show the model.
std::optional<QString> verifierProblem(const QString& reply, const QString& transcript);
// "filler", "duplicate", "ordinal" or "sticky", or none.
std::optional<QString> repairDefect(const QString& repaired, const QString& candidate, const QString& transcript);
bool addsFiller(const QString& repaired, const QString& candidate);
bool duplicatesText(const QString& repaired, const QString& candidate, const QString& transcript);
bool addsOrdinalItems(const QString& repaired, const QString& candidate);
}
