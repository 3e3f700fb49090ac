#pragma once
// What a model sends back for a section, turned into a candidate: tags and
// wrappers stripped, code formatting the speaker did not ask for removed,
// addresses written out; and the two checks every tier runs first on a
// candidate (an echo of the text before the caret, a replacement's spoken
// form coming back). Pure functions.
#include "product/Replacement.h"

#include <QList>
#include <QString>
#include <optional>

namespace LongTextProcessing {
// A raw rewrite reply as the candidate the checks judge.
QString modelText(const QString& reply, const QString& transcript);
QString withoutAddedBackticks(const QString& text, const QString& transcript);
// Whether the output repeats text that stands before it: a leading
// separator the transcript does not start with (when continuing a
// sentence), or a run of 20 letters of the preceding text that the output
// holds and the transcript does not.
bool echoesPrecedingText(const QString& text, const QString& transcript, const std::optional<QString>& preceding,
                         bool continues);
// "basic:echo", "basic:literal" or nothing.
std::optional<QString> sharedFailure(const QString& candidate, const QString& source,
                                     const std::optional<QString>& preceding, bool continues,
                                     const QList<Replacement>& replacements);
}
